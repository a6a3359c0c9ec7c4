/*
 * Loads settings into the one Config object from files, from text and from environment variables,
 * then checks what its getters return. Most file tests write a temporary file, name it in
 * ORBANE_CONFIG and call loadConfig; others pass the text straight in. Mistakes are followed to
 * where they are told: the standard error stream while no log is open, the log while the engine
 * runs, or the list from getProblems. Config and the environment are shared by the whole process,
 * so tests set or clear the variables they depend on before loading.
 */
#include <climits>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/GameManager.h"
#include "display/Color.h"
#include "core/LogManager.h"
#include "support/Engine.h"

namespace {

// One row of the table: the file's text, the settings it must give and the complaint it must
// cause. The check is a function because each row looks at different getters.
struct ConfigCase {
  const char* name;
  const char* file;
  // Called after the load with the shared Config object, so it sees the finished settings.
  std::function<void(const ob::Config&)> check;
  const char* message;  // expected on the standard error stream, or ""
};

// Each row pins one rule of the parser, and refused or unread values are checked against the
// default. Lines are joined before entries are split at commas, which explains several results: "
// # note" does not start with the hash, so it runs into the next line, frame_time is no longer a
// key of its own, and the frame time stays 33.
const std::vector<ConfigCase> CASES = {
    {"CommaJoinsLines", "frame_time:50,\nwindow_title:My Game\n",
     [](const ob::Config& c) {
       EXPECT_EQ(c.getFrameTime(), 50);
       // Spaces are dropped inside a value too, so a title cannot hold any.
       EXPECT_EQ(c.getWindowTitle(), "MyGame");
     },
     ""},
    {"MissingCommaMergesEntries", "frame_time:50\nwindow_title:My Game\n",
     [](const ob::Config& c) {
       // The joined text is "frame_time:50window_title:My Game". The value ends at the second
       // colon, giving "50window_title", and the number is read up to its first letter.
       EXPECT_EQ(c.getFrameTime(), 50);
       // The title's key was swallowed by the entry before it, so the default title stands.
       EXPECT_EQ(c.getWindowTitle(), "Orbane");
     },
     ""},
    {"FirstMatchWins", "frame_time:50,frame_time:70",
     [](const ob::Config& c) { EXPECT_EQ(c.getFrameTime(), 50); }, ""},
    {"BoolOnlyForTrue", "headless:yes,show_mouse:true,networking:True",
     [](const ob::Config& c) {
       // Any word but the exact "true" reads as false, without a complaint.
       EXPECT_FALSE(c.getHeadless());
       EXPECT_TRUE(c.getShowMouse());
       // Networking is on by default, so this shows that a wrongly capitalised "True" switches it
       // off rather than leaving the default.
       EXPECT_FALSE(c.getNetworking());
     },
     ""},
    {"StyleZeroRefused", "window_style:0",
     [](const ob::Config& c) { EXPECT_EQ(c.getWindowStyle(), 5); },
     "loadConfig(): Unsupported window style '0'"},
    {"StyleNone", "window_style:none", [](const ob::Config& c) { EXPECT_EQ(c.getWindowStyle(), 0); },
     ""},
    {"ColourNamesAreCaseSensitive", "window_background_color:Yellow",
     [](const ob::Config& c) { EXPECT_EQ(c.getWindowBackgroundColor(), ob::BLACK); },
     "loadConfig(): Unsupported window color 'Yellow'"},
    {"StatsCorner", "stats_corner:bottom-right",
     [](const ob::Config& c) { EXPECT_EQ(c.getStatsCorner(), ob::STATS_BOTTOM_RIGHT); }, ""},
    {"StatsCornerNotACorner", "stats_corner:middle",
     [](const ob::Config& c) { EXPECT_EQ(c.getStatsCorner(), ob::STATS_TOP_LEFT); },
     "loadConfig(): Unsupported stats_corner 'middle': top-left, top-right, bottom-left or bottom-right."},
    {"ColourName", "window_background_color:yellow",
     [](const ob::Config& c) { EXPECT_EQ(c.getWindowBackgroundColor(), ob::YELLOW); }, ""},
    {"StateFullscreen", "window_state:fullscreen",
     [](const ob::Config& c) { EXPECT_EQ(c.getWindowState(), 1); }, ""},
    {"StateUnknownRefused", "window_state:maximized",
     [](const ob::Config& c) { EXPECT_EQ(c.getWindowState(), 0); },
     "loadConfig(): Unsupported window state 'maximized'"},
    {"CommentOnlyAtLineStart", "# frame_time:10,\nframe_time:60",
     [](const ob::Config& c) { EXPECT_EQ(c.getFrameTime(), 60); }, ""},
    {"IndentedHashIsNotAComment", " # note\nframe_time:60",
     [](const ob::Config& c) { EXPECT_EQ(c.getFrameTime(), 33); }, ""},
    {"SecondColonEndsTheValue", "window_title:a:b",
     [](const ob::Config& c) { EXPECT_EQ(c.getWindowTitle(), "a"); }, ""},
    {"LettersGiveZero", "frame_time:abc", [](const ob::Config& c) { EXPECT_EQ(c.getFrameTime(), 0); },
     ""},
    {"IntegerStopsAtLetters", "grid_width:12abc,grid_height:-3",
     [](const ob::Config& c) {
       // The digits before the first letter count: "12abc" gives 12. A value with no leading
       // digits, as in the row above, gives 0 and not the default.
       EXPECT_EQ(c.getGridWidth(), 12);
       // The sign is kept and no range is applied, so code that uses the grid's size can meet a
       // negative number.
       EXPECT_EQ(c.getGridHeight(), -3);
     },
     ""},
    {"HugeIntegerSaturates", "frame_time:99999999999999",
     [](const ob::Config& c) { EXPECT_EQ(c.getFrameTime(), INT_MAX); }, ""},
    {"EmptyValueKeepsDefault", "frame_time:,logfile:",
     [](const ob::Config& c) {
       // An entry with nothing after its colon acts as if it were absent. That differs from
       // letters, which replace the default with 0.
       EXPECT_EQ(c.getFrameTime(), 33);
       EXPECT_EQ(c.getLogFile(), "orbane.log");
     },
     ""},
    {"ColonsOnlyEndParsing", "frame_time:40,::,font_scale:3",
     [](const ob::Config& c) {
       // Entries before the bare colons have their effect.
       EXPECT_EQ(c.getFrameTime(), 40);
       // The entry after "::" is never reached, so the scale is the default 2 and not the 3 in the
       // text.
       EXPECT_FLOAT_EQ(c.getFontScale(), 2.0f);
     },
     ""},
    {"DecimalRule", "font_scale:1.5e0", [](const ob::Config& c) { EXPECT_FLOAT_EQ(c.getFontScale(), 1.5f); },
     ""},
    {"CarriageReturnLineEnds", "frame_time:40,\r\n\r\nheadless:true\r\n",
     [](const ob::Config& c) {
       EXPECT_EQ(c.getFrameTime(), 40);
       // A carriage return left on the value would make it differ from "true" and so read as
       // false. The blank line between the entries must not end the parsing either.
       EXPECT_TRUE(c.getHeadless());
     },
     ""},
    {"UnknownKeysIgnored", "colour_depth:9,random_seed:7",
     [](const ob::Config& c) { EXPECT_EQ(c.getRandomSeed(), 7); }, ""},
    // A glyph size comes from the scale: only a number of sense is taken.
    {"FontScaleNotANumber", "font_scale:nan",
     [](const ob::Config& c) { EXPECT_FLOAT_EQ(c.getFontScale(), 2.0f); },
     "loadConfig(): Unsupported font scale 'nan'"},
    {"FontScaleNegative", "font_scale:-1",
     [](const ob::Config& c) { EXPECT_FLOAT_EQ(c.getFontScale(), 2.0f); },
     "loadConfig(): Unsupported font scale '-1'"},
    {"FontScaleHuge", "font_scale:1e30",
     [](const ob::Config& c) { EXPECT_FLOAT_EQ(c.getFontScale(), 2.0f); },
     "loadConfig(): Unsupported font scale '1e30'"},
    {"FontScaleLettersGiveZero", "font_scale:big",
     [](const ob::Config& c) { EXPECT_FLOAT_EQ(c.getFontScale(), 0.0f); }, ""},
    {"RecordReplayAndDevelopment", "record:run.txt,replay:bug.txt,real_time:false,reload_sprites:true",
     [](const ob::Config& c) {
       EXPECT_EQ(c.getRecordFile(), "run.txt");
       EXPECT_EQ(c.getReplayFile(), "bug.txt");
       EXPECT_FALSE(c.getRealTime());
       EXPECT_TRUE(c.getReloadSprites());
     },
     ""},
};

// Starts no engine, so no log is open and complaints can be caught on the standard error stream.
class ConfigFileTest : public ::testing::TestWithParam<ConfigCase> {};

// Runs one row through a real file, so that reading, joining of lines and parsing are tested
// together. Rows expect defaults for keys they leave out, which means loadConfig may not keep
// values from an earlier load.
TEST_P(ConfigFileTest, LoadsAsExpected) {
  const ConfigCase& test_case = GetParam();
  const std::string path = obtest::tempPath("ob-config.txt");
  obtest::writeFile(path, test_case.file);
  // The last argument replaces a value already in the environment. This has to come before the
  // load, which looks the file's name up there.
  setenv("ORBANE_CONFIG", path.c_str(), 1);

  ::testing::internal::CaptureStderr();
  ob::Config::getInstance().loadConfig();
  const std::string errors = ::testing::internal::GetCapturedStderr();

  test_case.check(ob::Config::getInstance());
  // A row with a message needs only that text somewhere in the output. A row without one demands
  // complete silence, so a new warning for accepted input fails here.
  if (*test_case.message != '\0') {
    EXPECT_NE(errors.find(test_case.message), std::string::npos) << errors;
  } else {
    EXPECT_EQ(errors, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Quirks, ConfigFileTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ConfigCase>& param) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and hold only letters, digits and underscores.
                           return std::string(param.param.name);
                         });

// Lists the defaults in one place; a default changed in Config has to be changed here and in the
// table's rows that fall back on it.
TEST(ConfigTest, MissingFile_KeepsEveryDefault) {
  setenv("ORBANE_CONFIG", obtest::tempPath("absent.txt").c_str(), 1);
  // Set before the load, because the message checked below is written during it.
  ob::LogManager::getInstance().setLogLevel(1);
  ::testing::internal::CaptureStderr();
  // Refers to the shared object and is no copy, so the getters below see what the following load
  // has set.
  const ob::Config& config = ob::Config::getInstance();
  ob::Config::getInstance().loadConfig();
  const std::string errors = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(errors.find("Config::readConfig(): Cannot open Orbane configuration file '" +
                        obtest::tempPath("absent.txt") + "'."),
            std::string::npos);
  EXPECT_EQ(config.getWindowHorizontalPixels(), 1024);
  EXPECT_EQ(config.getWindowVerticalPixels(), 768);
  EXPECT_EQ(config.getWindowHorizontalChars(), 80);
  EXPECT_EQ(config.getWindowVerticalChars(), 24);
  EXPECT_EQ(config.getWindowStyle(), 5);
  EXPECT_EQ(config.getFrameTime(), 33);
  EXPECT_EQ(config.getFontFile(), "ob-font.ttf");
  EXPECT_EQ(config.getGridWidth(), 20);
  EXPECT_EQ(config.getGridHeight(), 8);
  EXPECT_TRUE(config.getNetworking());
  EXPECT_FALSE(config.getHeadless());
  // With no file read, the kept text is empty.
  EXPECT_EQ(config.getConfigText(), "");
}

// Needs a working folder without an ob-config.txt, since that is the name tried when the variable
// is unset.
TEST(ConfigTest, NoConfigVariable_ReadsDefaultFileName) {
  unsetenv("ORBANE_CONFIG");
  ob::LogManager::getInstance().setLogLevel(1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ob::Config::getInstance().readConfig(), "");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("file 'ob-config.txt'."),
            std::string::npos);
}

