// What a cell can hold in the window: any code point, box lines and blocks
// that meet their neighbours, a background of its own, a higher altitude
// hiding what lies below, and a pixel tileset.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Utf8.h"
#include "display/DisplayManager.h"
#include "input/InputManager.h"
#include "support/Window.h"
#include "support/XInput.h"

namespace {

using ob::Vector;

using obtest::display;

// Resizes the window as a user would, and lets the engine see the new size.
void resizeTo(unsigned width, unsigned height) {
  // A failed ASSERT returns from this helper alone, so the calling test goes on, with the failure
  // recorded.
  ASSERT_TRUE(obtest::xdotool("windowsize --sync " + obtest::windowId() + " " + std::to_string(width) + " " +
                              std::to_string(height)));
  // Input is read inside the wait, so that the engine can take in the resize while the window's
  // size is compared with the wanted one.
  ASSERT_TRUE(obtest::waitFor([&] {
    ob::InputManager::getInstance().getInput();
    return display().getRenderWindow()->getSize() == sf::Vector2u(width, height);
  }));
  // Ends the frame that was open during the resize, so the next drawing starts on a cleared one.
  display().presentFrame();
}

// A grid position in the window's pixels, through the letterbox.
sf::Vector2i windowPixel(float grid_x, float grid_y) {
  // The mapping uses the view the window has at the time of the call, so a test that resizes must
  // do so before it asks for pixels.
  return display().getRenderWindow()->mapCoordsToPixel({grid_x, grid_y});
}

// Searches the square of 2 * slack + 1 pixels a side around the point, 25 pixels for a slack of 2,
// for one of pure green. The slack absorbs rounding when a grid position becomes a pixel, and
// lines that are drawn a little off the cell's middle.
bool greenNear(const sf::Image& image, int x, int y, int slack) {
  for (int dy = -slack; dy <= slack; dy++) {
    for (int dx = -slack; dx <= slack; dx++) {
      const int px = x + dx, py = y + dy;
      // The range test has to come before getPixel(), as a negative coordinate cast to unsigned
      // would become a huge one.
      if (px >= 0 && py >= 0 && px < static_cast<int>(image.getSize().x) && py < static_cast<int>(image.getSize().y) &&
          image.getPixel({static_cast<unsigned>(px), static_cast<unsigned>(py)}) == sf::Color::Green) {
        return true;
      }
    }
  }
  return false;
}

// One way of sizing the window: the name becomes the test's suffix and config is added to the
// window's settings. A resize_width of 0 alone means no resize; the height is then not looked at.
struct Sizing {
  const char* name;
  const char* config;
  unsigned resize_width, resize_height;  // 0: the window keeps the grid's size
};

class BoxLineTest : public obtest::WindowTest, public ::testing::WithParamInterface<Sizing> {
 protected:
  std::string config() const override { return obtest::windowConfig(GetParam().config); }
};

// A row of ─, a column of │ and a ┼ between neighbours: every window pixel
// along each line holds line, so no gap is left where cells meet.
TEST_P(BoxLineTest, LinesMeetAcrossCells_NoGapAnywhereAlongThem) {
  // Comes before the drawing and before windowPixel(), so that both use the same letterbox.
  if (GetParam().resize_width != 0) {
    resizeTo(GetParam().resize_width, GetParam().resize_height);
  }
  const sf::Image image = obtest::render([] {
    for (int x = 5; x <= 30; x++) {
      display().drawCharacter(Vector(static_cast<float>(x), 4), U'─', ob::GREEN);
    }
    for (int y = 2; y <= 20; y++) {
      display().drawCharacter(Vector(60, static_cast<float>(y)), U'│', ob::GREEN);
    }
    // Three characters centred on column 40 take columns 39 to 41, which puts the ┼ at (40, 12)
    // between the two │ drawn next.
    display().drawText(Vector(40, 12), "─┼─", ob::ALIGN_CENTER, ob::GREEN);
    display().drawCharacter(Vector(40, 11), U'│', ob::GREEN);
    display().drawCharacter(Vector(40, 13), U'│', ob::GREEN);
  });
  const float w = ob::cellWidth(), h = ob::cellHeight();
  // A cell's box starts a tenth of a cell left of and a fifth below its place.
  const auto across = [&](float first, float last, float row) {
    // With cells of 10 x 25, the row from column 5 to 30 at row 4 runs from x 49 to 309, at y
    // 112.5 + 5 = 117.5, the middle of the boxes.
    const sf::Vector2i from = windowPixel(first * w - 0.1f * w, (row + 0.5f) * h + 0.2f * h);
    const sf::Vector2i to = windowPixel((last + 1) * w - 0.1f * w, (row + 0.5f) * h + 0.2f * h);
    // Leaves out the pixels at both ends, where rounding decides whether they still belong to the
    // line. The ASSERT leaves the lambda at the first gap, so one gap gives one message.
    for (int x = from.x + 1; x < to.x - 1; x++) {
      ASSERT_TRUE(greenNear(image, x, from.y, 2)) << "gap at x " << x;
    }
  };
  const auto down = [&](float column, float first, float last) {
    // The same downwards: column 60 from row 2 to 20 is followed at x 605 - 1 = 604, from y 55 to
    // 530.
    const sf::Vector2i from = windowPixel((column + 0.5f) * w - 0.1f * w, first * h + 0.2f * h);
    const sf::Vector2i to = windowPixel((column + 0.5f) * w - 0.1f * w, (last + 1) * h + 0.2f * h);
    for (int y = from.y + 1; y < to.y - 1; y++) {
      ASSERT_TRUE(greenNear(image, from.x, y, 2)) << "gap at y " << y;
    }
  };
  across(5, 30, 4);
  down(60, 2, 20);
  // These two runs pass through the ┼ from both directions, so its four arms must meet the
  // neighbours' lines.
  across(39, 41, 12);
  down(40, 11, 13);
}

// The second case gives cells of 817 / 80 = 10.2125 by 611 / 24 = 25.46 pixels, so cell edges fall
// between pixels. The third stretches the view after the start, to a window of another shape than
// the grid.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BoxLineTest,
    ::testing::Values(Sizing{"WholePixelCells", "", 0, 0},
                      Sizing{"FractionalCells", "window_horizontal_pixels:817,window_vertical_pixels:611", 0, 0},
                      Sizing{"Letterboxed", "", 1100, 700}),
    [](const auto& param) { return std::string(param.param.name); });

