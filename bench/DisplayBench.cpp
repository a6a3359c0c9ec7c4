// Drawing cost in a real window: a full 80 x 24 screen of glyphs drawn and
// presented, and one object's animation draw. Run on a virtual display.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "display/Sprite.h"
#include "support/BenchSupport.h"
#include "world/Object.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Seconds per frame of a full screen: every cell drawn, then presented.
double fullScreen() {
  if (obbench::startEngine("networking:false,font_file:" ORBANE_BENCH_FONT) != 0) {
    return -1;
  }
  ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const int columns = display.getHorizontalChars();
  const int rows = display.getVerticalChars();
  std::vector<double> frames;
  for (int frame = 0; frame < 330; frame++) {
    const Clock::time_point start = Clock::now();
    for (int y = 0; y < rows; y++) {
      for (int x = 0; x < columns; x++) {
        const char ch = static_cast<char>('!' + (x + y + frame) % 90);
        display.drawCharacter(ob::Vector(static_cast<float>(x), static_cast<float>(y)), ch,
                              static_cast<ob::Color>(1 + (x + y) % 7));
      }
    }
    display.presentFrame();
    if (frame >= 30) {
      frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
  ob::GameManager::getInstance().shutDown();
  return median(frames);
}

// Seconds per draw of an object showing a 10 x 4 animated sprite.
double animationDraw() {
  if (obbench::startEngine("networking:false,font_file:" ORBANE_BENCH_FONT) != 0) {
    return -1;
  }
  ob::Sprite sprite(2);
  sprite.setWidth(10);
  sprite.setHeight(4);
  sprite.setSlowdown(2);
  sprite.pushFrame(ob::Frame(10, 4, std::string(40, '#')));
  sprite.pushFrame(ob::Frame(10, 4, std::string(40, '@')));
  auto* p_object = new ob::Object;
  ob::Animation animation;
  animation.setSprite(&sprite);
  p_object->setAnimation(animation);
  p_object->setPosition(ob::Vector(40, 12));

  std::vector<double> draws;
  for (int i = 0; i < 2000; i++) {
    const Clock::time_point start = Clock::now();
    p_object->draw();
    draws.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (i % 100 == 99) {
      ob::DisplayManager::getInstance().presentFrame();
    }
  }
  ob::GameManager::getInstance().shutDown();
  return median(draws);
}

}  // namespace

int main() {
  const double frame = obbench::inChild(fullScreen);
  const double animation = obbench::inChild(animationDraw);
  std::printf("Full 80 x 24 screen drawn and presented (1024 x 768 window, median of 300 frames)\n");
  std::printf("  %.2f ms per frame, %.0f frames per second, %.2f us per glyph\n", frame * 1e3,
              1.0 / frame, frame * 1e6 / (80 * 24));
  std::printf("  %.0f%% of the game loop's 33 ms step\n", frame * 1e3 / 33.0 * 100.0);
  std::printf("Object with a 10 x 4 animation: %.1f us per draw (median of 2000)\n",
              animation * 1e6);
  return 0;
}
