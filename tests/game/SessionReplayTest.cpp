// The fishing game's recorded session (a catch, a score, a tin can hit, Q
// and Q, played with real X input under a virtual display; see
// tools/record-session.sh), replayed headless with no sleeping: the game's own
// log lines, final score included, are those of the recorded run, however
// many replays share the machine. Edited copies of it end early, and one
// from another engine is refused.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/Key.h"
#include "support/Engine.h"

namespace {

const std::string SESSION = obtest::fixturesDir() + "/recordings/fishing-session.txt";
const std::string SESSION_LINES = obtest::fixturesDir() + "/recordings/fishing-session.lines";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

// The game's own lines of a log, as step and message: those of the game's
// classes, one per header in its source folder.
std::vector<std::string> gameLines(const std::string& log) {
  std::string classes;
  for (const auto& entry : std::filesystem::directory_iterator(obtest::sourcePath("game"))) {
    if (entry.path().extension() == ".h") {
      classes += (classes.empty() ? "" : "|") + entry.path().stem().string();
    }
  }
  const std::regex game_line("^[0-9:]+ +([0-9]+ (" + classes + "):.*)$");
  std::vector<std::string> lines;
  for (const std::string& line : linesOf(log)) {
    std::smatch match;
    if (std::regex_match(line, match, game_line)) {
      lines.push_back(match[1]);
    }
  }
  return lines;
}

struct Replay {
  pid_t pid = -1;
  std::string log;
  std::string errors;
  int status = -1;
};

// Starts the game from its build folder (or from `folder`), headless and
// without sleeping, replaying the file. From another folder the game must
// find its own configuration and data beside it; the environment makes the
// replay headless whatever that configuration says.
Replay startReplay(const std::string& recording, const std::string& name,
                   const std::string& folder = obtest::buildPath("game")) {
  const std::string game_dir = obtest::buildPath("game");
  const bool elsewhere = folder != game_dir;
  const std::string config = obtest::tempPath("replay-config.txt");
  if (!std::filesystem::exists(config)) {
    obtest::writeFile(config, obtest::readFile(game_dir + "/ob-config.txt") +
                                  "\n,headless:true,real_time:false\n");
  }
  Replay replay;
  replay.log = obtest::tempPath(name + ".log");
  replay.errors = obtest::tempPath(name + ".errors");
  const std::string program = game_dir + "/fishing";
  replay.pid = fork();
  if (replay.pid == 0) {
    if (elsewhere) {
      unsetenv("ORBANE_CONFIG");
      setenv("ORBANE_HEADLESS", "true", 1);
      setenv("ORBANE_REAL_TIME", "false", 1);
    } else {
      setenv("ORBANE_CONFIG", config.c_str(), 1);
    }
    setenv("ORBANE_REPLAY", recording.c_str(), 1);
    setenv("ORBANE_LOG", replay.log.c_str(), 1);
    if (chdir(folder.c_str()) != 0 || freopen(replay.errors.c_str(), "w", stderr) == nullptr) {
      std::_Exit(126);
    }
    execl(program.c_str(), "fishing", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  return replay;
}

// Waits for every replay; false if one has not ended within the limit.
bool finish(std::vector<Replay>& replays) {
  const bool ended = obtest::waitFor(
      [&replays] {
        bool all = true;
        for (Replay& replay : replays) {
          if (replay.status == -1 && waitpid(replay.pid, &replay.status, WNOHANG) != replay.pid) {
            all = false;
          }
        }
        return all;
      },
      600, 20);
  for (Replay& replay : replays) {
    if (replay.status == -1) {
      kill(replay.pid, SIGKILL);
      waitpid(replay.pid, nullptr, 0);
    }
  }
  return ended;
}

int exitCode(const Replay& replay) { return WIFEXITED(replay.status) ? WEXITSTATUS(replay.status) : -1; }

TEST(SessionReplayTest, ThreeReplaysAtOnce_EachGivesTheRecordedRunsLines) {
  const std::vector<std::string> recorded = linesOf(obtest::readFile(SESSION_LINES));
  // The session is the one it says it is.
  const std::string text = joined(recorded);
  for (const char* line : {"Hook: caught a fish", "Hook: hit junk!", "Hook: back to the title with"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
  }
  EXPECT_EQ(text.find("back to the title with 0 points"), std::string::npos) << text;

  std::vector<Replay> replays;
  for (int i = 0; i < 3; i++) {
    replays.push_back(startReplay(SESSION, "replay-" + std::to_string(i)));
  }
  ASSERT_TRUE(finish(replays));
  for (const Replay& replay : replays) {
    EXPECT_EQ(exitCode(replay), 0) << obtest::readFile(replay.errors);
    EXPECT_EQ(joined(gameLines(obtest::readFile(replay.log))), text) << replay.log;
  }
}

TEST(SessionReplayTest, StartedFromAnotherFolder_FindsItsDataBesideItself) {
  const std::string elsewhere = obtest::tempPath("elsewhere");
  std::filesystem::create_directories(elsewhere);
  std::vector<Replay> replays = {startReplay(SESSION, "elsewhere", elsewhere)};
  ASSERT_TRUE(finish(replays));
  EXPECT_EQ(exitCode(replays[0]), 0) << obtest::readFile(replays[0].errors);
  const std::string log = obtest::readFile(replays[0].log);
  EXPECT_EQ(log.find("Cannot open"), std::string::npos) << log;
  EXPECT_EQ(joined(gameLines(log)), obtest::readFile(SESSION_LINES));
}

// The session with its events from the first Q on left out.
std::string cutBeforeQuit(std::string& dropped_from) {
  std::string cut;
  for (const std::string& line : linesOf(obtest::readFile(SESSION))) {
    std::istringstream words(line);
    std::string keyword, step, kind, action, key;
    words >> keyword >> step >> kind >> action >> key;
    if (dropped_from.empty() && keyword == "event" && kind == "keyboard" && action == "press" &&
        key == std::to_string(ob::KEY_Q)) {
      dropped_from = step;
    }
    if (dropped_from.empty()) {
      cut += line + "\n";
    }
  }
  return cut + "end " + dropped_from + "\n";
}

TEST(SessionReplayTest, RecordingCutBeforeTheQuit_EndsWhereTheRecordingDoes) {
  std::string quit_step;
  const std::string cut = obtest::tempPath("cut.txt");
  obtest::writeFile(cut, cutBeforeQuit(quit_step));
  ASSERT_FALSE(quit_step.empty());
  std::vector<Replay> replays = {startReplay(cut, "cut")};
  ASSERT_TRUE(finish(replays));
  EXPECT_EQ(exitCode(replays[0]), 0) << obtest::readFile(replays[0].errors);
  // All the recorded run's lines until Q was pressed.
  std::vector<std::string> before_quit;
  for (const std::string& line : linesOf(obtest::readFile(SESSION_LINES))) {
    if (line.find("Hook: Q pressed") != std::string::npos) {
      break;
    }
    before_quit.push_back(line);
  }
  EXPECT_EQ(gameLines(obtest::readFile(replays[0].log)), before_quit);
}

TEST(SessionReplayTest, GameQuitsBeforeTheRecordingEnds_EndsWithTheGame) {
  // A recording that goes on long after the game's last Q.
  std::string longer;
  for (const std::string& line : linesOf(obtest::readFile(SESSION))) {
    if (line.rfind("end ", 0) == 0) {
      const long end = std::stol(line.substr(4));
      longer += "event " + std::to_string(end + 100) + " keyboard press 0\n";
      longer += "end " + std::to_string(end + 1000000) + "\n";
    } else {
      longer += line + "\n";
    }
  }
  const std::string path = obtest::tempPath("longer.txt");
  obtest::writeFile(path, longer);
  std::vector<Replay> replays = {startReplay(path, "longer")};
  ASSERT_TRUE(finish(replays));
  EXPECT_EQ(exitCode(replays[0]), 0) << obtest::readFile(replays[0].errors);
  EXPECT_EQ(joined(gameLines(obtest::readFile(replays[0].log))), obtest::readFile(SESSION_LINES));
}

TEST(SessionReplayTest, OtherEngine_ExitOneNamingTheLine) {
  std::string other;
  int engine_line = 0;
  int number = 0;
  for (const std::string& line : linesOf(obtest::readFile(SESSION))) {
    number++;
    if (line.rfind("engine ", 0) == 0) {
      engine_line = number;
      other += "engine 3.10\n";
    } else {
      other += line + "\n";
    }
  }
  const std::string path = obtest::tempPath("other.txt");
  obtest::writeFile(path, other);
  std::vector<Replay> replays = {startReplay(path, "other")};
  ASSERT_TRUE(finish(replays));
  EXPECT_EQ(exitCode(replays[0]), 1);
  EXPECT_NE(obtest::readFile(replays[0].errors)
                .find("InputManager::startUp(): Error! Replay file '" + path + "', line " +
                      std::to_string(engine_line) + ": made by engine 3.10, this is engine 4.25."),
            std::string::npos)
      << obtest::readFile(replays[0].errors);
}

}  // namespace
