// World update cost with the grid against a brute-force broad phase.
//
// N moving SOFT objects at a fixed density (one per 40 cells). The brute
// force runs the very same step with one grid cell covering the whole world,
// so every collision query tests every solid object.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "events/EventCollision.h"
#include "events/EventOut.h"
#include "events/EventStep.h"
#include "support/BenchSupport.h"
#include "world/WorldManager.h"

namespace {

constexpr float CELLS_PER_OBJECT = 40.0f;

// Leaving the world, a swimmer turns back.
bool turnedBack(ob::Object* p_swimmer, const ob::Event* p_event) {
  if (p_event->getType() != ob::OUT_EVENT) {
    return false;
  }
  ob::Vector back = p_swimmer->getVelocity();
  back.scale(-1);
  p_swimmer->setVelocity(back);
  return true;
}

// Wanders in a straight line and turns back at the world's edge.
class Swimmer : public ob::Object {
 public:
  Swimmer(float width, float height) {
    setSolidness(ob::SOFT);
    setPosition(ob::Vector(std::rand() % static_cast<int>(width),
                           std::rand() % static_cast<int>(height)));
    const float angle = static_cast<float>(std::rand() % 360) * 3.14159265f / 180.0f;
    setVelocity(ob::Vector(0.5f * std::cos(angle), 0.5f * std::sin(angle)));
  }
  int eventHandler(const ob::Event* p_event) override {
    if (turnedBack(this, p_event)) {
      return 1;
    }
    return 0;
  }
};

// Where a swimmer starts and where it heads, drawn once for the engine and
// the reference alike.
struct Start {
  ob::Vector position;
  ob::Vector velocity;
};

std::vector<Start> starts(int objects, int width, int height) {
  std::srand(7);
  std::vector<Start> all;
  for (int i = 0; i < objects; i++) {
    const float x = static_cast<float>(std::rand() % width);
    const float y = static_cast<float>(std::rand() % height);
    const float angle = static_cast<float>(std::rand() % 360) * 3.14159265f / 180.0f;
    all.push_back({ob::Vector(x, y), ob::Vector(0.5f * std::cos(angle), 0.5f * std::sin(angle))});
  }
  return all;
}

void worldSize(int objects, int& width, int& height) {
  const float area = static_cast<float>(objects) * CELLS_PER_OBJECT;
  height = static_cast<int>(std::sqrt(area / 3.0f));
  width = static_cast<int>(area / static_cast<float>(height));
}

// As the engine's objects normalise a velocity.
ob::Vector normalized(ob::Vector v) {
  v.normalize();
  return v;
}

// Every collision a mover met, in order: (mover, other) by creation index.
std::vector<std::pair<int, int>> g_engine_collisions;
int g_first_id = 0;

// A swimmer that notes its collisions as the mover.
class CountingSwimmer : public ob::Object {
 public:
  explicit CountingSwimmer(const Start& start) {
    setSolidness(ob::SOFT);
    setPosition(start.position);
    setVelocity(start.velocity);
  }
  int eventHandler(const ob::Event* p_event) override {
    if (turnedBack(this, p_event)) {
      return 1;
    }
    if (const auto* p_collision = dynamic_cast<const ob::EventCollision*>(p_event)) {
      if (p_collision->getObject1() == this) {
        g_engine_collisions.emplace_back(getId() - g_first_id, p_collision->getObject2()->getId() - g_first_id);
      }
      return 1;
    }
    return 0;
  }
};

// The reference: the same swimmers as plain arrays in a uniform grid of the
// engine's cell size (20 x 8), moved and collided by the same arithmetic and
// the same rules, so positions and collisions come out bit for bit the same.
class PlainWorld {
 public:
  PlainWorld(const std::vector<Start>& all, int width, int height)
      : m_boundary(ob::Vector(0, 0), static_cast<float>(width), static_cast<float>(height)),
        m_columns(static_cast<int>(std::ceil(static_cast<float>(width) / 20.0f))),
        m_rows(static_cast<int>(std::ceil(static_cast<float>(height) / 8.0f))),
        m_cells(static_cast<std::size_t>(m_columns * m_rows)) {
    for (std::size_t i = 0; i < all.size(); i++) {
      // Born at (1, 1) as every object is, then put in its place.
      m_x.push_back(1.0f);
      m_y.push_back(1.0f);
      m_direction.emplace_back();
      m_speed.push_back(0.0f);
      m_span.push_back(spanAt(1.0f, 1.0f));
      forEachCell(m_span[i], [&](std::vector<int>& cell) { cell.push_back(static_cast<int>(i)); });
      place(static_cast<int>(i), all[i].position.getX(), all[i].position.getY());
      m_speed[i] = all[i].velocity.getMagnitude();
      m_direction[i] = normalized(all[i].velocity);
    }
  }

