#pragma once

#include "world/Object.h"

// A triangle on the ground: left and right arrows move it, space fires
// (once every few steps), Q ends the game.
class Cannon : public ob::Object {
 public:
  Cannon();
  int eventHandler(const ob::Event* p_event) override;

 private:
  int m_cooldown;
};