// An empty result stands for both a key that is absent and a key without a value; callers cannot
// tell them apart.
TEST(ConfigTest, Match_LooksUpKeysExactly) {
  const ob::Config& config = ob::Config::getInstance();
  // Spaces around key and value are ignored, while "B" counts as a different key and does not
  // disturb the search.
  EXPECT_EQ(config.match("a:1, b : 2 ,B:3", "b"), "2");
  EXPECT_EQ(config.match("a:1,b:2", "B"), "");
  EXPECT_EQ(config.match("", "a"), "");
  // Empty entries are passed over, and an "a" without a colon has no value to give.
  EXPECT_EQ(config.match(",,a,", "a"), "");
  // A colon before the key is skipped, so this reads like "a:1".
  EXPECT_EQ(config.match(":a:1", "a"), "1");
}

// Three settings come from the text given at the start, and the others show their defaults. Names,
// order and spacing must all match, so a setting added to the printout inside this block needs a
// line here.
TEST(ConfigTest, SettingsPrintOut_ListsTheSettingsInOrder) {
  ASSERT_EQ(obtest::startEngine("headless:true,window_title:Fish,frame_time:40"), 0);
  ob::LogManager::getInstance().setLogLevel(1);
  ob::Config::getInstance().writeSettings();
  obtest::stopEngine();

  const std::string expected =
      "-----------------------------------\n"
      "Orbane configuration:\n"
      "  Window horizontal pixels: 1024\n"
      "  Window vertical pixels: 768\n"
      "  Window horizontal characters: 80\n"
      "  Window vertical characters: 24\n"
      "  Window background color: 0\n"
      "  Frame time: 40\n"
      "  Window style: 5\n"
      "  Window state: default\n"
      "  Window title: Fish\n"
      "  Show mouse: false\n"
      "  Headless: true\n"
      "  Font file: ob-font.ttf\n"
      "  Log file: orbane.log\n"
      "  Random seed: 0\n"
      "  Networking: true\n"
      "  Scene graph: grid\n"
      "  Grid width: 20\n"
      "  Grid height: 8\n"
      "-----------------------------------\n";
  std::string messages;
  std::istringstream lines(obtest::logText());
  std::string line;
  while (std::getline(lines, line)) {
    // Takes off the 14 characters that stand before each message, so that the block can be
    // compared as plain text. A line shorter than that would make substr throw.
    messages += line.substr(14) + "\n";
  }
  // A search rather than an equality, because the log also holds the engine's own lines before and
  // after the block.
  EXPECT_NE(messages.find(expected), std::string::npos) << messages;
}


