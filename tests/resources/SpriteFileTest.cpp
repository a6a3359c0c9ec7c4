/*
 * Checks that sprite files in the tagged and the plain line-by-line format load with the right
 * values, or are refused with the right log lines. A table pairs a file's text with its expected
 * outcome; one parameterised test writes that text to a temporary file, loads it under the label
 * "test", then compares the return value, the log and the stored sprite. A second group loads
 * ready-made fixture files and calls the readers after the manager has shut down. The engine must
 * be started before a load and stopped after it, which the shared base class does around each
 * test.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LogManager.h"
#include "core/Utf8.h"
#include "display/Sprite.h"
#include "resources/ResourceManager.h"
#include "support/Engine.h"

namespace {

using obtest::fixture;
using obtest::resources;

// A robust file of 1 x 1 frames around the given header and body lines.
std::string robust(const std::string& header, const std::string& body,
                   const std::string& footer = "version 1\n") {
  return "<HEADER>\n" + header + "</HEADER>\n<BODY>\n" + body + "</BODY>\n<FOOTER>\n" + footer +
         "</FOOTER>\n";
}

// One row of the table: a file's bytes and what loading them must give.
struct SpriteCase {
  // Becomes the last part of the test's full name, so it must be unique in the table and hold only
  // letters, digits and underscores, as gtest demands.
  const char* name;
  // Written to disk byte for byte, so NUL bytes and broken UTF-8 reach the loader unchanged. Text
  // with a NUL inside needs the constructor that takes a length, as BinaryJunk does with its 13
  // bytes.
  std::string content;
  // Decides three expectations at once: the return value (0 or -1), whether the label can be found
  // afterwards, and whether the "NOT loaded" line must be in the log.
  bool loads;
  // Each entry must equal a whole log line after its prefix, leading tabs and blanks included.
  // Other lines may be logged too, and an empty list checks nothing here.
  std::vector<std::string> messages;
  // Called only for a case that loads; left empty, the sprite's values are not looked at.
  std::function<void(const ob::Sprite&)> check = nullptr;
};

const std::string ONE_BY_ONE = "frames 1\nwidth 1\nheight 1\n";

const std::vector<SpriteCase> CASES = {
    // Robust format.
    {"RobustFramesTwice_LastWins",
     robust("frames 3\nframes 4\nwidth 1\nheight 1\n", "a\nend\nb\nend\nc\nend\nd\nend\n"), true,
     {"matchLineInt(): Warning! 'frames 4' matches multiple lines."},
     [](const ob::Sprite& s) { EXPECT_EQ(s.getFrameCount(), 4); }},
    {"RobustTransparencyQuotedBlank", robust(ONE_BY_ONE + "transparency \" \"\n", "a\nend\n"), true,
     {"RM::loadRobustSprite(): transparency is 'space'"},
     [](const ob::Sprite& s) { EXPECT_EQ(s.getTransparency(), ' '); }},
    {"RobustTransparencyQuotedDot", robust(ONE_BY_ONE + "transparency \".\"\n", "a\nend\n"), true, {},
     [](const ob::Sprite& s) { EXPECT_EQ(s.getTransparency(), '.'); }},
    {"RobustNegativeSlowdown", robust(ONE_BY_ONE + "slowdown -2\n", "a\nend\n"), false,
     {"RM::loadRobustSprite(): Error! Slowdown is -2: it counts steps, 0 or more.",
      "\tLine 5: 'slowdown -2'"}},
    {"RobustEmptyFooter", robust(ONE_BY_ONE, "a\nend\n", ""), false,
     {"RM::loadRobustSprite(): Error! Missing 'version' in FOOTER (line 11)."}},
    {"RobustEmptyHeader", robust("", "a\nend\n"), false,
     {"RM::loadRobustSprite(): Error! Missing 'frames' in header."}},
    {"RobustLastEndMissing", robust(ONE_BY_ONE, "a\n"), false,
     {"\tError! Line 8: Missing 'end' after the frame's last row.",
      "RM::loadRobustSprite(): Error! No frame data to add."}},
    // Rows are UTF-8, as wide as their code points.
    {"RobustMultiByteRow_OneCellPerCodePoint", robust("frames 1\nwidth 2\nheight 1\n", "\xc3\xa9\nend\n"), false,
     {"\tError! Line 7: Line length is 1 (frame width is 2)."}},
    {"RobustBoxAndAccents_LoadWithTheirBackground",
     robust("frames 1\nwidth 3\nheight 2\nbackground blue\n", "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\nZo\xc3\xab\nend\n"), true,
     {"\t  Background: Blue"},
     [](const ob::Sprite& s) {
       // Rows are stored back to back with no separator: two rows of 3 cells give 6 code points,
       // although the first row takes 9 bytes in the file and the second 4.
       EXPECT_EQ(s.getFrame(0).getCodes(), U"\u2554\u2550\u2557Zo\u00eb");
       EXPECT_EQ(s.getBackground(), ob::BLUE);
     }},
    {"RobustUnknownBackground", robust(ONE_BY_ONE + "background teal\n", "a\nend\n"), false,
     {"RM::loadRobustSprite(): Error! Unrecognized background color 'teal'.", "\tLine 5: 'background teal'"}},
    {"RobustTransparencyPlainBlank", robust(ONE_BY_ONE + "transparency  \n", "a\nend\n"), true, {},
     [](const ob::Sprite& s) { EXPECT_EQ(s.getTransparency(), ' '); }},
    {"RobustNoTransparencyNorSlowdown", robust(ONE_BY_ONE + "color red\n", "a\nend\n"), true,
     {"RM::loadRobustSprite(): Note! No 'transparency' in header.",
      "RM::loadRobustSprite(): Note! No 'slowdown' in header."},
     [](const ob::Sprite& s) {
       // A header without these two lines still loads: both values are 0 and the log gets a note
       // for each.
       EXPECT_EQ(s.getTransparency(), 0);
       EXPECT_EQ(s.getSlowdown(), 0);
       EXPECT_EQ(s.getColor(), ob::RED);
     }},
    {"RobustNoColour_WhiteWithWarning", robust(ONE_BY_ONE, "a\nend\n"), true,
     {"RM::loadRobustSprite(): Warning! No 'color' in header."},
     [](const ob::Sprite& s) { EXPECT_EQ(s.getColor(), ob::WHITE); }},
    {"RobustDefaultColour", robust(ONE_BY_ONE + "color default\n", "a\nend\n"), true, {},
     [](const ob::Sprite& s) { EXPECT_EQ(s.getColor(), ob::WHITE); }},
    {"RobustCapitalisedColour", robust(ONE_BY_ONE + "color Yellow\n", "a\nend\n"), false,
     {"RM::loadRobustSprite(): Error! Unrecognized color 'Yellow'.", "\tLine 5: 'color Yellow'",
      "  Valid colors are: black, red, green, yellow,",
      "                    blue, magenta, cyan and white."}},
    {"RobustUnusedHeaderLines", robust(ONE_BY_ONE + "author me\n", "a\nend\n"), true,
     {"RM::loadRobustSprite(): Warning! Unused HEADER lines:", "\t'author me'"}},
    {"RobustMissingWidth", robust("frames 1\nheight 1\n", "a\nend\n"), false,
     {"RM::loadRobustSprite(): Error! Missing 'width' in header."}},
    {"RobustRowTooLong", robust("frames 1\nwidth 3\nheight 1\n", "abcd\nend\n"), false,
     {"\tError! Line 7: Line length is 4 (frame width is 3).", "\tLine 7: 'abcd'",
      "RM::loadRobustSprite(): Error! No frame data to add."}},
    {"RobustOneFrameTooMany", robust(ONE_BY_ONE, "a\nend\nb\nend\n"), false,
     {"RM::loadRobustSprite(): Error! Extra BODY:", "\tLine 11: b", "\tLine 12: end"}},
    {"RobustMissingEnd", robust(ONE_BY_ONE, "a\nb\n"), false,
     {"\tError! Line 8: Expected 'end'.", "\tLine 8: 'b'"}},
    {"RobustBlankLineInSection", robust(ONE_BY_ONE, "a\n\nend\n"), false,
     {"readData(): Error! Stop at line 7, never encountered '</BODY>'."}},
    {"RobustFooterWithoutVersion", robust(ONE_BY_ONE, "a\nend\n", "author me\n"), false,
     {"RM::loadRobustSprite(): Error! Missing 'version' in FOOTER (line 12)."}},
    {"RobustFooterExtraLines", robust(ONE_BY_ONE, "a\nend\n", "version 2\nauthor me\n"), true,
     {"RM::loadRobustSprite(): Warning! Unused FOOTER lines:", "\t'author me'"}},
    {"RobustZeroFrames", robust("frames 0\nwidth 1\nheight 1\n", "a\nend\n"), false,
     {"RM::loadRobustSprite(): Error! Extra BODY:"}},
    {"RobustZeroHeight", robust("frames 1\nwidth 1\nheight 0\n", "end\n"), false,
     {"RM::loadRobustSprite(): Error! No frame data to add."}},
    {"RobustTwoBillionFrames", robust("frames 2000000000\nwidth 1\nheight 1\n", "a\nend\n"), false,
     {"\tError! Line 9: No more frame data before 'end'.",
      "RM::loadRobustSprite(): Error! No frame data to add."}},
    {"RobustNegativeWidth", robust("frames 1\nwidth -5\nheight 1\n", "a\nend\n"), false,
     {"\tError! Line 7: Line length is 1 (frame width is -5)."}},
    {"RobustNegativeFrames", robust("frames -3\nwidth 1\nheight 1\n", "a\nend\n"), false,
     {"Sprite::Sprite(): Error! Unable to allocate -3 frames.",
      "RM::loadRobustSprite(): Error! Extra BODY:"}},
    {"RobustHugeHeight", robust("frames 1\nwidth 1\nheight 2147483647\n", "a\nend\n"), false,
     {"\tError! Line 8: Line length is 3 (frame width is 1)."}},
    {"RobustTruncatedInHeader", "<HEADER>\nframes 1\nwidth 1\n", false,
     {"readData(): Error! Stop at line 3, never encountered '</HEADER>'."}},
    {"RobustEndsMidLine", "<HEADER>\nframes 1", false,
     {"getLine(): Error! Unexpected end of file.",
      "readData(): Error! Stop at line 1, never encountered '</HEADER>'."}},
    {"RobustWrongSectionOrder", "<HEADER>\nframes 1\nwidth 1\nheight 1\n</HEADER>\n<FOOTER>\n", false,
     {"readData(): Error line 6! Expected '<BODY>', have '<FOOTER>'."}},
    {"RobustGiganticRow", robust("frames 1\nwidth 1\nheight 1\n", std::string(1 << 20, 'x') + "\nend\n"),
     false, {"\tError! Line 7: Line length is 1048576 (frame width is 1)."}},
    // Simple format.
    {"SimpleTwoFrames", "2\n3\n1\n0\ngreen\nabc\ndef\n", true, {},
     [](const ob::Sprite& s) {
       // The first five lines are read in a fixed order: frames 2, width 3, height 1, slowdown 0,
       // colour green. The rows follow with no 'end' between frames, so "abc" is frame 0 and "def"
       // is frame 1.
       EXPECT_EQ(s.getFrameCount(), 2);
       EXPECT_EQ(s.getWidth(), 3);
       EXPECT_EQ(s.getHeight(), 1);
       EXPECT_EQ(s.getSlowdown(), 0);
       EXPECT_EQ(s.getColor(), ob::GREEN);
       // This format has no line for transparency, so the value is 0, as for a tagged file that
       // leaves it out.
       EXPECT_EQ(s.getTransparency(), 0);
       EXPECT_EQ(s.getFrame(1).getGlyphs(), "def");
     }},
    {"SimpleExtraEmptyLine", "1\n3\n1\n0\ngreen\nabc\n\n", false,
     {"RM::loadSimpleSprite(): Error line 7!", "\tExtra file data: ''"}},
    {"SimpleExtraText", "1\n3\n1\n0\ngreen\nabc\nxyz\n", false,
     {"RM::loadSimpleSprite(): Error line 7!", "\tExtra file data: 'xyz'"}},
    {"SimpleDefaultColour", "1\n3\n1\n0\ndefault\nabc\n", false,
     {"RM::loadSimpleSprite(): Error line 5! Unrecognized color 'default'.",
      "                    blue, magenta, cyan or white."}},
    {"SimpleMissingHeight", "1\n3\n", false,
     {"RM::loadSimpleSprite(): Error! Unexpected end of file.", "\tMissing height (an integer)."}},
    {"SimpleNegativeWidth", "1\n-5\n1\n0\nred\n", false,
     {"RM::loadSimpleSprite(): Error line 2! Width is '-5'."}},
    {"SimpleNegativeSlowdown", "1\n1\n1\n-2\nred\n", false,
     {"RM::loadSimpleSprite(): Error line 4! Slowdown is '-2'."}},
    {"SimpleMultiByteRow_OneCellPerCodePoint", "1\n2\n1\n0\nred\n\xc3\xa9\n", false,
     {"RM::loadSimpleSprite(): Error line 6!", "\tWidth is 1, expected 2."}},
    // A byte that is not UTF-8 is a cell of its own, as files of old had it.
    {"SimpleLatin1Byte_OneCell", "1\n3\n1\n0\nred\na\xe9z\n", true, {},
     [](const ob::Sprite& s) {
       // The byte 0xe9 would open a three-byte sequence, but 'z' cannot continue one. It becomes
       // one replacement cell and 'z' keeps its own, which makes the row 3 wide as declared. The
       // outer parentheses keep the macro from splitting its arguments at the commas in the
       // braces.
       EXPECT_EQ(s.getFrame(0).getCodes(), (std::u32string{U'a', ob::REPLACEMENT_CHARACTER, U'z'}));
       // No background is told apart from every colour, black included, by an empty optional.
       EXPECT_EQ(s.getBackground(), std::nullopt);
     }},
    {"SimpleShortRow", "1\n3\n1\n0\nred\nab\n", false,
     {"RM::loadSimpleSprite(): Error line 6!", "\tLine  6: 'ab'", "\tWidth is 2, expected 3."}},
    {"SimpleTwoBillionFrames", "2000000000\n1\n1\n0\nred\na\n", false,
     {"RM::loadSimpleSprite(): Error! Unexpected end of file.",
      "\tReading frame 2 of 2000000000, row 1 of 1."}},
    // Neither.
    {"FirstLineZero", "0\n1\n", false,
     {"RM::loadSprite(): Error! Unknown sprite file format.", "RM::loadSprite(): First line is '0'."}},
    {"FirstLineAWord", "fish\n", false, {"RM::loadSprite(): First line is 'fish'."}},
    {"BinaryJunk", std::string("\x7f\x45\x4c\x46\x02\x01\x00\x00\xff\xfe\n\x00\x01", 13), false,
     {"RM::loadSprite(): Error! Unknown sprite file format."}},
    {"EmptyFile", "", false, {"RM::loadSprite(): First line is ''."}},
};

// EngineTest already derives from gtest's Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SpriteFileTest : public obtest::EngineTest, public ::testing::WithParamInterface<SpriteCase> {
 protected:
  void SetUp() override {
    // The base starts the engine, and with it the log that the cases read.
    obtest::EngineTest::SetUp();
    // Set before the test body loads anything, because the table expects notes and details as well
    // as errors.
    ob::LogManager::getInstance().setLogLevel(5);
  }
};

TEST_P(SpriteFileTest, LoadsOrRefusesWithItsMessages) {
  const SpriteCase& c = GetParam();
  const std::string path = obtest::tempPath("sprite.txt");
  // The same path serves every case; opening it for writing drops what an earlier case left there.
  obtest::writeFile(path, c.content);

  EXPECT_EQ(resources().loadSprite(path, "test"), c.loads ? 0 : -1);
  for (const std::string& message : c.messages) {
    // The whole log is printed on a miss, so a message whose wording has changed can be found
    // beside the expected one.
    EXPECT_TRUE(obtest::logHasLine(message)) << "missing: " << message << "\n" << obtest::logText();
  }
  const ob::Sprite* p_sprite = resources().getSprite("test");
  // A refused file must leave no sprite behind under its label, not even a partly filled one.
  EXPECT_EQ(p_sprite != nullptr, c.loads);
  if (!c.loads) {
    // Expected of every refusal, whichever format or step failed, so the table does not repeat it.
    EXPECT_TRUE(obtest::logHasLine("RM::loadSprite(): Sprite 'test' NOT loaded."));
  } else if (c.check) {
    c.check(*p_sprite);
  }
}

// The full names read like Files/SpriteFileTest.LoadsOrRefusesWithItsMessages/EmptyFile, which is
// the form a filter has to match.
INSTANTIATE_TEST_SUITE_P(Files, SpriteFileTest, ::testing::ValuesIn(CASES),
                         [](const auto& param) { return std::string(param.param.name); });

class SpriteFixtureTest : public obtest::EngineTest {};

TEST_F(SpriteFixtureTest, RobustFile_LoadsEveryField) {
  // Both files go into the same running manager under their own names as labels, and must give
  // identical values whichever line end they use.
  for (const char* file : {"robust.txt", "robust-crlf.txt"}) {
    ASSERT_EQ(resources().loadSprite(fixture(file), file), 0) << file;
    const ob::Sprite* p_sprite = resources().getSprite(file);
    ASSERT_NE(p_sprite, nullptr);
    EXPECT_EQ(p_sprite->getLabel(), file);
    EXPECT_EQ(p_sprite->getFrameCount(), 2);
    EXPECT_EQ(p_sprite->getWidth(), 3);
    EXPECT_EQ(p_sprite->getHeight(), 2);
    EXPECT_EQ(p_sprite->getColor(), ob::YELLOW);
    EXPECT_EQ(p_sprite->getTransparency(), '#');
    EXPECT_EQ(p_sprite->getSlowdown(), 4);
    // Two rows of 3 make 6 glyphs. The '#' stays in the frame's data although it is the
    // transparent character, so loading does not blank it out.
    EXPECT_EQ(p_sprite->getFrame(0).getGlyphs(), "abcd#f");
    EXPECT_EQ(p_sprite->getFrame(1).getGlyphs(), "ghijkl");
  }
}

TEST_F(SpriteFixtureTest, SimpleFiles_LoadWithAnyLineEnd) {
  for (const char* file : {"simple.txt", "simple-no-final-newline.txt", "simple-crlf.txt"}) {
    ASSERT_EQ(resources().loadSprite(fixture(file), file), 0) << file;
    const ob::Sprite* p_sprite = resources().getSprite(file);
    ASSERT_NE(p_sprite, nullptr);
    // An exact match also shows that no carriage return has been kept as part of a row.
    EXPECT_EQ(p_sprite->getFrame(0).getGlyphs(), "abc") << file;
    EXPECT_EQ(p_sprite->getFrame(1).getGlyphs(), "def") << file;
  }
}

TEST_F(SpriteFixtureTest, Readers_RefuseWhileTheManagerIsStopped) {
  // Stops this manager alone; the base class still shuts the whole engine down after the test.
  resources().shutDown();
  // A valid one-frame file, so its content gives no ground for refusal.
  std::istringstream stream("1\n1\n1\n0\nred\na\n");
  EXPECT_EQ(resources().loadSimpleSprite(stream), nullptr);
  EXPECT_EQ(resources().loadSprite(fixture("simple.txt"), "x"), -1);
  // One line for each of the two calls; a reader that went on and reported again would raise the
  // count to 3.
  EXPECT_EQ(obtest::countLogLines("ResourceManager not started!"), 2);
}

}  // namespace
