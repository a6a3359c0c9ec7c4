/*
 * Carves a maze into a grid of booleans with a randomised depth-first walk, opens a few extra
 * walls, then creates one wall object for each cell left closed. The start positions are worked
 * out apart from the grid and rely on the walk opening the odd cells inside the border, so a
 * change to the carving must keep those cells open.
 */
#include "Maze.h"

#include <cstdlib>
#include <vector>

#include "Cell.h"

namespace {

// Corridors run through odd cells; walls stand on the even ones between.
std::vector<std::vector<bool>> carve(int columns, int rows) {
  std::vector<std::vector<bool>> open(static_cast<std::size_t>(rows),
                                      std::vector<bool>(static_cast<std::size_t>(columns), false));
  auto at = [&](int x, int y) { return open[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; };
  auto dig = [&](int x, int y) { open[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true; };
  struct Step {
    int x, y;
  };
  std::vector<Step> trail = {{1, 1}};
  dig(1, 1);
  const Step directions[] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
  // The trail is a stack: a dead end is popped until a cell with a closed neighbour two away turns
  // up. The walk ends when even the first cell has none left.
  while (!trail.empty()) {
    const Step here = trail.back();
    std::vector<Step> fresh;
    for (const Step d : directions) {
      const int x = here.x + d.x;
      const int y = here.y + d.y;
      if (x > 0 && y > 0 && x < columns - 1 && y < rows - 1 && !at(x, y)) {
        fresh.push_back({x, y});
      }
    }
    if (fresh.empty()) {
      trail.pop_back();
      continue;
    }
    const Step next = fresh[static_cast<std::size_t>(std::rand()) % fresh.size()];
    // The midpoint is the wall between the two cells: going from (1, 1) to (3, 1) opens (2, 1).
    dig((here.x + next.x) / 2, (here.y + next.y) / 2);
    dig(next.x, next.y);
    trail.push_back(next);
  }
  // Loops: a wall between two corridors here and there goes.
  for (int knock = 0; knock < columns * rows / 40; knock++) {
    // Picks from 1 to columns - 2, which leaves the border closed; both sizes must be above 2 for
    // the remainder to be defined.
    const int x = 1 + std::rand() % (columns - 2);
    const int y = 1 + std::rand() % (rows - 2);
    // An odd sum means one odd and one even coordinate, so a wall's place between two corridor
    // cells and never a corner post. A place that is already open is just opened again.
    if ((x + y) % 2 == 1 && ((at(x - 1, y) && at(x + 1, y)) || (at(x, y - 1) && at(x, y + 1)))) {
      dig(x, y);
    }
  }
  return open;
}

}  // namespace

void buildMaze(int columns, int rows) {
  const std::vector<std::vector<bool>> open = carve(columns, rows);
  for (int y = 0; y < rows; y++) {
    for (int x = 0; x < columns; x++) {
      if (!open[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
        new Cell("Wall", "wall", ob::Vector(static_cast<float>(x), static_cast<float>(y)));
      }
    }
  }
}

ob::Vector playerStart() { return ob::Vector(1, 1); }

// The last odd cell inside the border, across and down: always a corridor.
ob::Vector hunterStart(int columns, int rows) {
  // A width of 80 gives 78, which is even, so 77; a height of 23 gives 21 at once.
  const auto lastOdd = [](int size) { return (size - 2) % 2 == 1 ? size - 2 : size - 3; };
  return ob::Vector(static_cast<float>(lastOdd(columns)), static_cast<float>(lastOdd(rows)));
}