TEST(ConfigTest, LogLevel_FromTheFileUnlessTheEnvironmentSaysOtherwise) {
  // Cleared first, since a value from outside would win over the file's 5 and fail the test.
  unsetenv("ORBANE_LOG_LEVEL");
  ASSERT_EQ(obtest::startEngine("headless:true,log_level:5"), 0);
  EXPECT_EQ(ob::LogManager::getInstance().getLogLevel(), 5);
  obtest::stopEngine();

  setenv("ORBANE_LOG_LEVEL", "12", 1);
  // This form of loadConfig takes the settings themselves, so no file is involved.
  ob::Config::getInstance().loadConfig("log_level:5");
  EXPECT_EQ(ob::Config::getInstance().getLogLevel(), 12);
  // Left set, the variable would override the level in later tests of the same process.
  unsetenv("ORBANE_LOG_LEVEL");
}

// A replay runs headless and fast even for a game whose own file says not to.
TEST(ConfigTest, HeadlessAndRealTime_TheEnvironmentWinsOverTheFile) {
  // Both variables say the opposite of the text loaded below, so a value taken from the text
  // cannot pass.
  setenv("ORBANE_HEADLESS", "true", 1);
  setenv("ORBANE_REAL_TIME", "false", 1);
  ob::Config::getInstance().loadConfig("headless:false,real_time:true");
  EXPECT_TRUE(ob::Config::getInstance().getHeadless());
  EXPECT_FALSE(ob::Config::getInstance().getRealTime());
  unsetenv("ORBANE_HEADLESS");
  unsetenv("ORBANE_REAL_TIME");
}

