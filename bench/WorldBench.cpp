// World update cost with the grid against a brute-force broad phase.
//
// N moving SOFT objects at a fixed density (one per 40 cells). The brute
// force runs the very same step with one grid cell covering the whole world,
// so every collision query tests every solid object.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "events/EventOut.h"
#include "events/EventStep.h"
#include "support/BenchSupport.h"
#include "world/WorldManager.h"

namespace {

constexpr float CELLS_PER_OBJECT = 40.0f;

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
    if (p_event->getType() == ob::OUT_EVENT) {
      ob::Vector back = getVelocity();
      back.scale(-1);
      setVelocity(back);
      return 1;
    }
    return 0;
  }
};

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
