// The grid at any window size: resized wider or taller, or fullscreen on a
// screen of another shape, it keeps its proportions, is scaled to fit and
// centred between bars of the background colour, and a click (real X input)
// reports the cell under the pointer.
#include <SFML/Graphics/RenderWindow.hpp>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/DisplayManager.h"
#include "events/EventMouse.h"
#include "input/InputManager.h"
#include "input/Key.h"
#include "support/Probe.h"
#include "support/Window.h"
#include "support/XInput.h"

namespace {

using ob::Vector;

using obtest::display;

class LetterboxTest : public obtest::WindowTest {
 protected:
  std::string config() const override { return obtest::windowConfig("window_background_color:blue"); }

  void SetUp() override {
    obtest::WindowTest::SetUp();
    listener = new obtest::Probe("Listener");
    listener->registerInterest(ob::MOUSE_EVENT);
  }

  // Resizes the window as a user dragging its border would, and lets the
  // engine see the new size.
  void resizeTo(unsigned width, unsigned height) {
    ASSERT_TRUE(obtest::xdotool("windowsize --sync " + obtest::windowId() + " " +
                                std::to_string(width) + " " + std::to_string(height)));
    ASSERT_TRUE(obtest::waitFor([&] {
      ob::InputManager::getInstance().getInput();
      return display().getRenderWindow()->getSize() == sf::Vector2u(width, height);
    }));
    // As the game loop does next: the new size takes effect on the next frame.
    display().presentFrame();
  }

  // The cell a real click at this window pixel reports.
  std::optional<Vector> clickAt(int x, int y) {
    listener->events.clear();
    EXPECT_TRUE(obtest::xdotool("mousemove --sync --window " + obtest::windowId() + " " +
                                std::to_string(x) + " " + std::to_string(y) + " click 1"));
    std::optional<Vector> cell;
    obtest::waitFor([&] {
      ob::InputManager::getInstance().getInput();
      for (const obtest::Received& seen : listener->events) {
        if (seen.mouse_action == ob::MOUSE_CLICK) {
          cell = seen.mouse_position;
        }
      }
      return cell.has_value();
    });
    return cell;
  }

  // A green block at cell (10, 5), the rest of the frame cleared.
  sf::Image drawMarker() {
    return obtest::render([] { display().drawCharacter(Vector(10, 5), '#', ob::GREEN); },
                          sf::Color::Blue);
  }

