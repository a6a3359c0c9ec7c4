// How fast the fishing game replays a recording headless with real_time off:
// the recorded session of the tests, and the same session stretched to five
// minutes of play (its quitting left out, so the game plays on: fish, cans,
// game over, the title). Steps per second, and how many times faster than
// the game runs in real time.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "input/Key.h"

namespace {

const std::string GAME_DIR = ORBANE_BENCH_GAME_DIR;

std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The number after the first line that starts with `key`, or -1.
long numberAfter(const std::string& recording, const std::string& key) {
  const auto at = recording.find("\n" + key + " ");
  return at == std::string::npos ? -1 : std::stol(recording.substr(at + key.size() + 2));
}

double stepsPerSecondInRealTime(const std::string& recording) {
  return 1000.0 / static_cast<double>(numberAfter(recording, "setting frame_time"));
}

// The session with its Q keys and its end left out, ending at `steps`.
std::string stretched(const std::string& session, long steps) {
  const std::string q = " " + std::to_string(ob::KEY_Q);
  std::istringstream lines(session);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    const bool q_key = line.find(" keyboard ") != std::string::npos && line.size() > q.size() &&
                       line.compare(line.size() - q.size(), q.size(), q) == 0;
    if (!q_key && line.rfind("end ", 0) != 0) {
      kept += line + "\n";
    }
  }
  return kept + "end " + std::to_string(steps) + "\n";
}

// Seconds one headless replay takes, start-up and shutdown included; -1 if
// the game failed.
double replaySeconds(const std::string& recording) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("ORBANE_CONFIG", "/tmp/orbane-replay-bench-config.txt", 1);
    setenv("ORBANE_REPLAY", recording.c_str(), 1);
    setenv("ORBANE_LOG", "/tmp/orbane-replay-bench.log", 1);
    if (chdir(GAME_DIR.c_str()) != 0 || freopen("/dev/null", "w", stderr) == nullptr) {
      std::_Exit(126);
    }
    execl("./fishing", "fishing", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void report(const char* name, const std::string& recording) {
  const std::string text = readFile(recording);
  const long steps = numberAfter(text, "end");
  const double real_time = stepsPerSecondInRealTime(text);
  double best = -1;
  for (int run = 0; run < 5; run++) {
    const double seconds = replaySeconds(recording);
    if (seconds < 0) {
      std::printf("%s: the replay failed; see /tmp/orbane-replay-bench.log\n", name);
      return;
    }
    best = best < 0 ? seconds : std::min(best, seconds);
  }
  const double rate = static_cast<double>(steps) / best;
  std::printf("%-34s %6ld steps (%5.1f s of play) in %6.3f s: %8.0f steps/s, %5.0fx real time\n", name,
              steps, static_cast<double>(steps) / real_time, best, rate, rate / real_time);
}

}  // namespace

int main() {
  writeFile("/tmp/orbane-replay-bench-config.txt",
            readFile(GAME_DIR + "/ob-config.txt") + "\n,headless:true,real_time:false\n");
  const std::string session = readFile(ORBANE_BENCH_SESSION);
  const std::string five_minutes = "/tmp/orbane-replay-bench-five-minutes.txt";
  writeFile(five_minutes, stretched(session, static_cast<long>(5 * 60 * stepsPerSecondInRealTime(session))));
  std::printf("Headless replays of the fishing game, best of 5, start-up included:\n");
  report("the tests' session", ORBANE_BENCH_SESSION);
  report("five minutes of play", five_minutes);
  return 0;
}
