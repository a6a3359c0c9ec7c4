/*
 * Drives the display manager through a real window and compares the captured pixels with drawings
 * made straight with SFML, with the same picture made by other calls, or with counts of exact
 * colours. The fixtures differ in their config(), which sets cell size, font scale, background or
 * frame time before the engine starts. The later tests have no fixture: they start and stop the
 * engine themselves, to cover running without a window, failed starts and shutting down. The log
 * is part of what they check, both for expected messages and for silence.
 */
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "events/EventStep.h"
#include "support/Probe.h"
#include "support/Window.h"
#include "world/WorldManager.h"

namespace {

using ob::Vector;
using obtest::captureWindow;
using obtest::render;

using obtest::display;

// A glyph drawn straight with SFML, as the manager should draw it.
void drawReferenceGlyph(char ch, sf::Vector2f pixel, unsigned size, sf::Color color) {
  // Static, so the font is loaded once, at the first call. An sf::Text refers to its font without
  // owning it, so the font has to live for as long as the text is drawn.
  static sf::Font font(obtest::testFont());
  sf::Text text(font, std::string(1, ch), size);
  text.setStyle(sf::Text::Bold);
  text.setPosition(pixel);
  text.setFillColor(color);
  display().getRenderWindow()->draw(text);
}

class DisplayTest : public obtest::WindowTest {};

TEST_F(DisplayTest, Cells_AreTenByTwentyFivePixels) {
  EXPECT_FLOAT_EQ(ob::cellWidth(), 10.0f);
  EXPECT_FLOAT_EQ(ob::cellHeight(), 25.0f);
  // Ten columns of 10 pixels and five rows of 25 give (100, 125). Back again, 105 / 10 = 10.5 and
  // 130 / 25 = 5.2, so fractions of a cell are kept.
  EXPECT_EQ(ob::spacesToPixels(Vector(10, 5)), Vector(100, 125));
  EXPECT_EQ(ob::pixelsToSpaces(Vector(105, 130)), Vector(10.5f, 5.2f));
}

TEST_F(DisplayTest, CellRectangle_TenByTwentyFiveAtNinetyNineOneThirty) {
  const sf::Image image = render([] {
    // The cell's background is black like the cleared window, so a red ground is needed to make
    // its rectangle visible. The space adds no ink.
    obtest::fillWindow(sf::Color::Red);
    display().drawCharacter(Vector(10, 5), ' ', ob::WHITE);
  });
  EXPECT_EQ(obtest::boundsOf(image, sf::Color::Black), sf::IntRect({99, 130}, {10, 25}));
}

TEST_F(DisplayTest, Glyph_DrawnAtItsCellsTopLeftPixel) {
  const sf::Image drawn = render([] { display().drawCharacter(Vector(10, 5), 'X', ob::GREEN); });
  const sf::Image expected = render([] {
    // The glyph sits at the cell's place itself, 10 * 10 and 5 * 25, while the background
    // rectangle is shifted to (99, 130). Size 20 is the font scale of 2 times the cell's smaller
    // side, 10.
    drawReferenceGlyph('X', {100, 125}, 20, sf::Color::Green);
  });
  EXPECT_TRUE(obtest::sameImage(drawn, expected));
  const auto ink = obtest::boundsOf(drawn, sf::Color::Green);
  ASSERT_TRUE(ink.has_value());
  EXPECT_GE(ink->position.x, 100);
  EXPECT_GE(ink->position.y, 125);
  EXPECT_LT(ink->position.y + ink->size.y, 160);
}

TEST_F(DisplayTest, WorldPositions_GoThroughTheView) {
  // With the view's corner at (5, 2), the world position (15, 7) lands on the window's cell (15 -
  // 5, 7 - 2) = (10, 5).
  ob::WorldManager::getInstance().setView(ob::Box(Vector(5, 2), 80, 24));
  const sf::Image through_view = render([] { display().drawCharacter(Vector(15, 7), 'Q', ob::CYAN); });
  // The view is state of the world manager and outlasts a drawing, so it is put back before the
  // direct one.
  ob::WorldManager::getInstance().setView(ob::Box(Vector(0, 0), 80, 24));
  const sf::Image direct = render([] { display().drawCharacter(Vector(10, 5), 'Q', ob::CYAN); });
  EXPECT_TRUE(obtest::sameImage(through_view, direct));
}

TEST_F(DisplayTest, Colours_GlyphInkIsTheExactColour) {
  const std::vector<std::pair<ob::Color, sf::Color>> colours = {
      {ob::RED, sf::Color::Red},     {ob::GREEN, sf::Color::Green}, {ob::YELLOW, sf::Color::Yellow},
      {ob::BLUE, sf::Color::Blue},   {ob::MAGENTA, sf::Color::Magenta},
      {ob::CYAN, sf::Color::Cyan},   {ob::WHITE, sf::Color::White},
      {ob::CUSTOM, sf::Color::White},
  };
  for (const auto& [colour, expected] : colours) {
    const sf::Image image = render([colour] { display().drawCharacter(Vector(3, 3), '#', colour); });
    // Glyph edges are blended with the background, so the test asks for more than 10 pixels of the
    // exact colour and not for a full shape.
    EXPECT_GT(obtest::countPixels(image, expected, sf::IntRect({30, 75}, {20, 30})), 10)
        << ob::colorToString(colour);
  }
  const sf::Image rgb = render([] { display().drawCharacter(Vector(3, 3), '#', 12, 34, 56, 0); });
  EXPECT_GT(obtest::countPixels(rgb, sf::Color(12, 34, 56), sf::IntRect({30, 75}, {20, 30})), 10);
}

TEST_F(DisplayTest, PresentFrame_ClearsForTheNextFrame) {
  display().drawCharacter(Vector(10, 5), 'X', ob::WHITE);
  EXPECT_EQ(display().presentFrame(), 0);
  // The frame with the X has already been presented, so what is captured here is the next one,
  // which must hold no ink.
  EXPECT_EQ(obtest::countInk(captureWindow(), sf::Color::Black, sf::IntRect({0, 0}, {800, 600})), 0);
}

// A text with its alignment around column 40, and the column where its first character should
// land.
struct AlignCase {
  const char* name;
  std::string text;
  ob::TextAlignment alignment;
  int first_column;
};

class DrawTextTest : public obtest::WindowTest, public ::testing::WithParamInterface<AlignCase> {
 protected:
  // Glyphs no wider than their cells, so each column can be told apart.
  std::string config() const override { return obtest::windowConfig("font_scale:1"); }
};

TEST_P(DrawTextTest, CharactersLandOnTheirColumns) {
  const AlignCase& c = GetParam();
  const sf::Image drawn = render([&c] { display().drawText(Vector(40, 10), c.text, c.alignment, ob::YELLOW); });
  const sf::Image expected = render([&c] {
    // Builds the expected picture one character at a time from first_column on, so drawText() is
    // measured against drawCharacter().
    for (std::size_t i = 0; i < c.text.size(); i++) {
      display().drawCharacter(Vector(static_cast<float>(c.first_column) + static_cast<float>(i), 10),
                              c.text[i], ob::YELLOW);
    }
  });
  EXPECT_TRUE(obtest::sameImage(drawn, expected));
  // The cell just before the text must be empty, which would show a start one column too early.
  const sf::IntRect before({(c.first_column - 1) * 10, 250}, {10, 25});
  EXPECT_EQ(obtest::countInk(drawn, sf::Color::Black, before), 0);
}

// Centring subtracts half the length, rounded down: 40 - 5 / 2 and 40 - 4 / 2 are both 38. Aligned
// right, five characters start at 40 - 5 = 35 and end at 39, so column 40 itself stays free.
INSTANTIATE_TEST_SUITE_P(
    Alignments, DrawTextTest,
    ::testing::Values(AlignCase{"CentreOdd", "ABCDE", ob::ALIGN_CENTER, 38},
                      AlignCase{"CentreEven", "ABCD", ob::ALIGN_CENTER, 38},
                      AlignCase{"Right", "ABCDE", ob::ALIGN_RIGHT, 35},
                      AlignCase{"Left", "ABCDE", ob::ALIGN_LEFT, 40}),
    [](const auto& param) { return std::string(param.param.name); });

// Steps of a second, so every step sleeps (the sleep is the test's own).
class LongFrameTest : public obtest::WindowTest {
 protected:
  std::string config() const override { return obtest::windowConfig("frame_time:1000"); }
};

// The game loop shows its first frame as soon as it is drawn, before the
// first step's sleep; after that, each frame at the start of the next step.
TEST_F(LongFrameTest, GameLoop_FirstFrameShownBeforeTheFirstSleep) {
  // Both are static because the sleep function captures nothing and a local class cannot use its
  // function's automatic variables. Static values outlast a run of the test, hence the clearing
  // below.
  static std::string shot;
  static std::vector<bool> shown_before_sleep;
  shot = obtest::tempPath("first.png");
  shown_before_sleep.clear();
  // Replaces the real sleep with a record of whether the screenshot exists at that moment. The
  // file is then removed, so each entry tells about a save since the sleep before.
  ob::GameManager::getInstance().setSleepFunction([](int) {
    shown_before_sleep.push_back(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
  });
  // Asks for a screenshot while drawing in steps 0 and 2: it is saved when
  // that frame is shown.
  class Painter : public ob::Object {
   public:
    int draw() override {
      const int step = ob::GameManager::getInstance().getStepCount();
      if (step == 0 || step == 2) {
        EXPECT_EQ(ob::DisplayManager::getInstance().saveScreenshot(shot), 0);
        // Removes a file that the call itself may have written, so that what the sleep function
        // finds was saved after the drawing.
        std::filesystem::remove(shot);
      }
      if (step == 3) {
        // The step that ends the game still sleeps, which is why four entries are expected and the
        // frame of step 2 gets its chance to appear.
        ob::GameManager::getInstance().setGameOver();
      }
      return ob::Object::draw();
    }
  };
  new Painter;
  ob::GameManager::getInstance().run();
  // The setting belongs to the game manager, which outlives this test, so it is taken back for the
  // tests that follow.
  ob::GameManager::getInstance().setSleepFunction(nullptr);
  // Step 0's frame before step 0's sleep; step 2's only at step 3's start.
  EXPECT_EQ(shown_before_sleep, (std::vector<bool>{true, false, false, true}));
}

TEST_F(DisplayTest, DrawText_EmptyStringDrawsNothing) {
  const sf::Image image =
      render([] { EXPECT_EQ(display().drawText(Vector(40, 10), "", ob::ALIGN_CENTER, ob::RED), 0); });
  EXPECT_EQ(obtest::countInk(image, sf::Color::Black, sf::IntRect({0, 0}, {800, 600})), 0);
}

class BackgroundTest : public obtest::WindowTest {
 protected:
  std::string config() const override { return obtest::windowConfig("window_background_color:blue"); }
};

TEST_F(BackgroundTest, BackgroundColour_FillsClearAndCellRectangle) {
  // Presents once so that the capture shows a window cleared with the configured colour and
  // nothing drawn on it.
  display().presentFrame();
  const sf::Image cleared = captureWindow();
  EXPECT_EQ(cleared.getPixel({400, 300}), sf::Color::Blue);
  const sf::Image image = render([] {
    // Red again makes the rectangle stand out, since the cell and the cleared window are both
    // blue.
    obtest::fillWindow(sf::Color::Red);
    display().drawCharacter(Vector(10, 5), ' ', ob::WHITE);
  });
  EXPECT_EQ(obtest::boundsOf(image, sf::Color::Blue), sf::IntRect({99, 130}, {10, 25}));
}

class WideCellTest : public obtest::WindowTest {
 protected:
  std::string config() const override {
    return obtest::windowConfig("window_horizontal_pixels:1000");
  }
};

TEST_F(WideCellTest, CharacterSize_ScaleTimesTheSmallerCellSide) {
  // Cells of 12.5 x 25 pixels and font_scale 2: glyphs of size 25.
  const sf::Image drawn = render([] { display().drawCharacter(Vector(8, 4), 'M', ob::WHITE); });
  // The cell (8, 4) is at 8 * 12.5 = 100 and 4 * 25 = 100. The smaller side is now 12.5, and twice
  // that gives the size of 25.
  const sf::Image expected = render([] { drawReferenceGlyph('M', {100, 100}, 25, sf::Color::White); });
  EXPECT_TRUE(obtest::sameImage(drawn, expected));
}

class DesktopSizeTest : public obtest::WindowTest {
 protected:
  std::string config() const override {
    return obtest::windowConfig("window_horizontal_pixels:0,window_vertical_pixels:0");
  }
};

TEST_F(DesktopSizeTest, ZeroPixels_TakeTheDesktopSize) {
  // The test display is 1280 x 1024.
  EXPECT_FLOAT_EQ(ob::cellWidth(), 16.0f);
  // The grid stays 80 x 24, so the cells are 1280 / 80 = 16 wide and about 42.67 high, with the
  // fraction kept.
  EXPECT_FLOAT_EQ(ob::cellHeight(), 1024.0f / 24.0f);
  EXPECT_EQ(display().getRenderWindow()->getSize(), sf::Vector2u(1280, 1024));
}

TEST(HeadlessDisplayTest, Headless_NoWindowAndEveryDrawFailsQuietly) {
  ASSERT_EQ(obtest::startEngine("headless:true"), 0);
  EXPECT_EQ(display().getRenderWindow(), nullptr);
  // Taken after the start, whose own messages would otherwise count. The calls below must report
  // failure by their result of -1 alone.
  const std::string before = obtest::logText();
  EXPECT_EQ(display().drawCharacter(Vector(1, 1), 'x', ob::WHITE), -1);
  EXPECT_EQ(display().drawCharacter(Vector(1, 1), 'x', 1, 2, 3, 0), -1);
  EXPECT_EQ(display().drawText(Vector(1, 1), "abc", ob::ALIGN_LEFT, ob::WHITE), -1);
  EXPECT_EQ(display().presentFrame(), -1);
  EXPECT_EQ(obtest::logText(), before);
  obtest::stopEngine();
}

TEST(DisplayLifecycleTest, NotStarted_DrawingRefusedWithMessage) {
  ASSERT_EQ(obtest::startEngine("headless:true"), 0);
  // Stops the display alone and leaves the rest of the engine running, so the log can still take
  // the messages.
  display().shutDown();
  EXPECT_EQ(display().drawCharacter(Vector(1, 1), 'x', ob::WHITE), -1);
  EXPECT_EQ(display().presentFrame(), -1);
  // One line for each of the two refused calls, unlike a headless display that is started, which
  // refuses without a word.
  EXPECT_EQ(obtest::countLogLines("DisplayManager not started!"), 2);
  obtest::stopEngine();
}

TEST(DisplayLifecycleTest, MissingFont_FailsStartUp) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(obtest::startEngine(obtest::windowConfig("font_file:/no/such/font.ttf")), -1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(obtest::logHasLine(
      "DisplayManager::startUp(): Error! Unable to open font from file '/no/such/font.ttf'."));
  EXPECT_TRUE(obtest::logHasLine("GameManager::startUp(): Error! Starting display manager."));
  EXPECT_FALSE(display().isStarted());
  // Stops the engine although its start failed, so that nothing which did start is left running
  // for the next test.
  obtest::stopEngine();
  EXPECT_EQ(display().getRenderWindow(), nullptr);
}

// Read whole before the font library sees it: what is not a regular file
// must not hold the start-up.
TEST(DisplayLifecycleTest, FontNotARegularFile_FailsStartUpSayingWhatItIs) {
  const std::string fifo = obtest::tempPath("font.ttf");
  // Opening a FIFO to read waits until something opens it to write. Nothing does here, so a start
  // that simply opened the file would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path, what;
  };
  for (const Case& c : {Case{fifo, "it is not a regular file: it is a FIFO"},
                        Case{obtest::tempDir(), "it is not a regular file: it is a directory"}}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(obtest::startEngine(obtest::windowConfig("font_file:" + c.path)), -1);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(obtest::logHasLine("DisplayManager::startUp(): Error! Unable to open font from file '" + c.path +
                                   "'."));
    // A second line gives the reason, so both the path and the kind of file can be found in the
    // log.
    EXPECT_TRUE(obtest::logHasLine("DisplayManager::startUp(): The font file: " + c.what + "."));
    obtest::stopEngine();
  }
}

TEST(DisplayLifecycleTest, ShutDownWithoutStart_OnlyItsSuccessLine) {
  ob::LogManager::getInstance().setLogLevel(5);
  ::testing::internal::CaptureStderr();
  // The engine has not been started here, so the lines are read from the captured stderr and not
  // from the log file.
  display().shutDown();
  const std::string lines = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("DisplayManager::shutDown(): successfully stopped."), std::string::npos);
  EXPECT_EQ(lines.find("Warning"), std::string::npos) << lines;
}

}  // namespace