  void step() {
    for (int i = 0; i < static_cast<int>(m_x.size()); i++) {
      ob::Vector velocity = m_direction[static_cast<std::size_t>(i)];
      velocity.scale(m_speed[static_cast<std::size_t>(i)]);
      const ob::Vector now(m_x[static_cast<std::size_t>(i)], m_y[static_cast<std::size_t>(i)]);
      const ob::Vector next = now + velocity;
      if (next == now) {
        continue;
      }
      collide(i, next);
      const ob::Box before = boxAt(now.getX(), now.getY());
      place(i, next.getX(), next.getY());
      if (ob::boxIntersectsBox(before, m_boundary) &&
          !ob::boxIntersectsBox(boxAt(next.getX(), next.getY()), m_boundary)) {
        velocity.scale(-1);
        m_speed[static_cast<std::size_t>(i)] = velocity.getMagnitude();
        m_direction[static_cast<std::size_t>(i)] = normalized(velocity);
      }
    }
  }

  std::vector<std::pair<int, int>> collisions;
  std::vector<float> m_x, m_y;

 private:
  struct Span {
    bool outside;
    int col0, row0, col1, row1;
  };

  static ob::Box boxAt(float x, float y) { return ob::Box(ob::Vector(-0.5f, -0.5f) + ob::Vector(x, y), 0.99f, 0.99f); }

  static int index(float value, float size, int limit) {
    const float cell = std::floor(value / size);
    return !(cell >= -1.0f) ? -1 : cell > static_cast<float>(limit) ? limit : static_cast<int>(cell);
  }

  Span spanAt(float x, float y) const {
    const ob::Box box = boxAt(x, y);
    const float left = box.getCorner().getX();
    const float top = box.getCorner().getY();
    const int c0 = index(left, 20.0f, m_columns), r0 = index(top, 8.0f, m_rows);
    const int c1 = index(left + box.getHorizontal(), 20.0f, m_columns);
    const int r1 = index(top + box.getVertical(), 8.0f, m_rows);
    return {c0 < 0 || r0 < 0 || r1 >= m_rows || c1 >= m_columns, std::max(c0, 0), std::max(r0, 0),
            std::min(c1, m_columns - 1), std::min(r1, m_rows - 1)};
  }

  static bool contains(const Span& span, int col, int row) {
    return col < 0 ? span.outside : col >= span.col0 && col <= span.col1 && row >= span.row0 && row <= span.row1;
  }

  template <typename Visit>
  void forEachCell(const Span& span, Visit visit, int* p_col = nullptr, int* p_row = nullptr) {
    if (span.outside) {
      if (p_col != nullptr) {
        *p_col = -1;
      }
      visit(m_outside);
    }
    for (int row = span.row0; row <= span.row1; row++) {
      for (int col = span.col0; col <= span.col1; col++) {
        if (p_col != nullptr) {
          *p_col = col;
          *p_row = row;
        }
        visit(m_cells[static_cast<std::size_t>(row * m_columns + col)]);
      }
    }
  }

