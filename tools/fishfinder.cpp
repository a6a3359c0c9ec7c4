// For the demo: the character row of the fish about to reach the hook, read
// off the game's window (fish are yellow; the hook hangs at the middle).
//   fishfinder WINDOW_NAME COLUMNS ROWS
#include <cstdio>
#include <cstdlib>

#include "XShot.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s WINDOW_NAME COLUMNS ROWS\n", argv[0]);
    return 2;
  }
  const auto window = obtools::findWindow(argv[1]);
  const auto image = window ? obtools::captureWindow(*window) : std::nullopt;
  if (!image) {
    return 1;
  }
  const sf::Vector2u size = image->getSize();
  const unsigned columns = static_cast<unsigned>(std::atoi(argv[2]));
  const unsigned rows = static_cast<unsigned>(std::atoi(argv[3]));
  if (columns == 0 || rows == 0) {
    return 2;
  }
  const unsigned middle = size.x / 2;
  // Below the waterline and above the seaweed.
  const unsigned top = size.y * 5 / rows;
  const unsigned bottom = size.y * (rows - 2) / rows;
  unsigned best_x = 0;
  unsigned best_y = 0;
  for (unsigned y = top; y < bottom; y++) {
    for (unsigned x = 0; x < middle; x++) {
      if (image->getPixel({x, y}) == sf::Color::Yellow && x >= best_x) {
        best_x = x;
        best_y = y;
      }
    }
  }
  if (best_x == 0) {
    return 1;
  }
  std::printf("%u\n", best_y * rows / size.y);
  return 0;
}
