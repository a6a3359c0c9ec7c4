// Path searches across a 200 x 100 world, corner to corner: open, and with
// scattered walls. Prints node expansions per millisecond.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "paths/PathFind.h"
#include "support/BenchSupport.h"
#include "world/WorldManager.h"

namespace {

// Runs one search and prints its line; the world is filled with 1 x 1 HARD
// blocks on about `wall_percent` of its cells, the two corners kept free.
double searchAcross(int wall_percent) {
  if (obbench::startEngine("headless:true,networking:false,random_seed:11,"
                           "window_horizontal_chars:200,window_vertical_chars:100") != 0) {
    return -1;
  }
  int walls = 0;
  for (int y = 0; y < 100; y++) {
    for (int x = 0; x < 200; x++) {
      const bool corner = (x < 3 && y < 3) || (x > 196 && y > 96);
      if (!corner && std::rand() % 100 < wall_percent) {
        auto* p_wall = new ob::Object;
        p_wall->setPosition(ob::Vector(static_cast<float>(x), static_cast<float>(y)));
        walls++;
      }
    }
  }
  auto* p_mover = new ob::Object;
  p_mover->setSolidness(ob::SPECTRAL);
  p_mover->setPosition(ob::Vector(1, 1));
  ob::PathFind finder(p_mover, ob::Cell{1, 1}, ob::Cell{198, 98});

  const auto start = std::chrono::steady_clock::now();
  int result = ob::PathFind::SEARCHING;
  while (result == ob::PathFind::SEARCHING) {
    result = finder.cycleOnce();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%9d %8s %11d %10.1f %14.0f %12d\n", walls,
              result == ob::PathFind::ARRIVED ? "found" : "none", finder.getExpansions(), ms,
              finder.getExpansions() / ms, finder.getPath().getCount());
  std::fflush(stdout);
  return ms;
}

}  // namespace

int main() {
  std::printf("Path search from (1, 1) to (198, 98) in a 200 x 100 world\n");
  std::printf("%9s %8s %11s %10s %14s %12s\n", "walls", "path", "expansions", "ms",
              "expansions/ms", "path cells");
  for (int wall_percent : {0, 10, 25}) {
    obbench::inChild([wall_percent] { return searchAcross(wall_percent); });
  }
  return 0;
}