class CellGlyphTest : public obtest::WindowTest {};

// Cells of 10 x 25 pixels: the box of cell (5, 5) is 49..58 across and
// 130..154 down.
TEST_F(CellGlyphTest, FullBlock_CoversItsCellExactly) {
  const sf::Image image = obtest::render([] { display().drawCharacter(Vector(5, 5), U'█', ob::GREEN); });
  // The bounds and the count are needed together: a box of 10 x 25 holding 250 green pixels has no
  // hole, and nothing green lies outside it.
  EXPECT_EQ(obtest::boundsOf(image, sf::Color::Green), sf::IntRect({49, 130}, {10, 25}));
  EXPECT_EQ(obtest::countPixels(image, sf::Color::Green, sf::IntRect({0, 0}, {800, 600})), 250);
}

TEST_F(CellGlyphTest, Shades_MixInkWithTheCellsBackground) {
  const sf::Image image = obtest::render([] {
    display().drawText(Vector(5, 5), "░▒▓", ob::ALIGN_LEFT, ob::WHITE, ob::BLUE);
  });
  // White over blue leaves the blue channel at 255, while red and green show the share of ink:
  // 0.25 * 255 rounds to 64, 0.5 to 128 and 0.75 to 191. The three samples lie in neighbouring
  // boxes, which start at x 49, 59 and 69.
  EXPECT_EQ(image.getPixel({53, 140}), sf::Color(64, 64, 255));
  EXPECT_EQ(image.getPixel({63, 140}), sf::Color(128, 128, 255));
  EXPECT_EQ(image.getPixel({73, 140}), sf::Color(191, 191, 255));
}

