// The statistics overlay: what its lines say, and that drawing it changes
// no pixel of the game's own picture outside the cells it covers.
#include <string>

#include <gtest/gtest.h>

#include "display/DisplayManager.h"
#include "display/StatsOverlay.h"
#include "display/ViewObject.h"
#include "support/Window.h"

namespace {

TEST(StatsOverlayTest, Lines_AveragesOfTheLastWholeSecond) {
  ob::StatsOverlay stats;
  // Thirty steps of a third of a second's thirtieth each: one second.
  for (int step = 0; step < 30; step++) {
    stats.addStep(20, 300, 1400, 50, 33334);
  }
  // The next second has begun; what shows is the last whole one.
  stats.addStep(5000, 5000, 5000, 5000, 40000);
  EXPECT_EQ(stats.lines(63, 2),
            "30 steps/s | ms: input 0.02 world 0.30 draw 1.40 rest 0.05\n"
            "63 objects | can't keep up 2");
}

TEST(StatsOverlayTest, BeforeASecond_TheStepsSoFar) {
  ob::StatsOverlay stats;
  stats.addStep(1000, 2000, 3000, 4000, 33000);
  stats.addStep(3000, 2000, 1000, 0, 33000);
  EXPECT_EQ(stats.lines(1, 0),
            "2 steps/s | ms: input 2.00 world 2.00 draw 2.00 rest 2.00\n"
            "1 objects | can't keep up 0");
}

class StatsOverlayWindowTest : public obtest::WindowTest {};

TEST_F(StatsOverlayWindowTest, Drawn_ChangesOnlyTheCellsItCovers) {
  ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const auto game = [&] {
    for (int row = 0; row < 24; row++) {
      display.drawText(ob::Vector(0, static_cast<float>(row)), std::string(80, '#'), ob::ALIGN_LEFT, ob::GREEN);
    }
  };
  ob::StatsOverlay stats;
  stats.addStep(20, 300, 1400, 50, 33334);
  const std::string lines = stats.lines(5, 0);
  const sf::Image plain = obtest::render(game);
  const sf::Image overlaid = obtest::render([&] {
    game();
    stats.draw(5, 0);
  });
  // Its two rows, as wide as its longer line, with the glyphs' overhang and
  // its cells' backgrounds a fifth of a cell down.
  const float width = ob::cellWidth();
  const float height = ob::cellHeight();
  const auto longest = static_cast<float>(lines.find('\n'));
  const sf::IntRect covered({0, 0}, {static_cast<int>((longest + 1) * width), static_cast<int>(2.2f * height) + 1});
  int inside = 0;
  int outside = 0;
  for (unsigned y = 0; y < plain.getSize().y; y++) {
    for (unsigned x = 0; x < plain.getSize().x; x++) {
      if (plain.getPixel({x, y}) != overlaid.getPixel({x, y})) {
        (covered.contains({static_cast<int>(x), static_cast<int>(y)}) ? inside : outside)++;
      }
    }
  }
  EXPECT_GT(inside, 500);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(obtest::countPixels(overlaid, sf::Color::Yellow, covered), 100);
}

// Each corner's overlay lies wholly in that corner: its yellow within the
// two rows and the longest line's width from there, and some of it there.
TEST_F(StatsOverlayWindowTest, Corner_EachOfTheFour) {
  ob::StatsOverlay stats;
  stats.addStep(20, 300, 1400, 50, 33334);
  const std::string lines = stats.lines(5, 0);
  const int width = static_cast<int>(static_cast<float>(lines.find('\n') + 1) * ob::cellWidth());
  const int height = static_cast<int>(2.2f * ob::cellHeight()) + 1;
  const struct {
    ob::ViewObjectLocation corner;
    bool right;
    bool bottom;
  } cases[] = {{ob::TOP_LEFT, false, false},
               {ob::TOP_RIGHT, true, false},
               {ob::BOTTOM_LEFT, false, true},
               {ob::BOTTOM_RIGHT, true, true}};
  for (const auto& c : cases) {
    const sf::Image shown = obtest::render([&] { stats.draw(5, 0, c.corner); });
    const sf::Vector2i size(static_cast<int>(shown.getSize().x), static_cast<int>(shown.getSize().y));
    const sf::IntRect corner({c.right ? size.x - width : 0, c.bottom ? size.y - height : 0}, {width, height});
    const sf::IntRect everywhere({0, 0}, size);
    const int all = obtest::countPixels(shown, sf::Color::Yellow, everywhere);
    EXPECT_GT(all, 100) << c.corner;
    EXPECT_EQ(obtest::countPixels(shown, sf::Color::Yellow, corner), all) << c.corner;
  }
}

}  // namespace
