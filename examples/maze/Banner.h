#pragma once

#include "world/Object.h"

// The title over the middle of the maze for the first few seconds: a panel
// with a double-lined border and a background of its own, drawn at the top
// altitude, so the walls under it do not show through.
class Banner : public ob::Object {
 public:
  Banner();
  int eventHandler(const ob::Event* p_event) override;
  int draw() override;

 private:
  int m_steps_left;
};
