// The test programs' entry point. Every test case runs in a process of its
// own, forked from this one before any case has run, so that the engine's
// process-wide managers start fresh for each: what a fresh process would
// give, without its start-up (loading the libraries, the sanitizers' own
// set-up, registering the cases), which costs more than most cases.
//
// A program built with ORBANE_TEST_XSERVER (the server script's path, and
// ORBANE_TEST_XSERVER_RESET for a server that resets whenever its last
// client leaves) gives each case an X server of its own too, started before
// the case and ended after it.
//
// Only a death test's re-run of the program (gtest asks for it with a flag)
// runs its case in this process, and a listing runs none.
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/CaseFilter.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Named, not anonymous: the program's other sources may share its unit.
namespace obtest_main {

using Clock = std::chrono::steady_clock;

// A case that runs longer is stopped and failed.
constexpr auto CASE_TIME_LIMIT = std::chrono::seconds(300);

// The cases this run selects, in gtest's order: the filter, the disabled
// ones left out, and the shard (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX, read
// by gtest as it starts) counted over the runnable cases as gtest counts
// them.
std::vector<std::string> selectedCases(int shards, int shard) {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  const std::string filter = GTEST_FLAG_GET(filter);
  const bool disabled_too = GTEST_FLAG_GET(also_run_disabled_tests);
  std::vector<std::string> cases;
  int runnable = 0;
  for (int s = 0; s < unit.total_test_suite_count(); s++) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); t++) {
      const testing::TestInfo& info = *suite.GetTestInfo(t);
      const std::string name = std::string(suite.name()) + "." + info.name();
      const bool disabled = std::string_view(suite.name()).starts_with("DISABLED_") ||
                            std::string_view(info.name()).starts_with("DISABLED_");
      if (!obtest::filterMatches(filter, name) || (disabled && !disabled_too)) {
        continue;
      }
      if (runnable++ % shards == shard) {
        cases.push_back(name);
      }
    }
  }
  return cases;
}

// An X server for one case: the script runs a shell on a server of its own;
// the shell says the display's name and waits for its input to end.
class XServer {
 public:
  XServer(const char* script, bool resetting) {
    int to_server[2];
    int from_server[2];
    if (pipe2(to_server, O_CLOEXEC) != 0 || pipe2(from_server, O_CLOEXEC) != 0) {
      return;
    }
    m_pid = fork();
    if (m_pid == 0) {
      dup2(to_server[0], STDIN_FILENO);
      dup2(from_server[1], STDOUT_FILENO);
      const char* shell = "echo \"$DISPLAY\"; exec cat >/dev/null";
      if (resetting) {
        execl(script, script, "--reset", "sh", "-c", shell, static_cast<char*>(nullptr));
      } else {
        execl(script, script, "sh", "-c", shell, static_cast<char*>(nullptr));
      }
      _exit(127);
    }
    close(to_server[0]);
    close(from_server[1]);
    m_input = to_server[1];
    if (std::FILE* said = fdopen(from_server[0], "r")) {
      char line[64] = "";
      if (std::fgets(line, sizeof line, said) != nullptr) {
        m_display.assign(line, std::strcspn(line, "\r\n"));
      }
      std::fclose(said);
    } else {
      close(from_server[0]);
    }
  }
  ~XServer() {
    if (m_input >= 0) {
      close(m_input);
    }
    if (m_pid > 0) {
      int status = 0;
      waitpid(m_pid, &status, 0);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":21", or empty when no server started.
  const std::string& display() const { return m_display; }
  // What the case's process must not keep open: the server ends when it closes.
  int input() const { return m_input; }

 private:
  pid_t m_pid = -1;
  int m_input = -1;
  std::string m_display;
};

// Waits for the process to end, at most until the deadline; its wait
// status, or nothing when the deadline passed first.
std::optional<int> waitUntil(pid_t pid, Clock::time_point deadline) {
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  std::optional<int> status;
  while (true) {
    int ended_status = 0;
    const pid_t ended = waitpid(pid, &ended_status, WNOHANG);
    if (ended != 0) {
      status = ended == pid ? ended_status : -1;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      break;
    }
    if (handle >= 0) {
      pollfd ready{handle, POLLIN, 0};
      poll(&ready, 1, static_cast<int>(std::min<long long>(left, 1000)));
    } else {
      usleep(2000);
    }
  }
  if (handle >= 0) {
    close(handle);
  }
  return status;
}

std::string readAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, n);
  }
  return text;
}

