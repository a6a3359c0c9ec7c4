#pragma once

namespace ob {

/// A crash's last words, one chain for the whole program: on SIGSEGV,
/// SIGABRT, SIGBUS or SIGFPE, every function joined runs, the latest joined
/// first, and the program then ends as the signal would have (by whatever
/// handled it before the chain, a sanitizer's handler say, or by default).
/// The log joins it to write its buffer and a last line, the terminal to
/// give the terminal back. They run in a signal handler: async-signal-safe
/// calls only.
class FatalSignals {
 public:
  /// What runs: the signal, and its name for a last line.
  using LastWords = void (*)(int signal, const char* name);

  /// Joins the chain (the signals are taken when the first joins); joining
  /// twice is once.
  static void join(LastWords last_words);
  /// Leaves it (the signals given back as they were when the last leaves).
  static void leave(LastWords last_words);
};

}  // namespace ob
