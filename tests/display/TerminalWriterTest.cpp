// The bytes a frame costs in a terminal: only what changed, in synchronized
// output, the shortest moves, and a colour only where it changes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/TerminalWriter.h"

namespace {

using ob::ColourDepth;
using ob::Rgb;
using ob::TerminalCell;
using ob::TerminalWriter;

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb RED{255, 0, 0};
constexpr Rgb GREEN{0, 255, 0};
constexpr Rgb BLUE{0, 0, 255};
constexpr Rgb WHITE{255, 255, 255};

// Terminals that know this mode hold back what comes between the two sequences and show it at
// once, so no half-drawn frame appears.
const std::string BEGIN = "\x1b[?2026h";
const std::string END = "\x1b[?2026l";

class TerminalWriterTest : public ::testing::Test {
 protected:
  static constexpr int COLUMNS = 20;
  static constexpr int ROWS = 5;
  TerminalWriterTest() : cells(COLUMNS * ROWS, TerminalCell{U' ', WHITE, BLACK}) {
    // Shifts the grid 10 columns right and 3 rows down. Cursor addresses name the row first and
    // count from 1, so cell (x, y) is addressed as row y + 4, column x + 11.
    writer.place(10, 3);
    // Using up the first frame here lets the tests below see only the bytes for their own changes.
    // It also leaves black as the current background, while no ink has been chosen yet.
    EXPECT_FALSE(writer.frame(cells).empty());  // the first frame clears the screen
  }
  // Cells are stored row by row. Nothing checks the range, so x must stay below COLUMNS and y
  // below ROWS.
  TerminalCell& at(int x, int y) { return cells[static_cast<std::size_t>(y * COLUMNS + x)]; }

