// Starting the real game: on an X server that resets whenever its last client
// leaves (as a plain virtual server does), and failures that must say why on
// the terminal as well as in the log.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "XShot.h"
#include "support/Engine.h"

namespace {

// Runs the built fishing program as a child process and judges it by its exit status and standard
// error. The restart test forks it with startGame, then closeUntilExit keeps asking its window to
// close until the child is reaped. That window is found by this title, so the configuration the
// test writes must carry the same one. The failure cases go through a shell instead and expect the
// program to end without help.
const std::string TITLE = "FishingStartUp";

// Returns at once with the child's pid, or -1 when fork fails. ORBANE_LOG is set in the child
// alone, while ORBANE_CONFIG is inherited from the test process.
pid_t startGame(const std::string& log, const std::string& errors) {
  const std::string game_dir = obtest::buildPath("game");
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("ORBANE_LOG", log.c_str(), 1);
    // The redirection must precede execl, since the game inherits the descriptor. Exit code 126
    // marks a failed preparation and 127 a failed execl; _Exit keeps the forked copy from running
    // the test process's exit handlers.
    if (chdir(game_dir.c_str()) != 0 || freopen(errors.c_str(), "w", stderr) == nullptr) {
      std::_Exit(126);
    }
    execl("./fishing", "fishing", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  return pid;
}

// Closes the game's window whenever it is there (the splash swallows the
// first close) until the game ends; nullopt if it never does.
std::optional<int> closeUntilExit(pid_t pid, double seconds) {
  int status = 0;
  const bool ended = obtest::waitFor(
      [&] {
        // WNOHANG yields 0 while the child runs, so polling goes on to the window. Once the pid
        // comes back the child is reaped and must not be waited for again.
        if (waitpid(pid, &status, WNOHANG) == pid) {
          return true;
        }
        if (const auto window = obtools::findWindow(TITLE)) {
          obtools::closeWindow(*window);
        }
        return false;
      },
      seconds, 100);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
  }
  // This is the raw wait status, to be decoded by the caller: on Linux, exit code 1 arrives as
  // 256.
  return status;
}

TEST(StartUpTest, ResettingServer_ManyStartsNeverAbort) {
  const std::string config = obtest::tempPath("config.txt");
  obtest::writeFile(config, "window_title:" + TITLE + ",window_horizontal_pixels:320,"
                            "window_vertical_pixels:240,networking:false");
  setenv("ORBANE_CONFIG", config.c_str(), 1);
  const std::string log = obtest::tempPath("game.log");
  const std::string errors = obtest::tempPath("errors.txt");
  // Each run is reaped before the next begins, so the game's connection is gone between starts.
  for (int start = 0; start < 15; start++) {
    const pid_t pid = startGame(log, errors);
    // A pid of -1 must stop here: waitpid would take it as any child, and kill as every process it
    // may signal.
    ASSERT_GT(pid, 0);
    const std::optional<int> status = closeUntilExit(pid, 120);
    ASSERT_TRUE(status.has_value()) << "start " << start << " never ended\n" << obtest::readFile(log);
    // WEXITSTATUS means something only after a normal exit, so death by signal is ruled out first.
    ASSERT_FALSE(WIFSIGNALED(*status))
        << "start " << start << " died of signal " << WTERMSIG(*status) << "\n"
        << obtest::readFile(errors) << obtest::readFile(log);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << "start " << start << "\n" << obtest::readFile(log);
  }
}

struct FailedStart {
  const char* name;
  bool display;
  std::string config;
  std::string log;     // empty: a file of the test's own
  std::string reason;  // the one line on the standard error stream
};

class FailedStartTest : public ::testing::TestWithParam<FailedStart> {};

TEST_P(FailedStartTest, ExitCodeOneAndTheReasonOnTheTerminal) {
  const FailedStart& start = GetParam();
  const std::string config = obtest::tempPath("config.txt");
  obtest::writeFile(config, start.config);
  // A case that names its own log path can make opening the log the failure under test.
  const std::string log = start.log.empty() ? obtest::tempPath("failed.log") : start.log;
  const std::string errors = obtest::tempPath("errors.txt");
  const std::string command = "cd " + obtest::buildPath("game") + " && env " +
                              (start.display ? "" : "-u DISPLAY ") + "ORBANE_CONFIG=" + config +
                              " ORBANE_LOG=" + log + " ./fishing >/dev/null 2>" + errors;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string terminal = obtest::readFile(errors);
  // The added newline pins the end of the reason, while other lines may surround it. That lets the
  // three NoDisplay cases each check one line of the same failure.
  EXPECT_NE(terminal.find(start.reason + "\n"), std::string::npos) << terminal;
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, FailedStartTest,
    ::testing::Values(
        FailedStart{"NoDisplay", false, "", "",
                    "DisplayManager::startUp(): Unable to allocate window!"},
        FailedStart{"NoDisplay_SaysWhy", false, "", "",
                    "DisplayManager::startUp(): Error! No X display: DISPLAY is not set."},
        FailedStart{"NoDisplay_SuggestsTheTerminal", false, "", "",
                    "DisplayManager::startUp(): To play in this terminal instead: ORBANE_DISPLAY=terminal."},
        FailedStart{"ZeroSizedWindow", true, "window_vertical_pixels:-1", "",
                    "DisplayManager::startUp(): Error! The window's size must be positive: 1024 x -1 pixels, "
                    "80 x 24 cells."},
        FailedStart{"MissingFont", true, "font_file:no-such-font.ttf", "",
                    "DisplayManager::startUp(): Error! Unable to open font from file "
                    "'no-such-font.ttf'."},
        FailedStart{"LogCannotBeWritten", true, "", "/no/such/folder/game.log",
                    "LogManager::startup(): Warning! Unable to open file "
                    "'/no/such/folder/game.log'."},
        FailedStart{"TerminalDisplayWithoutATerminal", false, "display:terminal", "",
                    "DisplayManager::startUp(): Error! The terminal display needs a terminal: standard input "
                    "and output are not one."}),
    [](const ::testing::TestParamInfo<FailedStart>& param) { return param.param.name; });

}  // namespace
