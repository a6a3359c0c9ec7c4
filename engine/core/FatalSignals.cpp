// POSIX signals. Another system ends a crashing program its own way (a
// structured exception filter on Windows): this file is what it replaces.
#include "core/FatalSignals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>

namespace ob {

namespace {

struct Fatal {
  int signal;
  const char* name;
  struct sigaction previous;
};
Fatal g_fatal[] = {
    {SIGSEGV, "SIGSEGV (segmentation fault)", {}},
    {SIGABRT, "SIGABRT (abort)", {}},
    {SIGBUS, "SIGBUS (bus error)", {}},
    {SIGFPE, "SIGFPE (arithmetic error)", {}},
};

// The log and the terminal: room to spare.
constexpr std::size_t MOST_JOINED = 8;
FatalSignals::LastWords g_joined[MOST_JOINED];
volatile std::sig_atomic_t g_count = 0;

void onFatal(int signal) {
  const int saved_errno = errno;
  Fatal* p_fatal = nullptr;
  for (Fatal& fatal : g_fatal) {
    if (fatal.signal == signal) {
      p_fatal = &fatal;
    }
  }
  if (p_fatal == nullptr) {
    return;
  }
  for (int i = g_count - 1; i >= 0; i--) {
    g_joined[i](signal, p_fatal->name);
  }
  // Whatever had the signal before has it next, as if the chain had never
  // been there; an ignored crash would only come back: the default ends it.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(signal, p_fatal->previous.sa_handler == SIG_IGN ? &fallback : &p_fatal->previous, nullptr);
  errno = saved_errno;
  raise(signal);
}

}  // namespace

void FatalSignals::join(LastWords last_words) {
  const auto end = g_joined + g_count;
  if (last_words == nullptr || std::find(g_joined, end, last_words) != end ||
      static_cast<std::size_t>(g_count) == MOST_JOINED) {
    return;
  }
  g_joined[g_count] = last_words;
  g_count = g_count + 1;
  if (g_count > 1) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = onFatal;
  sigemptyset(&action.sa_mask);
  // A crash in the last words themselves ends the program by default.
  action.sa_flags = SA_RESETHAND;
  for (Fatal& fatal : g_fatal) {
    sigaction(fatal.signal, &action, &fatal.previous);
  }
}

void FatalSignals::leave(LastWords last_words) {
  const auto end = g_joined + g_count;
  const auto found = std::find(g_joined, end, last_words);
  if (found == end) {
    return;
  }
  std::copy(found + 1, end, found);
  g_count = g_count - 1;
  if (g_count > 0) {
    return;
  }
  for (const Fatal& fatal : g_fatal) {
    sigaction(fatal.signal, &fatal.previous, nullptr);
  }
}

}  // namespace ob
