#pragma once

#include <string>

#include "world/Object.h"

// A title screen that asks for the player's name: typed text ("ob-text")
// comes with the keyboard's layout, accents and dead keys applied; Backspace
// and Enter come as keys. Enter starts the scroll.
class NameEntry : public ob::Object {
 public:
  NameEntry();
  int eventHandler(const ob::Event* p_event) override;
  int draw() override;

 private:
  std::string m_name;
};
