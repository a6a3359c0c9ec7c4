// Start-up to the first frame on the screen: the engine started as a game
// starts it, then a loop whose first step draws a line of text, timed until
// that frame is shown; against a bare SFML program opening the same window
// with the same font and showing one frame with the same text. Each in a
// fresh process, alternating, on a virtual display.
#include <SFML/Graphics.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "events/EventStep.h"
#include "support/BenchSupport.h"
#include "world/Object.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string TEXT = "Orbane, first frame";

// Draws the text; ends the loop in the second step.
class FirstFrame : public ob::Object {
 public:
  FirstFrame() {
    setSolidness(ob::SPECTRAL);
    registerInterest(ob::STEP_EVENT);
  }
  int eventHandler(const ob::Event* p_event) override {
    if (p_event->getType() == ob::STEP_EVENT && dynamic_cast<const ob::EventStep*>(p_event)->getStepCount() > 0) {
      ob::GameManager::getInstance().setGameOver();
    }
    return 1;
  }
  int draw() override {
    return ob::DisplayManager::getInstance().drawText(ob::Vector(2, 2), TEXT, ob::ALIGN_LEFT, ob::WHITE);
  }
};

Clock::time_point g_start;
double g_first = -1;

double engineFirstFrame() {
  // A game's configuration file is there before it starts.
  obbench::configureEngine("networking:false,font_file:" ORBANE_BENCH_FONT);
  g_start = Clock::now();
  if (ob::GameManager::getInstance().startUp() != 0) {
    return -1;
  }
  new FirstFrame;
  // The first step shows its frame as soon as it is drawn, before it
  // sleeps: the first sleep marks the first frame shown.
  ob::GameManager::getInstance().setSleepFunction([](int) {
    if (g_first < 0) {
      g_first = std::chrono::duration<double>(Clock::now() - g_start).count();
    }
  });
  ob::GameManager::getInstance().run();
  ob::GameManager::getInstance().shutDown();
  return g_first;
}

double bareFirstFrame() {
  const Clock::time_point start = Clock::now();
  sf::RenderWindow window(sf::VideoMode({1024, 768}, 32), "Orbane", sf::Style::Titlebar | sf::Style::Close);
  sf::Font font(ORBANE_BENCH_FONT);
  sf::Text text(font, TEXT, 25);
  text.setStyle(sf::Text::Bold);
  text.setPosition({25.6f, 64.0f});
  window.clear();
  window.draw(text);
  window.display();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Odd, so that the median is one round's; the two take turns going first,
// so that neither always finds the display as the other left it.
constexpr int ROUNDS = 15;

}  // namespace

int main() {
  std::vector<double> engine;
  std::vector<double> bare;
  std::vector<double> ratios;
  for (int round = 0; round < ROUNDS; round++) {
    double engine_time = 0;
    double bare_time = 0;
    if (round % 2 == 0) {
      engine_time = obbench::inChild(engineFirstFrame);
      bare_time = obbench::inChild(bareFirstFrame);
    } else {
      bare_time = obbench::inChild(bareFirstFrame);
      engine_time = obbench::inChild(engineFirstFrame);
    }
    engine.push_back(engine_time);
    bare.push_back(bare_time);
    ratios.push_back(engine_time / bare_time);
  }
  std::printf("Start-up to the first frame shown (1024 x 768 window, %d rounds taking turns, each in a fresh "
              "process; the ratio is the median of the rounds')\n",
              ROUNDS);
  std::printf("  engine: %.1f ms (median)\n", median(engine) * 1e3);
  std::printf("  bare SFML program, same window, font and frame: %.1f ms (median)\n", median(bare) * 1e3);
  std::printf("  engine / bare: %.2fx (goal: 1.05x at most)\n", median(ratios));
  return 0;
}