  obtest::Probe* listener = nullptr;
};

struct WindowShape {
  const char* name;
  unsigned width, height;
  float scale;
  int left, top;  // where the grid's top left corner lands
};

class LetterboxShapeTest : public LetterboxTest, public ::testing::WithParamInterface<WindowShape> {};

TEST_P(LetterboxShapeTest, GridCentredBetweenBarsAndClicksFindTheirCell) {
  const WindowShape& shape = GetParam();
  const sf::Image before = drawMarker();
  const auto unscaled = obtest::boundsOf(before, sf::Color::Green);
  ASSERT_TRUE(unscaled.has_value());

  resizeTo(shape.width, shape.height);
  const sf::Image image = drawMarker();
  ASSERT_EQ(image.getSize(), sf::Vector2u(shape.width, shape.height));
  // The glyph where the grid's scaling and centring put it (give or take the
  // smoothing of its edges).
  const auto ink = obtest::boundsOf(image, sf::Color::Green);
  ASSERT_TRUE(ink.has_value());
  EXPECT_NEAR(ink->position.x, shape.left + unscaled->position.x * shape.scale, 3.0);
  EXPECT_NEAR(ink->position.y, shape.top + unscaled->position.y * shape.scale, 3.0);
  EXPECT_NEAR(ink->size.x, unscaled->size.x * shape.scale, 3.0);
  // The bars are the background colour; the grid fills the rest.
  const int grid_width = static_cast<int>(800 * shape.scale);
  const int grid_height = static_cast<int>(600 * shape.scale);
  if (shape.left > 0) {
    EXPECT_EQ(obtest::countPixels(image, sf::Color::Blue, sf::IntRect({0, 0}, {shape.left, grid_height})),
              shape.left * grid_height);
  }
  if (shape.top > 0) {
    EXPECT_EQ(obtest::countPixels(image, sf::Color::Blue, sf::IntRect({0, 0}, {grid_width, shape.top})),
              grid_width * shape.top);
  }

  // A click in the middle of cell (10, 5), and one on the left or top bar.
  const auto cell = clickAt(shape.left + static_cast<int>(105 * shape.scale),
                            shape.top + static_cast<int>(137 * shape.scale));
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(static_cast<int>(cell->getX()), 10);
  EXPECT_EQ(static_cast<int>(cell->getY()), 5);
  const auto bar = clickAt(shape.left / 2, shape.top / 2);
  ASSERT_TRUE(bar.has_value());
  EXPECT_EQ(*bar, Vector(0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LetterboxShapeTest,
    ::testing::Values(WindowShape{"Wider", 1200, 600, 1.0f, 200, 0},
                      WindowShape{"Taller", 800, 900, 1.0f, 0, 150},
                      WindowShape{"HalfAndTaller", 400, 600, 0.5f, 0, 150}),
    [](const ::testing::TestParamInfo<WindowShape>& param) { return param.param.name; });

TEST_F(LetterboxTest, ClickBeyondTheGrid_ClampedToTheLastCell) {
  resizeTo(1200, 600);
  const auto cell = clickAt(1150, 590);
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(static_cast<int>(cell->getX()), 79);
  EXPECT_EQ(static_cast<int>(cell->getY()), 23);
}

// Fullscreen at 800 x 600 on the 1280 x 1024 test screen: SFML takes the
// screen's own size, and the grid is scaled by 1.6 between bars 32 pixels high.
class FullscreenTest : public LetterboxTest {
 protected:
  std::string config() const override {
    return obtest::windowConfig("window_background_color:blue,window_state:fullscreen");
  }
};

TEST_F(FullscreenTest, OtherScreenSize_GridScaledAndCentred) {
  ASSERT_EQ(display().getRenderWindow()->getSize(), sf::Vector2u(1280, 1024));
  const sf::Image image = drawMarker();
  EXPECT_EQ(obtest::countPixels(image, sf::Color::Blue, sf::IntRect({0, 0}, {1280, 32})), 1280 * 32);
  EXPECT_EQ(obtest::countPixels(image, sf::Color::Blue, sf::IntRect({0, 992}, {1280, 32})), 1280 * 32);
  const auto ink = obtest::boundsOf(image, sf::Color::Green);
  ASSERT_TRUE(ink.has_value());
  EXPECT_GE(ink->position.x, 160);
  EXPECT_LT(ink->position.x + ink->size.x, 160 + 16 * 2 + 4);
  EXPECT_GE(ink->position.y, 32 + 200);
  EXPECT_LT(ink->position.y + ink->size.y, 32 + 240 + 4);

  const auto cell = clickAt(168 + 4, 32 + 200 + 20);
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(static_cast<int>(cell->getX()), 10);
  EXPECT_EQ(static_cast<int>(cell->getY()), 5);
}

TEST_F(LetterboxTest, Screenshot_SavesWhatTheNextFrameShows) {
  const std::string file = obtest::tempPath("shot.png");
  display().presentFrame();
  display().drawCharacter(Vector(10, 5), '#', ob::GREEN);
  ASSERT_EQ(display().saveScreenshot(file), 0);
  display().presentFrame();
  sf::Image saved;
  ASSERT_TRUE(saved.loadFromFile(file));
  EXPECT_EQ(saved.getSize(), sf::Vector2u(800, 600));
  EXPECT_GT(obtest::countPixels(saved, sf::Color::Green, sf::IntRect({95, 125}, {30, 30})), 10);
  EXPECT_EQ(saved.getPixel({400, 300}), sf::Color::Blue);
}

TEST_F(LetterboxTest, Screenshot_UnwritableFileRefusedWithTheReason) {
  EXPECT_EQ(display().saveScreenshot("/no/such/folder/shot.png"), -1);
  EXPECT_TRUE(obtest::logHasLine(
      "DisplayManager::saveScreenshot(): Error! Cannot write '/no/such/folder/shot.png': No such file or directory."));
}

TEST(HeadlessScreenshotTest, NoWindow_Refused) {
  ASSERT_EQ(obtest::startEngine("headless:true"), 0);
  EXPECT_EQ(display().saveScreenshot(obtest::tempPath("shot.png")), -1);
  EXPECT_TRUE(obtest::logHasLine("DisplayManager::saveScreenshot(): Error! No window to save '" +
                                 obtest::tempPath("shot.png") + "' from."));
  obtest::stopEngine();
}

struct GlyphFit {
  const char* name;
  std::string scale;
  bool warns;
};

class GlyphFitTest : public ::testing::TestWithParam<GlyphFit> {};

// Cells of 10 x 25 pixels: bold glyphs of size 20 reach past their cells.
TEST_P(GlyphFitTest, StartUp_WarnsOnlyWhenGlyphsOverflowAndNamesAScaleThatFits) {
  const GlyphFit& fit = GetParam();
  ASSERT_EQ(obtest::startEngine(obtest::windowConfig("font_scale:" + fit.scale)), 0);
  const std::string prefix = "DisplayManager::startUp(): Warning! Glyphs reach ";
  const std::string log = obtest::logText();
  const auto at = log.find(prefix);
  EXPECT_EQ(at != std::string::npos, fit.warns) << log;
  if (at != std::string::npos) {
    // The scale it names does fit: started with it, the display is quiet.
    const auto named = log.find("font_scale ", at);
    ASSERT_NE(named, std::string::npos);
    const std::string scale = log.substr(named + 11, 4);
    obtest::stopEngine();
    ASSERT_EQ(obtest::startEngine(obtest::windowConfig("font_scale:" + scale)), 0);
    EXPECT_EQ(obtest::logText().find(prefix), std::string::npos) << "font_scale " << scale;
    // And the next hundredth would not.
    const std::string larger = std::to_string(std::stod(scale) + 0.01).substr(0, 4);
    obtest::stopEngine();
    ASSERT_EQ(obtest::startEngine(obtest::windowConfig("font_scale:" + larger)), 0);
    EXPECT_NE(obtest::logText().find(prefix), std::string::npos) << "font_scale " << larger;
  }
  obtest::stopEngine();
}

INSTANTIATE_TEST_SUITE_P(Scales, GlyphFitTest,
                         ::testing::Values(GlyphFit{"Default", "2.0", true},
                                           GlyphFit{"Small", "1.0", false}),
                         [](const ::testing::TestParamInfo<GlyphFit>& param) { return param.param.name; });

}  // namespace
