// What reading the keyboard and mouse costs per game-loop step, in a real
// window on a virtual display: with nothing held, and with five keys and a
// mouse button held (each held key is reported every step).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>

#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "input/InputManager.h"
#include "support/BenchSupport.h"
#include "world/Object.h"

namespace {

// Counts what it hears, as a game object would handle it.
class Listener : public ob::Object {
 public:
  Listener() {
    registerInterest(ob::KEYBOARD_EVENT);
    registerInterest("ob-mouse");
  }
  int eventHandler(const ob::Event*) override {
    heard++;
    return 1;
  }
  long heard = 0;
};

void xdotool(const std::string& arguments) {
  if (std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) != 0) {
    std::fprintf(stderr, "xdotool %s failed\n", arguments.c_str());
  }
}

// Median microseconds of getInput over many steps, after the X server has
// had time to deliver what was sent.
double stepCost() {
  ob::InputManager& input = ob::InputManager::getInstance();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < 50; i++) {
    input.getInput();
  }
  std::vector<double> steps;
  for (int i = 0; i < 2000; i++) {
    const auto start = std::chrono::steady_clock::now();
    input.getInput();
    steps.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(steps.begin(), steps.end());
  return steps[steps.size() / 2];
}

double measure(bool held) {
  if (obbench::startEngine("networking:false,font_file:" ORBANE_BENCH_FONT) != 0) {
    return -1;
  }
  auto* p_listener = new Listener;
  const std::string window = std::to_string(
      static_cast<unsigned long>(ob::DisplayManager::getInstance().getRenderWindow()->getNativeHandle()));
  xdotool("mousemove --sync --window " + window + " 400 300");
  xdotool("windowfocus --sync " + window);
  if (held) {
    xdotool("keydown a keydown s keydown d keydown Left keydown Up mousedown 1");
  }
  const double cost = stepCost();
  if (held) {
    xdotool("keyup a keyup s keyup d keyup Left keyup Up mouseup 1");
    if (p_listener->heard < 2000 * 6) {
      std::fprintf(stderr, "held keys were not reported every step (%ld events)\n", p_listener->heard);
    }
  }
  ob::GameManager::getInstance().shutDown();
  return cost;
}

}  // namespace

int main() {
  const double idle = obbench::inChild([] { return measure(false); });
  const double busy = obbench::inChild([] { return measure(true); });
  std::printf("Input per game-loop step (getInput, median of 2000 steps; goal: under 100 us)\n");
  std::printf("  nothing held: %.1f us\n", idle);
  std::printf("  five keys and a mouse button held: %.1f us\n", busy);
  return 0;
}
