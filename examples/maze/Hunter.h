#pragma once

#include "Cell.h"
#include "paths/Path.h"

// The hunter: HARD like the walls, it asks the path search for its way to the
// player and takes it a whole cell at a time. Cell by cell, it passes a
// wall's corner diagonally where the search does (one side free is enough);
// moving smoothly along the same path, a HARD body would ram that corner.
// Reaching the player's cell counts a catch; it starts again from its corner.
class Hunter : public Cell {
 public:
  Hunter(const ob::Vector& start, ob::Object* p_player);
  int eventHandler(const ob::Event* p_event) override;

 private:
  void step();
  void caught();

  ob::Object* m_p_player;
  ob::Vector m_start;
  ob::Path m_way;
  bool m_searching;
  int m_steps;
  int m_catches;
};
