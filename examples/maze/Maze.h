#pragma once

#include "world/Vector.h"

// Walls of one cell with corridors of one cell between them: a maze carved
// from the random generator (so a recorded run replays it), with a few walls
// knocked through so there is more than one way round.
void buildMaze(int columns, int rows);

// The corners the player and the hunter start from.
ob::Vector playerStart();
ob::Vector hunterStart(int columns, int rows);