// Each variable overrides its own entry: the file's run.txt gives way to mine.txt, and bug.txt to
// theirs.txt.
TEST(ConfigTest, RecordAndReplay_TheEnvironmentWins) {
  setenv("ORBANE_RECORD", "mine.txt", 1);
  setenv("ORBANE_REPLAY", "theirs.txt", 1);
  ob::Config::getInstance().loadConfig("record:run.txt,replay:bug.txt");
  EXPECT_EQ(ob::Config::getInstance().getRecordFile(), "mine.txt");
  EXPECT_EQ(ob::Config::getInstance().getReplayFile(), "theirs.txt");
  unsetenv("ORBANE_RECORD");
  unsetenv("ORBANE_REPLAY");
}

// Loads the same object repeatedly while the engine runs. The terminal result in the middle
// matters: it proves that the text is obeyed when the variable is unset, so the later "window"
// really comes from the variable.
TEST(ConfigTest, Display_WindowOrTerminalTheEnvironmentWinsAndOthersAreRefused) {
  unsetenv("ORBANE_DISPLAY");
  ASSERT_EQ(obtest::startEngine("headless:true"), 0);
  ob::Config& config = ob::Config::getInstance();
  EXPECT_EQ(config.getDisplay(), "window");
  config.loadConfig("display:terminal");
  EXPECT_EQ(config.getDisplay(), "terminal");
  setenv("ORBANE_DISPLAY", "window", 1);
  config.loadConfig("display:terminal");
  EXPECT_EQ(config.getDisplay(), "window");
  // Without this the variable would supply "window" by itself and hide how the refused word is
  // handled.
  unsetenv("ORBANE_DISPLAY");
  config.loadConfig("display:screen");
  EXPECT_EQ(config.getDisplay(), "window");
  // The engine is running, so the complaint is found in the log and not on the standard error
  // stream.
  EXPECT_TRUE(obtest::logHasLine("loadConfig(): Unsupported display 'screen': window or terminal."));
  obtest::stopEngine();
}

