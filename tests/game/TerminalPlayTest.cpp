// The fishing game played in a text terminal, with no X server: a real
// terminal (a detached tmux pane of 80 x 24), read as text with
// capture-pane and driven with send-keys. However the game ends, the
// terminal is left as it was found: its settings, the main screen, the
// cursor shown and the mouse no longer reported.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/Engine.h"

namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Single quotes for sh.
std::string quoted(const std::string& text) { return obtest::shellQuoted(text); }

// One tmux server of the test's own, with one pane running the game from
// its build folder in the terminal display. The shell in the pane notes the
// terminal's settings before and after, and the game's exit status.
class GamePane {
 public:
  // `environment`: more variables for the game, "NAME=value ...".
  explicit GamePane(const std::string& environment = "")
      : m_dir(obtest::tempPath("terminal")), m_socket("orbane-" + std::to_string(getpid())) {
    std::filesystem::create_directories(m_dir);
    const std::string game = "cd " + quoted(obtest::buildPath("game")) + " && echo $$ > " + quoted(m_dir + "/pid") +
                             " && exec env -u DISPLAY " + environment + " ORBANE_DISPLAY=terminal ORBANE_LOG=" +
                             quoted(m_dir + "/orbane.log") + " ./fishing";
    // The shell outlives Ctrl+C (its trap is its own, the game's signals are
    // the default ones) to note how the game left the terminal.
    const std::string script = "trap : INT TERM; stty -g > " + quoted(m_dir + "/before") + "; sh -c " +
                               quoted(game) + "; echo $? > " + quoted(m_dir + "/status.tmp") + "; stty -g > " +
                               quoted(m_dir + "/after") + "; mv " + quoted(m_dir + "/status.tmp") + " " +
                               quoted(m_dir + "/status") + "; exec sleep 600";
    tmux("-f /dev/null new-session -d -s game -x 80 -y 24 " + quoted("sh -c " + quoted(script)));
  }
  ~GamePane() { tmux("kill-server"); }
  GamePane(const GamePane&) = delete;
  GamePane& operator=(const GamePane&) = delete;

  // What the pane shows.
  std::string screen() const { return tmux("capture-pane -p -t game"); }
  // tmux's view of the pane: "#{alternate_on}" and the like.
  std::string paneFlag(const std::string& format) const {
    std::string value = tmux("display-message -p -t game " + quoted(format));
    while (!value.empty() && value.back() == '\n') {
      value.pop_back();
    }
    return value;
  }
  void sendKeys(const std::string& keys) const { tmux("send-keys -t game " + keys); }
  void signalGame(const std::string& signal) const {
    const std::string pid = readFile(m_dir + "/pid");
    ASSERT_FALSE(pid.empty());
    std::system(("kill -" + signal + " " + pid).c_str());
  }

  // Waits for the condition, a generous while on a loaded machine; false
  // when it never held.
  static bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) {
        return true;
      }
      std::this_thread::sleep_for(100ms);
    }
    return condition();
  }
  bool waitForText(const std::string& text) const {
    return waitFor([&] { return screen().find(text) != std::string::npos; });
  }
  bool waitForEnd() const {
    return waitFor([&] { return std::filesystem::exists(m_dir + "/status"); });
  }

  std::string status() const { return readFile(m_dir + "/status"); }
  std::string settingsBefore() const { return readFile(m_dir + "/before"); }
  std::string settingsAfter() const { return readFile(m_dir + "/after"); }
  std::string log() const { return readFile(m_dir + "/orbane.log"); }

  // The terminal as the game found it: the main screen, the cursor shown,
  // the mouse not reported, and its settings as they were.
  void expectRestored() const {
    EXPECT_EQ(settingsAfter(), settingsBefore());
    EXPECT_FALSE(settingsBefore().empty());
    EXPECT_EQ(paneFlag("#{alternate_on}"), "0");
    EXPECT_EQ(paneFlag("#{cursor_flag}"), "1");
    EXPECT_EQ(paneFlag("#{mouse_any_flag}#{mouse_standard_flag}#{mouse_sgr_flag}"), "000");
  }

 private:
  std::string tmux(const std::string& arguments) const {
    return obtest::runCommand("tmux -L " + m_socket + " " + arguments + " 2>&1").output;
  }

  std::string m_dir;
  std::string m_socket;
};

TEST(TerminalPlayTest, TitleGameTitleQuit_ExitsCleanAndRestoresTheTerminal) {
  GamePane pane;
  ASSERT_TRUE(pane.waitForText("F I S H I N G")) << pane.screen() << pane.log();
  // Drawn on the alternate screen, the mouse reported in SGR form.
  EXPECT_EQ(pane.paneFlag("#{alternate_on}"), "1");
  EXPECT_EQ(pane.paneFlag("#{mouse_sgr_flag}"), "1");
  EXPECT_EQ(pane.paneFlag("#{cursor_flag}"), "0");

  pane.sendKeys("Space");
  ASSERT_TRUE(pane.waitForText("Points 0")) << pane.screen();
  EXPECT_TRUE(pane.waitForText("========")) << "no waterline:\n" << pane.screen();
  EXPECT_EQ(pane.screen().find("F I S H I N G"), std::string::npos);

  pane.sendKeys("q");
  ASSERT_TRUE(pane.waitForText("F I S H I N G")) << pane.screen();
  pane.sendKeys("q");
  ASSERT_TRUE(pane.waitForEnd()) << pane.screen();
  EXPECT_EQ(pane.status(), "0\n");
  pane.expectRestored();
  // The game ended by itself, and nothing of it stays on the main screen.
  EXPECT_EQ(pane.screen().find("Points"), std::string::npos);
}

