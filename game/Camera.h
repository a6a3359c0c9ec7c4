#pragma once

#include <string>

#include "world/Object.h"

// F12 saves what the window shows as fishing-NNN.png in the working
// directory, numbered from the first free name. Lives from the title screen
// to the end of the program, through every game.
class Camera : public ob::Object {
 public:
  Camera();

  int eventHandler(const ob::Event* p_event) override;
  int draw() override;

  // The first "fishing-NNN.png" that does not exist yet.
  static std::string nextFileName();
};
