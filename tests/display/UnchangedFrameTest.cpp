// A frame whose cells did not change is not drawn again: the window keeps
// showing the last one, as the X server shows it.
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <gtest/gtest.h>

#include "display/DisplayManager.h"
#include "support/Window.h"
#include "support/XInput.h"
#include "XShot.h"

namespace {

using obtest::display;

class UnchangedFrameTest : public obtest::WindowTest {
 protected:
  void drawScene(char corner) {
    display().drawCharacter(ob::Vector(0, 0), corner, ob::GREEN);
    display().drawText(ob::Vector(10, 5), "unchanged", ob::ALIGN_CENTER, ob::YELLOW);
  }

  // What the window shows, once the server has done what it was asked.
  sf::Image shown() {
    obtest::settle(50);
    const std::optional<sf::Image> image =
        obtools::captureWindow(static_cast<unsigned long>(display().getEventWindow()->getNativeHandle()));
    EXPECT_TRUE(image.has_value());
    return image.value_or(sf::Image());
  }

  // Paints the window's back buffer red behind the engine's back: the
  // event window is taken so that the frame does not count as drawn on.
  static void paintBackBufferRed() {
    sf::RenderWindow& window = *display().getEventWindow();
    sf::RectangleShape all(sf::Vector2f(window.getSize()));
    all.setFillColor(sf::Color::Red);
    window.draw(all);
  }
};

TEST_F(UnchangedFrameTest, SameCells_NotDrawnAgainAndTheWindowKeepsShowingThem) {
  // The first frame is drawn on a window not yet known to be clean, with
  // every background: the second is the first the next ones repeat.
  for (int frame = 0; frame < 2; frame++) {
    drawScene('A');
    display().presentFrame();
  }
  const sf::Image first = shown();
  ASSERT_GT(obtest::countInk(first, sf::Color::Black, {{0, 0}, {800, 600}}), 0);
  for (int frame = 0; frame < 5; frame++) {
    drawScene('A');
    // Shown, the red would cover every cell without a background.
    paintBackBufferRed();
    display().presentFrame();
  }
  const sf::Image after = shown();
  EXPECT_TRUE(obtest::sameImage(first, after));
  EXPECT_EQ(obtest::countPixels(after, sf::Color::Red, {{0, 0}, {800, 600}}), 0);
}

TEST_F(UnchangedFrameTest, OneCellChanged_TheWholeFrameIsDrawnAndShown) {
  drawScene('A');
  display().presentFrame();
  const sf::Image first = shown();
  drawScene('A');
  display().presentFrame();
  drawScene('B');
  display().presentFrame();
  const sf::Image changed = shown();
  EXPECT_FALSE(obtest::sameImage(first, changed));
  // Only the corner cell differs.
  const sf::IntRect corner({0, 0}, {20, 40});
  for (unsigned y = 0; y < 600; y++) {
    for (unsigned x = 0; x < 800; x++) {
      if (!corner.contains({static_cast<int>(x), static_cast<int>(y)})) {
        ASSERT_EQ(first.getPixel({x, y}), changed.getPixel({x, y})) << x << "," << y;
      }
    }
  }
}

TEST_F(UnchangedFrameTest, WindowTakenToDrawOn_TheFrameIsShownThoughItsCellsAreTheSame) {
  drawScene('A');
  display().presentFrame();
  drawScene('A');
  sf::RenderWindow& window = *display().getRenderWindow();
  sf::RectangleShape marker({30.0f, 30.0f});
  marker.setPosition({700.0f, 500.0f});
  marker.setFillColor(sf::Color::Red);
  window.draw(marker);
  display().presentFrame();
  EXPECT_EQ(obtest::countPixels(shown(), sf::Color::Red, {{700, 500}, {30, 30}}), 30 * 30);
}

}  // namespace
