#pragma once

#include "world/Object.h"

// The player: an '@' the arrow keys move through the maze; Q ends the game.
class Runner : public ob::Object {
 public:
  explicit Runner(const ob::Vector& start);
  int eventHandler(const ob::Event* p_event) override;
  int draw() override;
};