// Mistakes in a configuration file are told, line by line; what the file
// gives stays as it always was.
struct ProblemCase {
  const char* name;
  std::string file;
  // The whole list is compared, so number, order and wording count; an empty list means that no
  // warning may be given.
  std::vector<std::string> problems;
};

class ConfigProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ConfigProblemTest, EachMistakeWarnedOfByItsLine) {
  const std::string path = obtest::tempPath("ob-config.txt");
  obtest::writeFile(path, GetParam().file);
  setenv("ORBANE_CONFIG", path.c_str(), 1);
  ob::Config::getInstance().loadConfig();
  EXPECT_EQ(ob::Config::getInstance().getProblems(), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigProblemTest,
    ::testing::Values(
        ProblemCase{"Correct", "# a comment\nwindow_title:Delve,\nframe_time:50\n", {}},
        ProblemCase{"MissingCommas",
                    "window_title:Delve\nframe_time:50\nwindow_vertical_chars:30\n",
                    {"Config::readConfig(): Warning! Line 1: 'window_title:Delve' has no comma at its end, so line "
                     "2's key 'frame_time' is read as part of its value.",
                     "Config::readConfig(): Warning! Line 2: 'frame_time:50' has no comma at its end, so line 3's "
                     "key 'window_vertical_chars' is read as part of its value."}},
        ProblemCase{"MisspeltKey",
                    "# the frame\n\nframe_tme:50,\n",
                    {"Config::readConfig(): Warning! Line 3: unknown key 'frame_tme' (the nearest known key is "
                     "'frame_time'): ignored."}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ConfigTest, MissingCommas_TheParseStaysAsItWas) {
  const std::string path = obtest::tempPath("ob-config.txt");
  obtest::writeFile(path, "window_title:Delve\nframe_time:50\nwindow_vertical_chars:30\n");
  setenv("ORBANE_CONFIG", path.c_str(), 1);
  ob::Config::getInstance().loadConfig();
  // The joined text starts "window_title:Delveframe_time:50", and the value runs to the second
  // colon, taking the next key with it.
  EXPECT_EQ(ob::Config::getInstance().getWindowTitle(), "Delveframe_time");
  // The file's 30 is lost inside that first entry, so the default height remains. The warnings do
  // not repair the parse.
  EXPECT_EQ(ob::Config::getInstance().getWindowVerticalChars(), 24);
}

// Read before the log opens, told once it has.
TEST(ConfigTest, Problems_WrittenToTheLogAtStartUp) {
  const std::string path = obtest::tempPath("named.txt");
  obtest::writeFile(path, "headless:true,frame_tme:50");
  setenv("ORBANE_CONFIG", path.c_str(), 1);
  const std::string log = obtest::tempPath("problems.log");
  setenv("ORBANE_LOG", log.c_str(), 1);
  // A mistake in the file must not stop the engine from starting; the misspelt entry is merely
  // ignored.
  ASSERT_EQ(ob::GameManager::getInstance().startUp(), 0);
  ob::GameManager::getInstance().shutDown();
  EXPECT_NE(obtest::readFile(log).find("Config::readConfig(): Warning! Line 1: unknown key 'frame_tme' (the nearest "
                                       "known key is 'frame_time'): ignored."),
            std::string::npos);
}

// Comparing with a list of one proves that the missing file is neither passed over nor reported
// twice.
TEST(ConfigTest, NamedFileMissing_SaidOnce) {
  setenv("ORBANE_CONFIG", obtest::tempPath("absent.txt").c_str(), 1);
  ob::Config::getInstance().loadConfig();
  EXPECT_EQ(ob::Config::getInstance().getProblems(),
            std::vector<std::string>{"Config::readConfig(): Warning! The configuration file '" +
                                     obtest::tempPath("absent.txt") +
                                     "' (ORBANE_CONFIG) cannot be opened: the defaults are used."});
}

}  // namespace
