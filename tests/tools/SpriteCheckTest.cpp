// The sprite checker as an artist runs it: files in, the engine's messages
// with file and line out, frames drawn, and the exit code says good or bad.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Engine.h"

namespace {

using CheckRun = obtest::CommandRun;

// The 2>&1 folds the error stream into run.output, so a test can compare messages and drawn frames
// as one text. The arguments go in unquoted, so several files are passed as one string with spaces
// between them.
CheckRun check(const std::string& arguments) {
  return obtest::runCommand(obtest::buildPath(ORBANE_SPRITE_CHECK) + " " + arguments + " 2>&1");
}

using obtest::fixture;

TEST(SpriteCheckTest, GoodRobustFile_FramesInOrderAndExitZero) {
  const CheckRun run = check("--color=never " + fixture("robust.txt"));
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string file = fixture("robust.txt");
  // The whole output is compared, so an extra line or a changed order fails too. With colour off
  // the transparent cell is drawn as the file has it: '#' stays in "d#f".
  EXPECT_EQ(run.output, file + ": 2 frame(s) of 3 x 2, Yellow, slowdown 4, transparency '#'\n"
                               "frame 1 of 2:\n|abc|\n|d#f|\n"
                               "frame 2 of 2:\n|ghi|\n|jkl|\n");
}

TEST(SpriteCheckTest, GoodSimpleFileInColour_RowsInTheSpriteColour) {
  const CheckRun run = check("--color=always " + fixture("simple.txt"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("2 frame(s) of 3 x 1, Green, slowdown 0, no transparency"),
            std::string::npos);
  // The escape sequence 1;32 switches to bold green and 0 resets it. Both bars stand outside the
  // pair, so the frame border keeps the terminal's own colour and no colour runs on into the next
  // line.
  EXPECT_NE(run.output.find("|\x1b[1;32mabc\x1b[0m|\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("|\x1b[1;32mdef\x1b[0m|\n"), std::string::npos) << run.output;
}

TEST(SpriteCheckTest, TransparentCellsInColour_ShowAsBlanks) {
  const CheckRun run = check("--color=always " + fixture("robust.txt"));
  // This is the row "d#f" of the same fixture that the uncoloured test sees with its '#'. In
  // colour the transparent cell becomes a space, and 1;33 is bold yellow.
  EXPECT_NE(run.output.find("|\x1b[1;33md f\x1b[0m|\n"), std::string::npos) << run.output;
}

// The name serves twice, as the temporary file's name and as the suffix of the test's name. It
// must therefore be unique in the table and hold just letters, digits or underscores, which
// GoogleTest demands of parameter names.
struct BrokenFile {
  const char* name;
  std::string text;
  std::vector<std::string> lines;  // after "FILE:", in order
};

class BrokenSpriteTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenSpriteTest, EveryProblemWithFileAndLine_ExitOne) {
  const BrokenFile& broken = GetParam();
  const std::string file = obtest::tempPath(std::string(broken.name) + ".txt");
  obtest::writeFile(file, broken.text);
  // A file that fails to load has no frames in its expected output, so the colour option makes no
  // difference to the comparison and is left out.
  const CheckRun run = check(file);
  EXPECT_EQ(run.status, 1) << run.output;
  std::string expected;
  for (const std::string& line : broken.lines) {
    expected += file + ":" + line + "\n";
  }
  expected += file + ": not loaded\n";
  EXPECT_EQ(run.output, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSpriteTest,
    ::testing::Values(
        BrokenFile{"SimpleBadHeight", "1\n3\nx\n0\nred\nabc\n",
                   {"3: RM::loadSimpleSprite(): Error line 3! Height is 'x'."}},
        BrokenFile{"SimpleShortRow", "2\n3\n1\n0\nred\nabc\nab\n",
                   {"7: RM::loadSimpleSprite(): Error line 7!", "7: \tLine  7: 'ab'",
                    "7: \tWidth is 2, expected 3."}},
        BrokenFile{"SimpleUnknownColour", "1\n3\n1\n0\npink\nabc\n",
                   {"5: RM::loadSimpleSprite(): Error line 5! Unrecognized color 'pink'.",
                    "5:   Valid colors are: black, red, green, yellow,",
                    "5:                     blue, magenta, cyan or white."}},
        BrokenFile{"RobustMissingWidth",
                   "<HEADER>\nframes 1\nheight 1\n</HEADER>\n<BODY>\nabc\nend\n</BODY>\n"
                   "<FOOTER>\nversion 1\n</FOOTER>\n",
                   {"4: RM::loadRobustSprite(): Error! Missing 'width' in header."}},
        BrokenFile{"RobustRowTooLong",
                   "<HEADER>\nframes 1\nwidth 3\nheight 1\n</HEADER>\n<BODY>\nabcd\nend\n"
                   "</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n",
                   {"7: \tError! Line 7: Line length is 4 (frame width is 3).",
                    "7: \tLine 7: 'abcd'",
                    "9: RM::loadRobustSprite(): Error! No frame data to add."}},
        BrokenFile{"RobustNoVersion",
                   "<HEADER>\nframes 1\nwidth 3\nheight 1\n</HEADER>\n<BODY>\nabc\nend\n"
                   "</BODY>\n<FOOTER>\nauthor me\n</FOOTER>\n",
                   {"12: RM::loadRobustSprite(): Error! Missing 'version' in FOOTER (line 12)."}},
        BrokenFile{"RobustMissingEnd",
                   "<HEADER>\nframes 1\nwidth 3\nheight 1\n</HEADER>\n<BODY>\nabc\n"
                   "</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n",
                   {"8: \tError! Line 8: Missing 'end' after the frame's last row.",
                    "8: RM::loadRobustSprite(): Error! No frame data to add."}},
        BrokenFile{"UnknownFormat", "hello\n",
                   {"0: RM::loadSprite(): Error! Unknown sprite file format.",
                    "0: RM::loadSprite(): First line is 'hello'."}}),
    [](const ::testing::TestParamInfo<BrokenFile>& param) { return param.param.name; });

TEST(SpriteCheckTest, WarningsOfAGoodFile_ReportedButExitZero) {
  const std::string file = obtest::tempPath("twice.txt");
  obtest::writeFile(file,
                    "<HEADER>\nframes 1\nwidth 3\nwidth 3\nheight 1\n</HEADER>\n<BODY>\nabc\nend\n"
                    "</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n");
  const CheckRun run = check("--color=never " + file);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.rfind(file + ":6: matchLineInt(): Warning! 'width 3' matches multiple lines.\n", 0),
            0u)
      << run.output;
}

TEST(SpriteCheckTest, SeveralFiles_OneBadMakesTheRunBad) {
  // The good file comes first and the unreadable one last; the exit code has to reflect the bad
  // one although the other loads.
  const CheckRun run = check("--color=never " + fixture("simple.txt") + " /no/such/sprite.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("/no/such/sprite.txt:0: RM::loadSprite(): Error! Cannot open file "
                            "'/no/such/sprite.txt'."),
            std::string::npos)
      << run.output;
  // The good file's frame is still drawn, so one failure does not suppress the output of the rest.
  EXPECT_NE(run.output.find("|abc|"), std::string::npos);
}

TEST(SpriteCheckTest, NoFiles_UsageAndExitTwo) {
  const CheckRun run = check("");
  // Status 2 keeps a wrong call apart from status 1, which means that a sprite file was bad.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("usage:"), std::string::npos);
}

}  // namespace
