// Path searches across a 200 x 100 world, corner to corner: open, and with
// 10 % and 25 % of the cells walled. The engine's search, which asks the
// world what blocks a cell, against a plain A* written here with a binary
// heap and a table of the walls, on the same rules: the same tie-breaking,
// costs, corner rule and heuristic. Both must expand the same cells and find
// the same path; the ratio of their times, construction included, is what
// the engine's world queries and bookkeeping cost.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "paths/PathFind.h"
#include "support/BenchSupport.h"
#include "world/WorldManager.h"

namespace {

constexpr int WIDTH = 200;
constexpr int HEIGHT = 100;
constexpr ob::Cell START{1, 1};
constexpr ob::Cell TARGET{198, 98};

using Clock = std::chrono::steady_clock;

// A* on a table of walls: lowest f first, of equal f the cell opened last;
// diagonal steps cost the square root of 2 and pass a corner when one of its
// sides is free; the heuristic is the straight line.
struct PlainSearch {
  std::vector<char> walls;
  int expansions = 0;
  std::vector<ob::Cell> path;

  bool blocked(int x, int y) const {
    return x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT ? false : walls[static_cast<std::size_t>(y * WIDTH + x)] != 0;
  }

  void run() {
    // As small as a plain search keeps them (20 and 12 bytes), and the heap's
    // comparison in the form the compiler makes fastest: the reference to
    // beat is the fastest plain A*, not a slow one.
    struct Node {
      float g = 0, f = 0;
      int parent = -1;
      unsigned order = 0;
      bool open = false, closed = false;
    };
    struct Entry {
      float f;
      unsigned order;
      int cell;
    };
    auto later = [](const Entry& a, const Entry& b) { return a.f != b.f ? a.f > b.f : a.order < b.order; };
    auto h = [](int x, int y) {
      const double dx = x - TARGET.x;
      const double dy = y - TARGET.y;
      return static_cast<float>(std::sqrt(dx * dx + dy * dy));
    };
    // Its tables kept from run to run, as the engine keeps its node table:
    // neither pays for the system's pages again.
    static std::vector<Node> nodes;
    static std::vector<Entry> heap;
    nodes.assign(WIDTH * HEIGHT, Node{});
    heap.clear();
    heap.reserve(4096);
    unsigned opened = 0;
    int open_count = 0;
    expansions = 0;
    path.clear();
    int current = START.y * WIDTH + START.x;
    for (;;) {
      if (open_count > 0) {
        for (;;) {
          std::pop_heap(heap.begin(), heap.end(), later);
          const Entry best = heap.back();
          heap.pop_back();
          const Node& entry = nodes[static_cast<std::size_t>(best.cell)];
          if (entry.open && entry.f == best.f) {
            current = best.cell;
            break;
          }
        }
        nodes[static_cast<std::size_t>(current)].open = false;
        open_count--;
      }
      nodes[static_cast<std::size_t>(current)].closed = true;
      expansions++;
      const int cx = current % WIDTH;
      const int cy = current / WIDTH;
      if (cx == TARGET.x && cy == TARGET.y) {
        for (int cell = current; cell != -1; cell = nodes[static_cast<std::size_t>(cell)].parent) {
          path.push_back(ob::Cell{cell % WIDTH, cell / WIDTH});
          if (cell == START.y * WIDTH + START.x) {
            break;
          }
        }
        std::reverse(path.begin(), path.end());
        return;
      }
      const float current_g = nodes[static_cast<std::size_t>(current)].g;
      for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
          const int x = cx + dx;
          const int y = cy + dy;
          if ((dx == 0 && dy == 0) || x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) {
            continue;
          }
          Node& next = nodes[static_cast<std::size_t>(y * WIDTH + x)];
          if (next.closed || blocked(x, y) ||
              (dx != 0 && dy != 0 && blocked(cx + dx, cy) && blocked(cx, cy + dy))) {
            continue;
          }
          const float g = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) + current_g;
          if (next.open && g > next.g) {
            continue;
          }
          const bool joins = !next.open;
          if (joins) {
            next.open = true;
            next.order = ++opened;
            open_count++;
          }
          const float f = g + h(x, y);
          next.parent = current;
          next.g = g;
          if (joins || f != next.f) {
            next.f = f;
            heap.push_back(Entry{f, next.order, y * WIDTH + x});
            std::push_heap(heap.begin(), heap.end(), later);
          }
        }
      }
      if (open_count == 0) {
        return;
      }
    }
  }
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One map: the world filled with 1 x 1 HARD blocks on about `wall_percent`
// of its cells (the corners kept free), searched by both, 21 times each,
// taking turns at going first. Prints its line; returns the median of the
// rounds' ratios.
double compare(int wall_percent) {
  if (obbench::startEngine("headless:true,networking:false,random_seed:11,"
                           "window_horizontal_chars:200,window_vertical_chars:100") != 0) {
    return -1;
  }
  PlainSearch plain;
  plain.walls.assign(WIDTH * HEIGHT, 0);
  int walls = 0;
  for (int y = 0; y < HEIGHT; y++) {
    for (int x = 0; x < WIDTH; x++) {
      const bool corner = (x < 3 && y < 3) || (x > 196 && y > 96);
      if (!corner && std::rand() % 100 < wall_percent) {
        auto* p_wall = new ob::Object;
        p_wall->setPosition(ob::Vector(static_cast<float>(x), static_cast<float>(y)));
        plain.walls[static_cast<std::size_t>(y * WIDTH + x)] = 1;
        walls++;
      }
    }
  }
  auto* p_mover = new ob::Object;
  p_mover->setSolidness(ob::SPECTRAL);
  p_mover->setPosition(ob::Vector(1, 1));

  std::vector<double> engine_ms;
  std::vector<double> plain_ms;
  std::vector<double> ratios;
  bool same = true;
  int expansions = 0;
  int path_cells = 0;
  for (int round = 0; round < 21; round++) {
    const auto timePlain = [&] {
      const Clock::time_point start = Clock::now();
      plain.run();
      plain_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    if (round % 2 == 1) {
      timePlain();
    }
    // Construction included, as the plain search's own tables are.
    const Clock::time_point start = Clock::now();
    ob::PathFind finder(p_mover, START, TARGET);
    int result = ob::PathFind::SEARCHING;
    while (result == ob::PathFind::SEARCHING) {
      result = finder.cycleOnce();
    }
    engine_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (round % 2 == 0) {
      timePlain();
    }
    ratios.push_back(engine_ms.back() / plain_ms.back());

    const ob::Path path = finder.getPath();
    same = same && finder.getExpansions() == plain.expansions && path.getCount() == static_cast<int>(plain.path.size());
    for (int i = 0; same && i < path.getCount(); i++) {
      same = path.getWaypoint(i) == ob::Vector(static_cast<float>(plain.path[static_cast<std::size_t>(i)].x),
                                               static_cast<float>(plain.path[static_cast<std::size_t>(i)].y));
    }
    expansions = finder.getExpansions();
    path_cells = path.getCount();
  }
  const double ratio = median(ratios);
  std::printf("%6d %11d %11d %12.2f %12.2f %8.2fx %10s\n", walls, expansions, path_cells, median(engine_ms),
              median(plain_ms), ratio, same ? "yes" : "NO");
  std::fflush(stdout);
  return ratio;
}

}  // namespace

int main() {
  std::printf("Path search from (1, 1) to (198, 98) in a 200 x 100 world, 21 rounds taking turns, construction "
              "included; the ratio is the median of the rounds' (goal: 1.25x at most)\n");
  std::printf("%6s %11s %11s %12s %12s %9s %10s\n", "walls", "expansions", "path cells", "engine (ms)",
              "plain A* (ms)", "ratio", "identical");
  for (int wall_percent : {0, 10, 25}) {
    obbench::inChild([wall_percent] { return compare(wall_percent); });
  }
  return 0;
}
