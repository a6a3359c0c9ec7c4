// The test programs' entry point. Every test case runs in a process of its
// own, forked from this one before any case has run, so that the engine's
// process-wide managers start fresh for each: what a fresh process would
// give, without its start-up (loading the libraries, the sanitizers' own
// set-up, registering the cases), which costs more than most cases.
//
// A program built with ORBANE_TEST_XSERVER (and ORBANE_TEST_XSERVER_RESET
// for a server that resets whenever its last client leaves) gives each case
// an X server of its own too, started before the case and ended after it.
//
// A case's process ends once the case's own leftovers are gone: what it made
// (its statics, its exit handlers) is torn down and checked for leaks, then
// the process ends at once. What the runner made before the fork, and the
// libraries' own teardown, end once with the runner; each case repeating
// them cost more than many cases do.
//
// Only a death test's re-run of the program (gtest asks for it with a flag)
// runs its case in this process, and a listing runs none.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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

// fork() without its handlers: the sanitizers lock and unlock every bucket
// of their stack table around a fork, which in the child copies the whole
// table (megabytes) page by page. The runner has no other thread, so
// nothing can be held mid-change at the fork.
pid_t forkBare() { return _Fork(); }

// Ends a case's process once the exit handlers the case registered (its
// statics' destructors among them) have run: the leak check, then the end,
// with the status the process exits with.
void endCase(int status, void*) {
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  _exit(status);
}

// An X server for one case, started here with nothing in between: a shell
// and the helpers it would run cost every window case a few processes more.
// The display number is claimed as with-xvfb.sh claims one, with a directory
// made in TMPDIR (atomic), so runs and scripts side by side never share a
// server; and the server listens only on its socket file in /tmp, as the
// script's does.
class XServer {
 public:
  explicit XServer(bool resetting) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string claims = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    for (int n = 20; n <= 400 && m_pid <= 0; n++) {
      const std::string claim = claims + "/.with-xvfb-" + std::to_string(n);
      if (mkdir(claim.c_str(), 0700) != 0) {
        continue;
      }
      if (start(n, resetting)) {
        m_claim = claim;
      } else {
        rmdir(claim.c_str());
      }
    }
  }
  ~XServer() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
      rmdir(m_claim.c_str());
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":21", or empty when no server started.
  const std::string& display() const { return m_display; }

 private:
  // Starts a server on display n; false when it would not come up.
  bool start(int n, bool resetting) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
      return false;
    }
    // Everything the child needs is made here: between vfork and exec it
    // shares this process's memory, so it only makes system calls.
    const std::string display = ":" + std::to_string(n);
    std::vector<const char*> args = {"Xvfb", display.c_str(), "-displayfd", "4", "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp", "-nolisten", "local"};
    // -noreset: a reset when the last client leaves would greet the next
    // client with a server going down.
    if (!resetting) {
      args.push_back("-noreset");
    }
    args.push_back(nullptr);
    // vfork, not fork: the runner's address space is large (the
    // sanitizers' shadow), and a copy of it would only be torn down again
    // by the exec.
    const pid_t pid = vfork();
    if (pid == 0) {
      // The server ends with the runner, however the runner ends. The runner
      // waits until the exec, so it cannot end before this is set.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      // Kept open across the exec, as fd 4 (dup2 onto itself would not).
      if (ready[1] == 4) {
        fcntl(4, F_SETFD, 0);
      } else {
        dup2(ready[1], 4);
      }
      execvp("Xvfb", const_cast<char* const*>(args.data()));
      _exit(127);
    }
    close(ready[1]);
    if (pid < 0) {
      close(ready[0]);
      return false;
    }
    // The server writes its display number once it takes clients, and
    // nothing if it ends first.
    std::string number;
    if (std::FILE* said = fdopen(ready[0], "r")) {
      char line[32] = "";
      if (std::fgets(line, sizeof line, said) != nullptr) {
        number.assign(line, std::strcspn(line, "\r\n"));
      }
      std::fclose(said);
    } else {
      close(ready[0]);
    }
    if (number.empty()) {
      waitpid(pid, nullptr, 0);
      return false;
    }
    m_pid = pid;
    m_display = ":" + number;
    return true;
  }

  pid_t m_pid = -1;
  std::string m_claim;
  std::string m_display;
};

// The GL vendor library an X server's clients load, with Mesa's driver and
// its shader compiler behind it: tens of megabytes to map and relocate, and
// their constructors to run. Loaded once here, before the first fork, each
// window case finds it loaded, as a library the program was linked with.
// Where it is missing, each case loads whichever library it uses.
void loadGlVendor() { dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL); }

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
bool runCase(const std::string& name, bool window, bool resetting) {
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
    if (window) {
      server = std::make_unique<XServer>(resetting);
      if (server->display().empty()) {
        refusal = "no X server would start for the case";
      }
    }
    pid_t pid = -1;
    if (refusal.empty()) {
      pid = forkBare();
    }
    if (pid == 0) {
      // Registered before the case runs, so it runs after every handler the
      // case registers.
      on_exit(endCase, nullptr);
      if (server) {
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
  const bool window = true;
#else
  const bool window = false;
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
  if (window) {
    loadGlVendor();
  }
#if defined(__SANITIZE_ADDRESS__)
  // One leak scan here maps in what every case's scan at its end reads
  // (the sanitizers' own untouched data); each forked case then finds it
  // mapped instead of faulting it in page by page.
  __lsan_do_recoverable_leak_check();
#endif
  std::vector<std::string> failed;
  for (const std::string& name : cases) {
    if (!runCase(name, window, resetting)) {
      failed.push_back(name);
    }
  }
  std::printf("%zu cases, each in a process of its own; %zu failed\n", cases.size(), failed.size());
  for (const std::string& name : failed) {
    std::printf("  FAILED: %s\n", name.c_str());
  }
  return failed.empty() ? 0 : 1;
}