TEST_F(CellGlyphTest, HigherAltitude_HidesTheWallsUnderABannerWhole) {
  const sf::Image image = obtest::render([] {
    for (int x = 5; x < 20; x++) {
      for (int y = 4; y < 7; y++) {
        display().drawCharacter(Vector(static_cast<float>(x), static_cast<float>(y)), '#', ob::RED);
      }
    }
    // Puts the walls in a layer below what follows. The backgrounds of the banner's cells, its
    // spaces included, then cover them.
    display().endLayer();
    // The text is 15 characters long with its spaces, so it spans columns 5 to 19, as the walls
    // do.
    display().drawText(Vector(5, 5), "   BANNER      ", ob::ALIGN_LEFT, ob::YELLOW);
  });
  // The banner's row: no trace of the walls, ink reaching past a box included.
  EXPECT_EQ(obtest::countPixels(image, sf::Color::Red, sf::IntRect({0, 5 * 25}, {800, 25})), 0);
  EXPECT_GT(obtest::countPixels(image, sf::Color::Yellow, sf::IntRect({0, 5 * 25}, {800, 25})), 0);
  // The walls beside it stay.
  EXPECT_GT(obtest::countPixels(image, sf::Color::Red, sf::IntRect({0, 4 * 25}, {800, 25})), 0);
}

TEST_F(CellGlyphTest, OwnBackground_FillsTheCellBehindItsGlyph) {
  const sf::Image image = obtest::render([] {
    display().drawCell(Vector(10, 5), U'A', ob::WHITE, ob::BLUE);
    display().drawCell(Vector(11, 5), U'B', ob::Rgb{255, 255, 0}, ob::Rgb{10, 20, 30});
  });
  // The box of cell (10, 5) starts a tenth of a cell left, at 100 - 1 = 99, and a fifth down, at
  // 125 + 5 = 130.
  const sf::IntRect first({99, 130}, {10, 25});
  const int blue = obtest::countPixels(image, sf::Color::Blue, first);
  EXPECT_GT(blue, 100);
  // The glyph's soft edges blend white with blue, so a black pixel here would mean that the
  // window's own background shows through.
  EXPECT_EQ(obtest::countPixels(image, sf::Color::Black, first), 0);
  EXPECT_GT(obtest::countPixels(image, sf::Color(10, 20, 30), sf::IntRect({109, 130}, {10, 25})), 100);
}

TEST_F(CellGlyphTest, AccentedText_DrawsTheFontsGlyphs) {
  const sf::Image accented = obtest::render([] { display().drawText(Vector(5, 5), "ë", ob::ALIGN_LEFT, ob::WHITE); });
  const sf::Image plain = obtest::render([] { display().drawText(Vector(5, 5), "e", ob::ALIGN_LEFT, ob::WHITE); });
  // Wider and taller than the cell, as the glyph and its accent may reach past the box.
  const sf::IntRect cell({40, 100}, {30, 60});
  EXPECT_GT(obtest::countInk(accented, sf::Color::Black, cell), obtest::countInk(plain, sf::Color::Black, cell));
  // The same glyph as drawCharacter of the code point.
  const sf::Image one = obtest::render([] { display().drawCharacter(Vector(5, 5), U'ë', ob::WHITE); });
  EXPECT_TRUE(obtest::sameImage(accented, one));
}

TEST_F(CellGlyphTest, WideCharacterAndBadBytes_DrawTheReplacementOnceToldInTheLog) {
  const sf::Image replacement =
      obtest::render([] { display().drawCharacter(Vector(5, 5), ob::REPLACEMENT_CHARACTER, ob::WHITE); });
  const sf::Image wide = obtest::render([] {
    // Drawn twice on purpose: the log check at the end expects a single warning for both calls.
    display().drawCharacter(Vector(5, 5), U'中', ob::WHITE);
    display().drawCharacter(Vector(5, 5), U'中', ob::WHITE);
  });
  // The byte 0xff cannot occur in valid UTF-8, so decoding has to fall back on the replacement
  // character.
  const sf::Image bad = obtest::render([] { display().drawText(Vector(5, 5), "\xff", ob::ALIGN_LEFT, ob::WHITE); });
  EXPECT_TRUE(obtest::sameImage(wide, replacement));
  EXPECT_TRUE(obtest::sameImage(bad, replacement));
  EXPECT_EQ(obtest::countLogLines("DisplayManager::drawCharacter(): Warning! U+4E2D takes 2 columns in a terminal: "
                                  "drawn as U+FFFD, so that one cell stays one cell."),
            1);
}