// Nothing of the terminal display reaches for an X display, whatever the
// log asks to be told: a round played with no X display at the highest level.
TEST(TerminalPlayTest, HighestLogLevel_NoXDisplay_PlaysARound) {
  GamePane pane("ORBANE_LOG_LEVEL=30");
  ASSERT_TRUE(pane.waitForText("F I S H I N G")) << pane.screen() << pane.log();
  pane.sendKeys("Space");
  ASSERT_TRUE(pane.waitForText("Points 0")) << pane.screen() << pane.log();
  pane.sendKeys("q");
  ASSERT_TRUE(pane.waitForText("F I S H I N G")) << pane.screen();
  pane.sendKeys("q");
  ASSERT_TRUE(pane.waitForEnd()) << pane.screen();
  EXPECT_EQ(pane.status(), "0\n");
  pane.expectRestored();
}

// A recording that cannot be written, in a terminal display: the player is
// told once the terminal is theirs again (while the game draws, the
// standard error stream is quiet), and the run ends as a failure.
TEST(TerminalPlayTest, RecordingFails_ToldAfterTheTerminalIsGivenBack) {
  GamePane pane("ORBANE_RECORD=/dev/full");
  ASSERT_TRUE(pane.waitForText("F I S H I N G")) << pane.screen() << pane.log();
  pane.sendKeys("q");
  ASSERT_TRUE(pane.waitForEnd()) << pane.screen();
  EXPECT_EQ(pane.status(), "1\n");
  EXPECT_TRUE(pane.waitForText("Record file '/dev/full', cannot write it")) << pane.screen();
  pane.expectRestored();
}

// The mouse moves the hook: the hook's row follows a reported move.
TEST(TerminalPlayTest, MouseMove_MovesTheHook) {
  GamePane pane;
  ASSERT_TRUE(pane.waitForText("F I S H I N G")) << pane.log();
  pane.sendKeys("Space");
  ASSERT_TRUE(pane.waitForText("Points 0")) << pane.screen();
  const auto hookRow = [&pane] {
    std::istringstream lines(pane.screen());
    int row = 0;
    for (std::string line; std::getline(lines, line); row++) {
      // The hook is a J below the boat's line.
      if (line.size() > 40 && line[40] == 'J') {
        return row;
      }
    }
    return -1;
  };
  ASSERT_TRUE(GamePane::waitFor([&] { return hookRow() >= 0; })) << pane.screen();
  const int before = hookRow();
  // An SGR report of the mouse moving, with no button, to column 41, row 15.
  pane.sendKeys("-l " + quoted("\x1b[<35;41;15M"));
  EXPECT_TRUE(GamePane::waitFor([&] { return hookRow() != before && hookRow() > 3; }))
      << "hook stayed on row " << before << ":\n"
      << pane.screen();
  pane.sendKeys("q");
  ASSERT_TRUE(pane.waitForText("F I S H I N G"));
  pane.sendKeys("q");
  ASSERT_TRUE(pane.waitForEnd());
}

struct Ending {
  const char* name;
  // Keys sent to the pane, or a signal sent to the game.
  const char* keys;
  const char* signal;
  bool clean;  // exits 0, as closing the window does
};

class TerminalEndingTest : public ::testing::TestWithParam<Ending> {};

TEST_P(TerminalEndingTest, GameEnded_RestoresTheTerminal) {
  const Ending& ending = GetParam();
  GamePane pane;
  ASSERT_TRUE(pane.waitForText("F I S H I N G")) << pane.log();
  pane.sendKeys("Space");
  ASSERT_TRUE(pane.waitForText("Points 0")) << pane.screen();
  if (ending.keys != nullptr) {
    pane.sendKeys(ending.keys);
  } else {
    pane.signalGame(ending.signal);
  }
  ASSERT_TRUE(pane.waitForEnd()) << pane.screen();
  if (ending.clean) {
    EXPECT_EQ(pane.status(), "0\n");
  } else {
    EXPECT_NE(pane.status(), "0\n");
  }
  pane.expectRestored();
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalEndingTest,
                         ::testing::Values(Ending{"CtrlC", "C-c", nullptr, true},
                                           Ending{"Sigterm", nullptr, "TERM", true},
                                           Ending{"Sighup", nullptr, "HUP", true},
                                           Ending{"Crash", nullptr, "SEGV", false},
                                           Ending{"Abort", nullptr, "ABRT", false}),
                         [](const ::testing::TestParamInfo<Ending>& param) { return param.param.name; });

}  // namespace