  void collide(int i, const ob::Vector& next) {
    const ob::Box box = boxAt(next.getX(), next.getY());
    const Span span = spanAt(next.getX(), next.getY());
    const bool several = (span.outside ? 1 : 0) + (span.col1 - span.col0 + 1) * (span.row1 - span.row0 + 1) > 1;
    m_met.clear();
    forEachCell(span, [&](std::vector<int>& cell) {
      for (const int other : cell) {
        if (other == i || !ob::boxIntersectsBox(box, boxAt(m_x[static_cast<std::size_t>(other)],
                                                            m_y[static_cast<std::size_t>(other)]))) {
          continue;
        }
        if (several && std::find(m_met.begin(), m_met.end(), other) != m_met.end()) {
          continue;
        }
        m_met.push_back(other);
      }
    });
    for (const int other : m_met) {
      collisions.emplace_back(i, other);
    }
  }

  // Moves the swimmer, leaving the cells it leaves and joining the new ones.
  void place(int i, float x, float y) {
    const std::size_t at = static_cast<std::size_t>(i);
    if (x == m_x[at] && y == m_y[at]) {
      return;
    }
    const Span old_span = m_span[at];
    const Span new_span = spanAt(x, y);
    int col = 0, row = 0;
    forEachCell(old_span, [&](std::vector<int>& cell) {
      if (!contains(new_span, col, row)) {
        cell.erase(std::find(cell.begin(), cell.end(), i));
      }
    }, &col, &row);
    forEachCell(new_span, [&](std::vector<int>& cell) {
      if (!contains(old_span, col, row)) {
        cell.push_back(i);
      }
    }, &col, &row);
    m_span[at] = new_span;
    m_x[at] = x;
    m_y[at] = y;
  }

