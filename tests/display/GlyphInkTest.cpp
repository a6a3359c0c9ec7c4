// Every printable character keeps all the ink it has alone when neighbours
// surround it in all eight directions on one layer, at the game's settings,
// the engine's defaults and windows of other shapes and sizes; only another
// glyph's ink may lie over it. A higher layer still hides what is under its
// cells.
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/DisplayManager.h"
#include "support/Window.h"

namespace {

using ob::Vector;

struct Setting {
  const char* name;
  std::string config;
  // A size to resize the window to after start-up, or none.
  sf::Vector2u resize;
};

class GlyphInkTest : public obtest::EngineTest, public ::testing::WithParamInterface<Setting> {
 protected:
  std::string config() const override {
    return GetParam().config + ",networking:false,font_file:" + obtest::testFont();
  }

  void SetUp() override {
    obtest::EngineTest::SetUp();
    const sf::Vector2u size = GetParam().resize;
    if (size.x == 0) {
      return;
    }
    sf::RenderWindow& window = *ob::DisplayManager::getInstance().getRenderWindow();
    window.setSize(size);
    ASSERT_TRUE(obtest::waitFor([&] {
      while (window.pollEvent()) {
      }
      return window.getSize() == size;
    }));
    ob::DisplayManager::getInstance().fitToWindow();
  }

  // Where each printable character stands: three cells apart, so each has a
  // ring of eight neighbours of its own.
  static std::vector<Vector> places() {
    const ob::DisplayManager& display = ob::DisplayManager::getInstance();
    std::vector<Vector> found;
    for (int row = 1; row + 1 < display.getVerticalChars(); row += 3) {
      for (int column = 1; column + 1 < display.getHorizontalChars(); column += 3) {
        found.emplace_back(static_cast<float>(column), static_cast<float>(row));
      }
    }
    return found;
  }

  static char character(std::size_t index) { return static_cast<char>('!' + index); }
  static constexpr std::size_t PRINTABLE = '~' - '!' + 1;

  // Draws every printable character in red, with `neighbour` drawn in green
  // around each, before and after it, all on one layer.
  static void drawCharacters(char neighbour) {
    const ob::DisplayManager& display = ob::DisplayManager::getInstance();
    const std::vector<Vector> at = places();
    auto ring = [&](const Vector& centre) {
      for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
          if (dx != 0 || dy != 0) {
            display.drawCharacter(centre + Vector(static_cast<float>(dx), static_cast<float>(dy)), neighbour,
                                  ob::GREEN);
          }
        }
      }
    };
    for (std::size_t i = 0; i < PRINTABLE; i++) {
      if (neighbour != 0) {
        ring(at[i]);
      }
      display.drawCharacter(at[i], character(i), ob::RED);
      if (neighbour != 0) {
        ring(at[i]);
      }
    }
  }
};

TEST_P(GlyphInkTest, SurroundedOnOneLayer_KeepsEveryInkPixelItHasAlone) {
  ASSERT_GE(places().size(), PRINTABLE);
  const sf::Image alone = obtest::render([] { drawCharacters(0); });
  ASSERT_GT(obtest::countInk(alone, sf::Color::Black, sf::IntRect({0, 0}, sf::Vector2i(alone.getSize()))), 1000);

  // Neighbours with backgrounds only: not a pixel changes.
  const sf::Image among_blanks = obtest::render([] { drawCharacters(' '); });
  EXPECT_TRUE(obtest::sameImage(alone, among_blanks));

  // Neighbours with ink of their own: it may lie over, but nothing is cut.
  const sf::Image among_glyphs = obtest::render([] { drawCharacters('#'); });
  int lost = 0;
  for (unsigned y = 0; y < alone.getSize().y; y++) {
    for (unsigned x = 0; x < alone.getSize().x; x++) {
      lost += alone.getPixel({x, y}) != sf::Color::Black && among_glyphs.getPixel({x, y}) == sf::Color::Black;
    }
  }
  EXPECT_EQ(lost, 0);
}

TEST_P(GlyphInkTest, HigherLayer_HidesWhatIsUnderItsCells) {
  const ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const sf::Image covered = obtest::render([&] {
    drawCharacters(0);
    display.endLayer();
    for (const Vector& at : places()) {
      display.drawCharacter(at, ' ', ob::WHITE);
    }
  });
  // Inside each covering cell's background, a tenth of a cell left and a
  // fifth down, nothing of the glyph is left (a pixel's margin for rounding).
  const sf::RenderWindow& window = *display.getRenderWindow();
  const float width = ob::cellWidth();
  const float height = ob::cellHeight();
  for (const Vector& at : places()) {
    const float left = at.getX() * width - width / 10.0f;
    const float top = at.getY() * height + height / 5.0f;
    const sf::Vector2i corner = window.mapCoordsToPixel({left, top});
    const sf::Vector2i far = window.mapCoordsToPixel({left + width, top + height});
    const sf::IntRect inside(corner + sf::Vector2i(1, 1), far - corner - sf::Vector2i(2, 2));
    EXPECT_EQ(obtest::countPixels(covered, sf::Color::Red, inside), 0) << at.getX() << ", " << at.getY();
  }
  const sf::Image alone = obtest::render([] { drawCharacters(0); });
  const sf::IntRect all({0, 0}, sf::Vector2i(alone.getSize()));
  EXPECT_LT(obtest::countPixels(covered, sf::Color::Red, all), obtest::countPixels(alone, sf::Color::Red, all));
}

TEST_P(GlyphInkTest, SamePlaceDrawnAgain_TheLaterCellReplacesTheEarlier) {
  const ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const sf::Image replaced = obtest::render([&] {
    display.drawCharacter(Vector(5, 5), 'X', ob::RED);
    display.drawCharacter(Vector(5, 5), 'o', ob::GREEN);
  });
  const sf::Image only_later = obtest::render([&] { display.drawCharacter(Vector(5, 5), 'o', ob::GREEN); });
  EXPECT_TRUE(obtest::sameImage(replaced, only_later));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GlyphInkTest,
    ::testing::Values(
        Setting{"TheGames",
                "window_horizontal_pixels:1024,window_vertical_pixels:768,window_horizontal_chars:80,"
                "window_vertical_chars:24,font_scale:1.3",
                {0, 0}},
        Setting{"EngineDefaults",
                "window_horizontal_pixels:1024,window_vertical_pixels:768,window_horizontal_chars:80,"
                "window_vertical_chars:24,font_scale:2.0",
                {0, 0}},
        Setting{"Square",
                "window_horizontal_pixels:600,window_vertical_pixels:600,window_horizontal_chars:40,"
                "window_vertical_chars:40",
                {0, 0}},
        Setting{"Wide",
                "window_horizontal_pixels:1600,window_vertical_pixels:300,window_horizontal_chars:80,"
                "window_vertical_chars:12,font_scale:1.3",
                {0, 0}},
        Setting{"Resized",
                "window_horizontal_pixels:1024,window_vertical_pixels:768,window_horizontal_chars:80,"
                "window_vertical_chars:24,font_scale:1.3",
                {700, 900}}),
    [](const ::testing::TestParamInfo<Setting>& param) { return param.param.name; });

}  // namespace
