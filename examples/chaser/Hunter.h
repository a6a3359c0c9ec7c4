#pragma once

#include "world/Object.h"

// Every second it asks for a path to the runner; between searches it follows
// the last path it got, smoothly, with the engine's own path following.
// Touching the runner counts a catch.
//
// It is SOFT, not HARD, on purpose: a path may pass a wall's corner
// diagonally (the search lets a diagonal through when one side is free), and
// a HARD body moving smoothly along it would ram that corner. The maze's wide
// corridors keep a SOFT hunter off the walls anyway. For a HARD hunter in
// one-cell corridors, moving a whole cell at a time, see examples/maze.
class Hunter : public ob::Object {
 public:
  Hunter(const ob::Vector& start, ob::Object* p_runner);
  int eventHandler(const ob::Event* p_event) override;
  int draw() override;

 private:
  ob::Object* m_p_runner;
  int m_steps;
};
