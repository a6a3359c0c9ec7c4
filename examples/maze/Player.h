#pragma once

#include "Cell.h"

// The player: an '@' the arrow keys move a whole cell at a time; Q ends the
// game. It is HARD, so the walls stop it.
class Player : public Cell {
 public:
  explicit Player(const ob::Vector& start);
  int eventHandler(const ob::Event* p_event) override;

 private:
  int m_held_steps;
};
