#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace ob {
class DisplayManager;
class InputManager;
class ResourceManager;
class WorldManager;
}  // namespace ob

namespace obtest {

// The managers, for short.
ob::DisplayManager& display();
ob::InputManager& input();
ob::ResourceManager& resources();
ob::WorldManager& world();

// A path in the checkout, and one in the build folder, given relative to it
// (empty: the folder itself). Programs name their paths this way, so that
// they compile to the same units in every clone.
std::string sourcePath(const std::string& relative);
std::string buildPath(const std::string& relative);
// The tests' fixtures folder, and a sprite file among them.
std::string fixturesDir();
std::string fixture(const std::string& name);

// A folder of this test process's own, removed when the process ends.
std::string tempDir();
std::string tempPath(const std::string& name);
void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);

// A shell command's exit status (-1 when it did not exit or could not be
// started) and what it wrote to its standard output.
struct CommandRun {
  int status = -1;
  std::string output;
};
CommandRun runCommand(const std::string& command);
// The text in single quotes for sh, any single quote inside kept.
std::string shellQuoted(const std::string& text);

// Checks `done` every `poll_ms` milliseconds until it holds or `seconds`
// have passed; whether it held. Limits are generous: machines may be loaded.
bool waitFor(const std::function<bool()>& done, double seconds = 30, int poll_ms = 5);

// Starts the game manager through its real start-up: the configuration text
// goes into a file named by ORBANE_CONFIG and the log into a file of the
// test's own (ORBANE_LOG), flushed after every line.
int startEngine(const std::string& config = "headless:true");
void stopEngine();

// What the log file holds so far.
std::string logText();
// Whether a line of the log ends with exactly this message.
bool logHasLine(const std::string& message);
// How many log lines end with exactly this message.
int countLogLines(const std::string& message);

// A headless engine around each test.
class EngineTest : public ::testing::Test {
 protected:
  virtual std::string config() const { return "headless:true"; }
  void SetUp() override;
  void TearDown() override;
};

}  // namespace obtest
