#pragma once

#include "world/Object.h"

// One cell of wall: HARD, so neither the runner nor a path goes through.
class Wall : public ob::Object {
 public:
  explicit Wall(const ob::Vector& position);
  int draw() override;
};

// Walls wherever the maze's plan has a '#'.
void buildMaze();
