// Saves what an X window shows as a PNG file.
//   xshot WINDOW_NAME OUTPUT.png
#include <cstdio>

#include "XShot.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WINDOW_NAME OUTPUT.png\n", argv[0]);
    return 2;
  }
  const auto window = obtools::findWindow(argv[1]);
  if (!window) {
    std::fprintf(stderr, "xshot: no window named '%s'\n", argv[1]);
    return 1;
  }
  const auto image = obtools::captureWindow(*window);
  if (!image || !image->saveToFile(argv[2])) {
    std::fprintf(stderr, "xshot: cannot capture into %s\n", argv[2]);
    return 1;
  }
  return 0;
}
