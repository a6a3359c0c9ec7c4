// One chain of last words on a crash: whoever joined last speaks first, and
// the program then dies of the signal as it would have.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "core/FatalSignals.h"

namespace {

void say(const char* p_text) {
  std::size_t length = 0;
  while (p_text[length] != '\0') {
    length++;
  }
  static_cast<void>(::write(STDERR_FILENO, p_text, length));
}

// Killed by the signal, or (under a sanitizer, whose handler had it before)
// ended by the sanitizer's report: anything but a clean exit.
bool diedOfIt(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

void first(int /*signal*/, const char* /*name*/) { say("first\n"); }
void second(int /*signal*/, const char* p_name) {
  say("second ");
  say(p_name);
  say("\n");
}

TEST(FatalSignalsDeathTest, Crash_LatestJoinedFirstThenTheSignalsOwnEnd) {
  EXPECT_EXIT(
      {
        ob::FatalSignals::join(first);
        ob::FatalSignals::join(second);
        ob::FatalSignals::join(first);  // once is enough
        std::raise(SIGFPE);
      },
      diedOfIt, "^second SIGFPE \\(arithmetic error\\)\nfirst\n");
}

TEST(FatalSignalsDeathTest, Left_SaysNothing) {
  EXPECT_EXIT(
      {
        ob::FatalSignals::join(first);
        ob::FatalSignals::join(second);
        ob::FatalSignals::leave(second);
        std::raise(SIGBUS);
      },
      diedOfIt, "^first\n");
}

}  // namespace
