// For the demo: reads the fishing game's window the way a player looks at it.
//   fisheye WINDOW_NAME COLUMNS ROWS state     splash, title, game or blank
//   fisheye WINDOW_NAME COLUMNS ROWS fish-row  the row of the fish about to
//                                              reach the hook (exit 1: none)
//   fisheye WINDOW_NAME COLUMNS ROWS can-row   the same for the tin cans
//   fisheye WINDOW_NAME COLUMNS ROWS points    a checksum of the score display
// Exit 2 on bad arguments, 3 when the window cannot be read.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "XShot.h"

namespace {

struct Grid {
  const sf::Image& image;
  unsigned columns;
  unsigned rows;

  unsigned left(unsigned column) const { return column * image.getSize().x / columns; }
  unsigned top(unsigned row) const { return row * image.getSize().y / rows; }

  bool cellHas(unsigned column, unsigned row, sf::Color color) const {
    for (unsigned y = top(row); y < top(row + 1); y++) {
      for (unsigned x = left(column); x < left(column + 1); x++) {
        if (image.getPixel({x, y}) == color) {
          return true;
        }
      }
    }
    return false;
  }

  unsigned cellsWith(unsigned row, sf::Color color) const {
    unsigned count = 0;
    for (unsigned column = 0; column < columns; column++) {
      count += cellHas(column, row, color) ? 1 : 0;
    }
    return count;
  }
};

// The waterline fills row 3 during a game; the title's wave and name lines
// are on rows 1 and 3.
const char* screenState(const Grid& grid) {
  if (grid.rows > 3 && grid.cellsWith(3, sf::Color::Blue) >= grid.columns * 3 / 4) {
    return "game";
  }
  if (grid.rows > 3 && grid.cellsWith(1, sf::Color::Cyan) >= 10 &&
      grid.cellsWith(3, sf::Color::Yellow) >= 5) {
    return "title";
  }
  const sf::Vector2u size = grid.image.getSize();
  for (unsigned y = 0; y < size.y; y++) {
    for (unsigned x = 0; x < size.x; x++) {
      if (grid.image.getPixel({x, y}) != sf::Color::Black) {
        return "splash";
      }
    }
  }
  return "blank";
}

// Fish are yellow, cans red; the hook hangs at the middle. The one furthest
// right of those left of it, below the waterline and above the seaweed.
int rowOfNext(const Grid& grid, sf::Color color) {
  const sf::Vector2u size = grid.image.getSize();
  const unsigned middle = size.x / 2;
  unsigned best_x = 0;
  unsigned best_y = 0;
  for (unsigned y = grid.top(5); y < grid.top(grid.rows - 2); y++) {
    for (unsigned x = 0; x < middle; x++) {
      if (grid.image.getPixel({x, y}) == color && x >= best_x) {
        best_x = x;
        best_y = y;
      }
    }
  }
  return best_x == 0 ? -1 : static_cast<int>(best_y * grid.rows / size.y);
}

// The score display sits in the top-left third, on rows 0 to 2.
unsigned long pointsChecksum(const Grid& grid) {
  unsigned long sum = 0;
  for (unsigned y = 0; y < grid.top(3); y++) {
    for (unsigned x = 0; x < grid.left(grid.columns / 3); x++) {
      const sf::Color pixel = grid.image.getPixel({x, y});
      sum = sum * 31 + pixel.r * 65536UL + pixel.g * 256UL + pixel.b;
    }
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s WINDOW_NAME COLUMNS ROWS state|fish-row|can-row|points\n", argv[0]);
    return 2;
  }
  const unsigned columns = static_cast<unsigned>(std::atoi(argv[2]));
  const unsigned rows = static_cast<unsigned>(std::atoi(argv[3]));
  const std::string command = argv[4];
  if (columns == 0 || rows < 4) {
    return 2;
  }
  const auto window = obtools::findWindow(argv[1]);
  const auto image = window ? obtools::captureWindow(*window) : std::nullopt;
  if (!image) {
    return 3;
  }
  const Grid grid{*image, columns, rows};
  if (command == "state") {
    std::printf("%s\n", screenState(grid));
  } else if (command == "fish-row" || command == "can-row") {
    const int row = rowOfNext(grid, command == "fish-row" ? sf::Color::Yellow : sf::Color::Red);
    if (row < 0) {
      return 1;
    }
    std::printf("%d\n", row);
  } else if (command == "points") {
    std::printf("%lu\n", pointsChecksum(grid));
  } else {
    return 2;
  }
  return 0;
}