// Runs one case in a process of its own; whether it passed. Its output is
// shown only when it did not.
bool runCase(const std::string& name, const char* x_server, bool resetting) {
  std::FILE* output = std::tmpfile();
  if (output == nullptr) {
    std::perror("tmpfile");
    return false;
  }
  const auto start = Clock::now();
  std::printf("[ RUN      ] %s\n", name.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  std::string refusal;
  int status = -1;
  {
    std::unique_ptr<XServer> server;
    if (x_server != nullptr) {
      server = std::make_unique<XServer>(x_server, resetting);
      if (server->display().empty()) {
        refusal = "no X server would start for the case";
      }
    }
    pid_t pid = -1;
    if (refusal.empty()) {
      pid = fork();
    }
    if (pid == 0) {
      if (server) {
        close(server->input());
        setenv("DISPLAY", server->display().c_str(), 1);
      }
      dup2(fileno(output), STDOUT_FILENO);
      dup2(fileno(output), STDERR_FILENO);
      std::fclose(output);
      GTEST_FLAG_SET(total_shards, -1);
      GTEST_FLAG_SET(shard_index, -1);
      GTEST_FLAG_SET(filter, name);
      std::exit(RUN_ALL_TESTS());
    }
    if (pid > 0) {
      const std::optional<int> ended = waitUntil(pid, start + CASE_TIME_LIMIT);
      if (!ended) {
        refusal = "stopped after " + std::to_string(CASE_TIME_LIMIT.count()) + " s";
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      } else if (*ended == -1) {
        refusal = "could not wait for the case's process";
      } else {
        status = *ended;
      }
    } else if (refusal.empty()) {
      refusal = std::string("fork: ") + std::strerror(errno);
    }
  }
  const bool passed = refusal.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  if (!passed) {
    std::fputs(readAll(output).c_str(), stdout);
    if (!refusal.empty()) {
      std::printf("%s\n", refusal.c_str());
    } else if (WIFSIGNALED(status)) {
      std::printf("ended by signal %d\n", WTERMSIG(status));
    } else {
      std::printf("exit status %d\n", WEXITSTATUS(status));
    }
  }
  std::printf("[ %s ] %s (%lld ms)\n", passed ? "      OK" : " FAILED ", name.c_str(), static_cast<long long>(ms));
  std::fclose(output);
  return passed;
}

}  // namespace obtest_main

int main(int argc, char** argv) {
  using namespace obtest_main;
  testing::InitGoogleTest(&argc, argv);
#if defined(ORBANE_TEST_XSERVER)
  const char* x_server = ORBANE_TEST_XSERVER;
#else
  const char* x_server = nullptr;
#endif
#if defined(ORBANE_TEST_XSERVER_RESET)
  const bool resetting = true;
#else
  const bool resetting = false;
#endif
  if (GTEST_FLAG_GET(list_tests) || !GTEST_FLAG_GET(internal_run_death_test).empty()) {
    return RUN_ALL_TESTS();
  }
  int shards = GTEST_FLAG_GET(total_shards);
  int shard = GTEST_FLAG_GET(shard_index);
  if (shards == -1 && shard == -1) {
    shards = 1;
    shard = 0;
  } else if (shards < 1 || shard < 0 || shard >= shards) {
    std::fprintf(stderr, "Invalid sharding: GTEST_TOTAL_SHARDS=%d, GTEST_SHARD_INDEX=%d\n", shards, shard);
    return 1;
  }
  const std::vector<std::string> cases = selectedCases(shards, shard);
#if defined(__SANITIZE_ADDRESS__)
  // One leak scan here maps in what every case's scan at its end reads
  // (the sanitizers' own untouched data); each forked case then finds it
  // mapped instead of faulting it in page by page.
  __lsan_do_recoverable_leak_check();
#endif
  std::vector<std::string> failed;
  for (const std::string& name : cases) {
    if (!runCase(name, x_server, resetting)) {
      failed.push_back(name);
    }
  }
  std::printf("%zu cases, each in a process of its own; %zu failed\n", cases.size(), failed.size());
  for (const std::string& name : failed) {
    std::printf("  FAILED: %s\n", name.c_str());
  }
  return failed.empty() ? 0 : 1;
}
