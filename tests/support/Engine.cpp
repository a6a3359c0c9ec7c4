/*
 * Gives tests a running engine whose settings and log live in a temporary folder private to the
 * process. Starting it writes the configuration there, points two environment variables at that
 * file and the log, then starts the game manager; the log helpers read the same file back from
 * disk at each call. Path, file, shell and waiting helpers serve the tests alongside.
 */
#include "support/Engine.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "input/InputManager.h"
#include "resources/ResourceManager.h"
#include "world/WorldManager.h"

namespace obtest {

ob::DisplayManager& display() { return ob::DisplayManager::getInstance(); }
ob::InputManager& input() { return ob::InputManager::getInstance(); }
ob::ResourceManager& resources() { return ob::ResourceManager::getInstance(); }
ob::WorldManager& world() { return ob::WorldManager::getInstance(); }

std::string sourcePath(const std::string& relative) {
  return relative.empty() ? ORBANE_SOURCE_ROOT : std::string(ORBANE_SOURCE_ROOT) + "/" + relative;
}
std::string buildPath(const std::string& relative) {
  return relative.empty() ? ORBANE_BUILD_ROOT : std::string(ORBANE_BUILD_ROOT) + "/" + relative;
}
std::string fixturesDir() { return sourcePath("tests/fixtures"); }
std::string fixture(const std::string& name) { return fixturesDir() + "/sprites/" + name; }

namespace {

struct TempDir {
  std::string path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbane-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and it creates the
    // folder.
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    // The error code overload reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(path, ignored);
  }
};

// Everything after the time and step prefix of each line.
std::vector<std::string> logMessages() {
  std::vector<std::string> messages;
  std::istringstream lines(logText());
  std::string line;
  while (std::getline(lines, line)) {
    // The prefix is taken to be 14 characters wide; a shorter line is kept whole.
    messages.push_back(line.size() >= 14 ? line.substr(14) : line);
  }
  return messages;
}

}  // namespace

bool waitFor(const std::function<bool()>& done, double seconds, int poll_ms) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(seconds));
  // The condition is tested before the clock, so it is checked at least once even with a limit of
  // 0 seconds.
  while (!done()) {
    if (Clock::now() >= end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
  }
  return true;
}

std::string tempDir() {
  // Made at the first call and removed when the process's statics are destroyed.
  static TempDir dir;
  return dir.path;
}

std::string tempPath(const std::string& name) { return tempDir() + "/" + name; }

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string shellQuoted(const std::string& text) {
  std::string result = "'";
  for (const char ch : text) {
    // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
    // quote added and the string reopened: it's becomes 'it'\''s'.
    result += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  }
  return result + "'";
}

CommandRun runCommand(const std::string& command) {
  CommandRun run;
  FILE* p_pipe = popen(command.c_str(), "r");
  if (p_pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), p_pipe)) > 0;) {
    run.output.append(buffer, got);
  }
  const int status = pclose(p_pipe);
  // A command ended by a signal has no exit status and gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

int startEngine(const std::string& config) {
  const std::string config_path = tempPath("test-config.txt");
  writeFile(config_path, config);
  // Both variables are set before this function first touches a manager; the 1 replaces any
  // inherited value.
  setenv("ORBANE_CONFIG", config_path.c_str(), 1);
  setenv("ORBANE_LOG", tempPath("test.log").c_str(), 1);
  // Log helpers read the file while the engine still runs, so lines must not wait in a buffer.
  ob::LogManager::getInstance().setFlush(true);
  return ob::GameManager::getInstance().startUp();
}

void stopEngine() { ob::GameManager::getInstance().shutDown(); }

std::string logText() { return readFile(tempPath("test.log")); }

bool logHasLine(const std::string& message) { return countLogLines(message) > 0; }

int countLogLines(const std::string& message) {
  int count = 0;
  for (const std::string& line : logMessages()) {
    count += line == message ? 1 : 0;
  }
  return count;
}

// If the start fails, gtest skips the test body but still calls TearDown.
void EngineTest::SetUp() { ASSERT_EQ(startEngine(config()), 0) << logText(); }

void EngineTest::TearDown() { stopEngine(); }

}  // namespace obtest