  TerminalWriter writer{COLUMNS, ROWS, BLACK, ColourDepth::EIGHT, true};
  std::vector<TerminalCell> cells;
};

TEST_F(TerminalWriterTest, FirstFrame_ClearsInTheBackgroundInsideSynchronizedOutput) {
  TerminalWriter fresh(COLUMNS, ROWS, BLUE, ColourDepth::EIGHT, true);
  const std::string bytes = fresh.frame(cells);
  // Searching backwards from position 0 tests for a prefix. The background is set before the clear
  // because terminals erase with the current background colour.
  EXPECT_EQ(bytes.rfind(BEGIN + "\x1b[0;104m\x1b[2J", 0), 0u) << bytes;
  EXPECT_EQ(bytes.substr(bytes.size() - END.size()), END);
}

TEST_F(TerminalWriterTest, NothingChanged_NoBytesAtAll) { EXPECT_EQ(writer.frame(cells), ""); }

TEST_F(TerminalWriterTest, OneCell_MovedToColouredAndWritten) {
  at(4, 2) = TerminalCell{U'@', RED, BLACK};
  // Cell (4, 2) becomes row 6, column 15. Only the ink is sent, since black is already the
  // background.
  EXPECT_EQ(writer.frame(cells), BEGIN + "\x1b[6;15H\x1b[91m@" + END);
  // Back to blank: its ink no longer matters.
  at(4, 2) = TerminalCell{U' ', WHITE, BLACK};
  // A space shows no ink, so white is not sent although red is still the current colour.
  EXPECT_EQ(writer.frame(cells), BEGIN + "\x1b[6;15H " + END);
}

// A run of one colour is one colour change, and the colour is remembered
// into the next frame.
TEST_F(TerminalWriterTest, RunOfOneColour_OneColourChange) {
  for (int x = 0; x < 10; x++) {
    at(x, 1) = TerminalCell{U'=', BLUE, BLACK};
  }
  EXPECT_EQ(writer.frame(cells), BEGIN + "\x1b[5;11H\x1b[94m==========" + END);
  at(15, 4) = TerminalCell{U'~', BLUE, BLACK};
  // Blue is still current from the frame before, so only the move to row 8, column 26 and the
  // character are needed.
  EXPECT_EQ(writer.frame(cells), BEGIN + "\x1b[8;26H~" + END);
}

// Along a row: forward by a count, or across one or two unchanged cells by
// writing them again, whichever is shorter.
TEST_F(TerminalWriterTest, SameRow_ShortestMoves) {
  at(0, 0) = TerminalCell{U'a', WHITE, BLACK};
  at(2, 0) = TerminalCell{U'b', WHITE, BLACK};
  at(9, 0) = TerminalCell{U'c', WHITE, BLACK};
  // Rewriting the one blank between a and b costs one byte, less than any move sequence. From
  // column 3 to 9 the move takes four bytes where six blanks would be needed.
  EXPECT_EQ(writer.frame(cells), BEGIN + "\x1b[4;11H\x1b[97ma b\x1b[6Cc" + END);
}

TEST_F(TerminalWriterTest, BackgroundOnly_ChangesTheBackgroundAlone) {
  at(3, 3) = TerminalCell{U' ', WHITE, GREEN};
  EXPECT_EQ(writer.frame(cells), BEGIN + "\x1b[7;14H\x1b[102m " + END);
}

TEST_F(TerminalWriterTest, Forget_DrawsEverythingAgain) {
  at(1, 1) = TerminalCell{U'x', GREEN, BLACK};
  EXPECT_FALSE(writer.frame(cells).empty());
  writer.forget();
  const std::string again = writer.frame(cells);
  // The cells equal those of the previous frame, which would normally yield no bytes. After
  // forgetting, the screen is cleared and the unchanged x is written again.
  EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(again.find("x"), std::string::npos);
}

struct Colouring {
  const char* name;
  ColourDepth depth;
  Rgb colour;
  bool background;
  const char* code;
};

TEST(TerminalColourTest, EachDepth_NamedColoursAsBrightAsInAWindow) {
  // The codes are bare parameters without the escape around them. With eight colours the bright
  // range is used, except for black ink: 90 would be grey, so it is 30. In the palette, red is 16
  // + 36 * 5 = 196 in the colour cube, and grey 128 is step 12 of the grey ramp, 232 + 12 = 244.
  const Colouring cases[] = {
      {"red ink", ColourDepth::EIGHT, RED, false, "91"},
      {"black ink", ColourDepth::EIGHT, BLACK, false, "30"},
      {"blue paper", ColourDepth::EIGHT, BLUE, true, "104"},
      {"white paper", ColourDepth::EIGHT, WHITE, true, "107"},
      {"near red", ColourDepth::EIGHT, Rgb{200, 30, 20}, false, "91"},
      {"palette red", ColourDepth::PALETTE, RED, false, "38;5;196"},
      {"palette blue paper", ColourDepth::PALETTE, BLUE, true, "48;5;21"},
      {"palette grey", ColourDepth::PALETTE, Rgb{128, 128, 128}, false, "38;5;244"},
      {"24-bit", ColourDepth::TRUE_COLOR, Rgb{12, 34, 56}, false, "38;2;12;34;56"},
      {"24-bit blue", ColourDepth::TRUE_COLOR, BLUE, true, "48;2;0;0;255"},
  };
  for (const Colouring& c : cases) {
    EXPECT_EQ(TerminalWriter::colourCode(c.colour, c.background, c.depth), c.code) << c.name;
  }
}

TEST(TerminalCharacterTest, WithoutUtf8_AsciiStandIns) {
  std::vector<TerminalCell> cells(4, TerminalCell{U' ', WHITE, BLACK});
  cells[0].code = U'╔';
  cells[1].code = U'═';
  cells[2].code = U'█';
  cells[3].code = U'ë';
  TerminalWriter ascii(4, 1, BLACK, ColourDepth::EIGHT, false);
  EXPECT_NE(ascii.frame(cells).find("+-#?"), std::string::npos);
  TerminalWriter utf8(4, 1, BLACK, ColourDepth::EIGHT, true);
  EXPECT_NE(utf8.frame(cells).find("╔═█ë"), std::string::npos);
}

}  // namespace
