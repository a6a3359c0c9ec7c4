#pragma once

#include "display/ViewObject.h"

// The lives left, top right; the hook takes one for each tin can hit.
class Lives : public ob::ViewObject {
 public:
  static constexpr int START_LIVES = 3;

  Lives();

  int eventHandler(const ob::Event* p_event) override;

 private:
  int m_lives;
};
