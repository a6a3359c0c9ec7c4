#include <string>

#include <gtest/gtest.h>

#include "TitleScreen.h"
#include "Waterline.h"
#include "core/GameManager.h"
#include "events/EventStep.h"
#include "support/Window.h"

namespace {

// Cells of 10 x 25 pixels and glyphs no wider than a cell.
class GameDrawTest : public obtest::WindowTest {
 protected:
  std::string config() const override { return obtest::windowConfig("font_scale:1"); }

  // Where a cell's glyph leaves ink: its column, the top of its row.
  static sf::IntRect cell(int column, int row) { return cells(column, column, row); }
  static sf::IntRect cells(int first, int last, int row) {
    return sf::IntRect({first * 10, row * 25}, {(last - first + 1) * 10, 20});
  }
  static bool inked(const sf::Image& image, sf::IntRect area) {
    return obtest::countInk(image, sf::Color::Black, area) > 0;
  }
};

TEST_F(GameDrawTest, TitleScreen_LinesCentredAndControlsFromColumn24) {
  TitleScreen title;
  const sf::Image image = obtest::render([&] { title.draw(); });
  // "O R B A N E" is 11 characters: columns 35 to 45.
  EXPECT_TRUE(inked(image, cell(35, 3)));
  EXPECT_TRUE(inked(image, cell(45, 3)));
  EXPECT_FALSE(inked(image, cell(34, 3)));
  EXPECT_FALSE(inked(image, cell(46, 3)));
  EXPECT_GT(obtest::countPixels(image, sf::Color::Yellow, cells(35, 45, 3)), 0);
  // The waves: 46 characters from column 17, the last a tilde at 62.
  EXPECT_GT(obtest::countPixels(image, sf::Color::Cyan, cell(17, 1)), 0);
  EXPECT_GT(obtest::countPixels(image, sf::Color::Cyan, cell(62, 1)), 0);
  EXPECT_FALSE(inked(image, cell(63, 1)));
  // Control lines start at column 24.
  EXPECT_TRUE(inked(image, cell(24, 18)));
  EXPECT_FALSE(inked(image, cell(23, 18)));
}

TEST_F(GameDrawTest, TitleScreen_PromptBlinksEveryFifteenSteps) {
  TitleScreen title;
  std::string shown;
  for (int step = 0; step < 46; step++) {
    const sf::Image image = obtest::render([&] { title.draw(); });
    shown += obtest::countPixels(image, sf::Color::Yellow, cells(30, 49, 21)) > 0 ? '1' : '0';
    const ob::EventStep event(step);
    title.eventHandler(&event);
  }
  EXPECT_EQ(shown, std::string(15, '1') + std::string(15, '0') + std::string(15, '1') + "0");
}

TEST_F(GameDrawTest, Waterline_EightyBlueSignsOnRowThree) {
  Waterline waterline;
  const sf::Image image = obtest::render([&] { waterline.draw(); });
  for (int column = 0; column < 80; column++) {
    EXPECT_GT(obtest::countPixels(image, sf::Color::Blue, cell(column, 3)), 0) << column;
  }
  EXPECT_FALSE(inked(image, cells(0, 79, 2)));
  EXPECT_FALSE(inked(image, cells(0, 79, 4)));
}

}  // namespace
