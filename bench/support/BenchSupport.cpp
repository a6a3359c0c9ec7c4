/*
 * Runs benchmark measurements in forked child processes and times repeated calls. A child sends
 * its numbers back through a pipe as raw doubles, and the parent reads them before reaping it.
 * Configuration reaches the engine through a file and environment variables, so these are set
 * before start-up.
 */
#include "support/BenchSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/GameManager.h"

namespace obbench {

std::pair<double, double> inChildPair(const std::function<std::pair<double, double>()>& measure) {
  int fds[2];
  if (pipe(fds) != 0) {
    return {-1, -1};
  }
  // Text still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::pair<double, double> result = measure();
    const double both[2] = {result.first, result.second};
    [[maybe_unused]] const ssize_t written = write(fds[1], both, sizeof(both));
    close(fds[1]);
    // _Exit skips the static destructors and exit handlers inherited from the parent.
    std::_Exit(0);
  }
  // If the parent kept this write end open, a child that died without writing would leave the read
  // below waiting forever.
  close(fds[1]);
  double both[2] = {-1, -1};
  if (read(fds[0], both, sizeof(both)) != static_cast<ssize_t>(sizeof(both))) {
    both[0] = both[1] = -1;
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {both[0], both[1]};
}

double inChild(const std::function<double()>& measure) {
  return inChildPair([&measure] { return std::pair<double, double>(measure(), 0.0); }).first;
}

void configureEngine(const std::string& config) {
  const std::string path = "/tmp/orbane-bench-config-" + std::to_string(getpid()) + ".txt";
  std::ofstream(path) << config;
  setenv("ORBANE_CONFIG", path.c_str(), 1);
  setenv("ORBANE_LOG", ("/tmp/orbane-bench-" + std::to_string(getpid()) + ".log").c_str(), 1);
}

int startEngine(const std::string& config) {
  configureEngine(config);
  return ob::GameManager::getInstance().startUp();
}

double secondsPerCall(const std::function<void()>& step, int warm_up, int min_calls,
                      double min_seconds) {
  for (int i = 0; i < warm_up; i++) {
    step();
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  int calls = 0;
  double elapsed = 0;
  // Both minimums must be met: with 10 calls and 0.5 s, a 0.01 s step runs about 50 times, a 0.1 s
  // step 10 times.
  while (calls < min_calls || elapsed < min_seconds) {
    step();
    calls++;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  return elapsed / calls;
}

}  // namespace obbench