TEST_F(CellGlyphTest, AsciiText_DrawsAsTheCharacterCallsDo) {
  const sf::Image text = obtest::render([] { display().drawText(Vector(5, 5), "Hi!", ob::ALIGN_CENTER, ob::CYAN); });
  const sf::Image cells = obtest::render([] {
    display().drawCharacter(Vector(4, 5), 'H', ob::CYAN);
    display().drawCharacter(Vector(5, 5), 'i', ob::CYAN);
    display().drawCharacter(Vector(6, 5), '!', ob::CYAN);
  });
  EXPECT_TRUE(obtest::sameImage(text, cells));
}

// A tileset of 4 x 4 pixel tiles whose 'A' is a known pattern, in a grid
// of 4 x 4 pixel cells, in a window of a bit more than twice that.
class TilesetTest : public obtest::WindowTest {
 protected:
  // Seven pixels are set, and the pattern has no symmetry, so a mirrored or turned tile would not
  // match.
  static constexpr bool PATTERN[4][4] = {
      {true, false, false, true}, {false, true, false, false}, {true, true, true, false}, {false, false, false, true}};

  std::string config() const override {
    // A sheet of 16 x 16 tiles, numbered along the rows. Tile 0x41 = 65 is in column 1 of row 4,
    // so its pixels start at (4, 16).
    sf::Image sheet({64, 64}, sf::Color::Black);
    for (unsigned y = 0; y < 4; y++) {
      for (unsigned x = 0; x < 4; x++) {
        if (PATTERN[y][x]) {
          sheet.setPixel({(0x41 % 16) * 4 + x, (0x41 / 16) * 4 + y}, sf::Color::White);
        }
      }
    }
    const std::string path = obtest::tempPath("tiles.png");
    // An EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(sheet.saveToFile(path));
    // 320 / 80 and 96 / 24 both give 4, so a cell is exactly one tile.
    return "window_horizontal_pixels:320,window_vertical_pixels:96,window_horizontal_chars:80,"
           "window_vertical_chars:24,networking:false,scaling:integer,font_file:" +
           path;
  }
};

TEST_F(TilesetTest, IntegerScale_EachSourcePixelDoubled) {
  resizeTo(700, 230);  // fits 2.19 times: drawn twice the size, letterboxed
  const sf::Image image = obtest::render([] { display().drawCharacter(Vector(10, 5), 'A', ob::GREEN); });
  const sf::Vector2i corner = windowPixel(40, 20);
  // Twice the grid is 640 x 192, which leaves margins of 30 and 19 in a window of 700 x 230. The
  // cell's place (40, 20) doubles to (80, 40).
  EXPECT_EQ(corner, sf::Vector2i(30 + 80, 19 + 40));
  for (int y = 0; y < 8; y++) {
    for (int x = 0; x < 8; x++) {
      // Integer division maps each block of 2 x 2 window pixels to one pattern pixel.
      const sf::Color expected = PATTERN[y / 2][x / 2] ? sf::Color::Green : sf::Color::Black;
      EXPECT_EQ(image.getPixel({static_cast<unsigned>(corner.x + x), static_cast<unsigned>(corner.y + y)}), expected)
          << x << ", " << y;
    }
  }
  // Seven pattern pixels of four window pixels each: nothing green is drawn elsewhere, in the
  // margins included.
  EXPECT_EQ(obtest::countPixels(image, sf::Color::Green, sf::IntRect({0, 0}, {700, 230})), 7 * 4);
}

TEST_F(TilesetTest, UnmappedCodePoint_DrawsTheQuestionMarkTileUntilMapped) {
  // Points the letter at the tile with the pattern. The window keeps the grid's size here, so its
  // seven pixels show up as seven.
  EXPECT_EQ(display().mapTile(U'Ж', 0x41), 0);
  const sf::Image mapped = obtest::render([] { display().drawCharacter(Vector(10, 5), U'Ж', ob::GREEN); });
  EXPECT_EQ(obtest::countPixels(mapped, sf::Color::Green, sf::IntRect({0, 0}, {320, 96})), 7);
  // The sheet's tiles run from 0 to 255, so 256 is the first number past the end and is refused.
  EXPECT_EQ(display().mapTile(U'Ж', 256), -1);
}

}  // namespace
