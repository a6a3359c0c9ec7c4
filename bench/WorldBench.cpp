// World update cost with the grid against a brute-force broad phase.
//
// N moving SOFT objects at a fixed density (one per 40 cells). The brute
// force runs the very same step with one grid cell covering the whole world,
// so every collision query tests every solid object.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "events/EventOut.h"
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

}  // namespace

int main(int argc, char** argv) {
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
  return 0;
}