  ob::Box m_boundary;
  int m_columns;
  int m_rows;
  std::vector<std::vector<int>> m_cells;
  std::vector<int> m_outside;
  std::vector<ob::Vector> m_direction;
  std::vector<float> m_speed;
  std::vector<Span> m_span;
  std::vector<int> m_met;
};

// Heap in use, in bytes.
std::size_t heapInUse() { return mallinfo2().uordblks; }

struct Side {
  double engine_us = 0;
  double reference_us = 0;
  double engine_bytes = 0;
  double reference_bytes = 0;
  bool identical = false;
};

// The engine's world and the reference side by side in one process:
// memory per object, the same steps alternating under the clock, and
// whether both ended bit for bit the same.
Side sideBySide(int objects, int steps = 0) {
  int width = 0, height = 0;
  worldSize(objects, width, height);
  Side side;
  if (obbench::startEngine("headless:true,networking:false,window_horizontal_chars:" + std::to_string(width) +
                           ",window_vertical_chars:" + std::to_string(height)) != 0) {
    return side;
  }
  const std::vector<Start> all = starts(objects, width, height);
  std::size_t before = heapInUse();
  std::vector<CountingSwimmer*> swimmers;
  swimmers.reserve(all.size());
  const std::size_t list_bytes = heapInUse() - before;
  for (const Start& start : all) {
    swimmers.push_back(new CountingSwimmer(start));
  }
  g_first_id = swimmers.front()->getId();
  side.engine_bytes = static_cast<double>(heapInUse() - before - list_bytes) / objects;
  before = heapInUse();
  PlainWorld plain(all, width, height);
  side.reference_bytes = static_cast<double>(heapInUse() - before) / objects;

  ob::WorldManager& world = ob::WorldManager::getInstance();
  std::vector<double> engine_steps;
  std::vector<double> reference_steps;
  if (steps <= 0) {
    steps = objects >= 20000 ? 30 : objects >= 5000 ? 80 : 300;
  }
  g_engine_collisions.reserve(1 << 20);
  plain.collisions.reserve(1 << 20);
  bool same_collisions = true;
  for (int step = 0; step < steps; step++) {
    g_engine_collisions.clear();
    plain.collisions.clear();
    auto start = std::chrono::steady_clock::now();
    world.update();
    engine_steps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    start = std::chrono::steady_clock::now();
    plain.step();
    reference_steps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    same_collisions = same_collisions && g_engine_collisions == plain.collisions;
  }
  bool same_positions = true;
  for (std::size_t i = 0; i < swimmers.size(); i++) {
    same_positions = same_positions && swimmers[i]->getPosition() == ob::Vector(plain.m_x[i], plain.m_y[i]);
  }
  std::sort(engine_steps.begin(), engine_steps.end());
  std::sort(reference_steps.begin(), reference_steps.end());
  side.engine_us = engine_steps[engine_steps.size() / 2] * 1e6;
  side.reference_us = reference_steps[reference_steps.size() / 2] * 1e6;
  side.identical = same_collisions && same_positions;
  return side;
}

// Fills a world of this many objects; false when the engine would not start.
bool populate(int objects, bool brute_force) {
  const float area = static_cast<float>(objects) * CELLS_PER_OBJECT;
  const int height = static_cast<int>(std::sqrt(area / 3.0f));
  const int width = static_cast<int>(area / static_cast<float>(height));
  std::string config = "headless:true,networking:false,random_seed:7,window_horizontal_chars:" +
                       std::to_string(width) + ",window_vertical_chars:" + std::to_string(height);
  if (brute_force) {
    config += ",grid_width:" + std::to_string(width + 1) +
              ",grid_height:" + std::to_string(height + 1);
  }
  if (obbench::startEngine(config) != 0) {
    return false;
  }
  for (int i = 0; i < objects; i++) {
    new Swimmer(static_cast<float>(width), static_cast<float>(height));
  }
  return true;
}

double measureUpdate(int objects, bool brute_force) {
  if (!populate(objects, brute_force)) {
    return -1;
  }
  ob::WorldManager& world = ob::WorldManager::getInstance();
  return obbench::secondsPerCall([&world] { world.update(); }, brute_force ? 1 : 10, 3, 1.0);
}

// Seconds per object deleted from a world of `objects`: updates that delete
// a hundred objects spread through it, against updates that delete none,
// alternating. Every object is a HARD block registered for the step event,
// as game objects are.
double measureDeletion(int objects) {
  if (obbench::startEngine("headless:true,networking:false,window_horizontal_chars:200,"
                           "window_vertical_chars:100") != 0) {
    return -1;
  }
  const int deleted = 100;
  const int rounds = 9;
  std::vector<ob::Object*> all;
  for (int i = 0; i < objects + deleted * rounds; i++) {
    auto* p_block = new ob::Object;
    p_block->setPosition(ob::Vector(static_cast<float>(i % 200), static_cast<float>(i / 200 % 100)));
    p_block->registerInterest(ob::STEP_EVENT);
    all.push_back(p_block);
  }
  ob::WorldManager& world = ob::WorldManager::getInstance();
  auto timed = [&world] {
    const auto start = std::chrono::steady_clock::now();
    world.update();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<double> plain;
  std::vector<double> deleting;
  for (int round = 0; round < rounds; round++) {
    plain.push_back(timed());
    for (int i = 0; i < deleted; i++) {
      // Every (rounds)th object from `round` on: spread through the world.
      const std::size_t index = static_cast<std::size_t>(i * (objects / deleted + rounds) + round);
      world.markForDelete(all[std::min(index, all.size() - 1)]);
    }
    deleting.push_back(timed());
  }
  std::sort(plain.begin(), plain.end());
  std::sort(deleting.begin(), deleting.end());
  return (deleting[rounds / 2] - plain[rounds / 2]) / deleted;
}

// Seconds to shut down a world of 5,070 walls (a quarter of a 200 x 100
// world, as the path benchmark builds it), registered for the step event.
double measureShutDown() {
  if (obbench::startEngine("headless:true,networking:false,random_seed:11,window_horizontal_chars:200,"
                           "window_vertical_chars:100") != 0) {
    return -1;
  }
  for (int y = 0; y < 100; y++) {
    for (int x = 0; x < 200; x++) {
      if (std::rand() % 100 < 25) {
        auto* p_wall = new ob::Object;
        p_wall->setPosition(ob::Vector(static_cast<float>(x), static_cast<float>(y)));
        p_wall->registerInterest(ob::STEP_EVENT);
      }
    }
  }
  const auto start = std::chrono::steady_clock::now();
  ob::GameManager::getInstance().shutDown();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  // world_bench delete OBJECTS: just the deletion measure, for a profiler.
  if (argc == 3 && std::string(argv[1]) == "delete") {
    std::printf("%.3f us\n", measureDeletion(std::atoi(argv[2])) * 1e6);
    return 0;
  }
  // world_bench side OBJECTS [STEPS]: just the engine against the reference,
  // for a profiler.
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "side") {
    const Side side = sideBySide(std::atoi(argv[2]), argc == 4 ? std::atoi(argv[3]) : 0);
    std::printf("%.1f us %.1f us %.2fx\n", side.engine_us, side.reference_us, side.engine_us / side.reference_us);
    return side.identical ? 0 : 1;
  }
  // world_bench OBJECTS STEPS: just run the grid world, for a profiler.
  if (argc == 3) {
    if (!populate(std::atoi(argv[1]), false)) {
      return 1;
    }
    for (int step = std::atoi(argv[2]); step > 0; step--) {
      ob::WorldManager::getInstance().update();
    }
    return 0;
  }

  std::printf("World update against a plain struct-of-arrays loop with a uniform grid (same positions and\n"
              "collisions, bit for bit), side by side in one process; median step, heap per object\n");
  std::printf("%8s %12s %12s %8s %14s %14s %10s\n", "objects", "engine (us)", "plain (us)", "ratio",
              "engine (B/obj)", "plain (B/obj)", "identical");
  for (int objects : {1000, 5000, 20000, 100000}) {
    Side side;
    // One double back from the child: the rest through a file.
    const std::string path = "/tmp/orbane-world-bench-" + std::to_string(getpid()) + ".txt";
    obbench::inChild([&] {
      const Side measured = sideBySide(objects);
      if (std::FILE* p_file = std::fopen(path.c_str(), "w")) {
        std::fprintf(p_file, "%f %f %f %f %d\n", measured.engine_us, measured.reference_us, measured.engine_bytes,
                     measured.reference_bytes, measured.identical ? 1 : 0);
        std::fclose(p_file);
      }
      return measured.engine_us;
    });
    int identical = 0;
    if (std::FILE* p_file = std::fopen(path.c_str(), "r")) {
      if (std::fscanf(p_file, "%lf %lf %lf %lf %d", &side.engine_us, &side.reference_us, &side.engine_bytes,
                      &side.reference_bytes, &identical) != 5) {
        side.engine_us = -1;
      }
      std::fclose(p_file);
      std::remove(path.c_str());
    }
    std::printf("%8d %12.1f %12.1f %7.2fx %14.0f %14.0f %10s\n", objects, side.engine_us, side.reference_us,
                side.engine_us / side.reference_us, side.engine_bytes, side.reference_bytes,
                identical != 0 ? "yes" : "NO");
  }
  std::printf("(goals: 1.25x at most at every size; 200 bytes per object at most)\n\n");

  std::printf("World update per step, SOFT objects moving at one per %.0f cells\n",
              static_cast<double>(CELLS_PER_OBJECT));
  std::printf("%8s %14s %14s %16s %10s\n", "objects", "grid (ms)", "grid (us/obj)",
              "brute force (ms)", "speed-up");
  for (int objects : {100, 1000, 5000, 20000}) {
    const double grid = obbench::inChild([objects] { return measureUpdate(objects, false); });
    const double brute = obbench::inChild([objects] { return measureUpdate(objects, true); });
    std::printf("%8d %14.3f %14.3f %16.3f %9.1fx\n", objects, grid * 1e3, grid * 1e6 / objects,
                brute * 1e3, brute / grid);
  }

  std::printf("\nDeleting objects (HARD blocks registered for the step event), 100 per world\n");
  std::printf("%8s %16s\n", "objects", "us per object");
  for (int objects : {100, 1000, 5000, 20000}) {
    const double seconds = obbench::inChild([objects] { return measureDeletion(objects); });
    std::printf("%8d %16.2f\n", objects, seconds * 1e6);
  }
  const double shut_down = obbench::inChild(measureShutDown);
  std::printf("Shutting down a world of about 5,000 walls: %.1f ms\n", shut_down * 1e3);
  return 0;
}
