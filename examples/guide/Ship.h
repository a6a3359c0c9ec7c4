#pragma once

#include "world/Object.h"

// The player: the arrow keys move it, Q ends the game.
class Ship : public ob::Object {
 public:
  Ship();
  int eventHandler(const ob::Event* p_event) override;

 private:
  void move(float dx, float dy);
};
