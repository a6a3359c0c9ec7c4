#pragma once

namespace ob {

/// Ctrl+C, SIGTERM and SIGHUP, for a game in a window or headless (the
/// terminal display has its own, which also gives the terminal back): the
/// first asks the game to stop, and the game loop ends its step and the
/// game as closing the window does, its recording and log complete, exit
/// status 0; a second ends the program at once, as the signal would.
/// Installed by the game manager when `signals` is true (the default).
class StopSignals {
 public:
  /// Takes the three signals; those installed before are kept for uninstall.
  static void install();
  /// Gives them back as they were.
  static void uninstall();
  /// True once after a first signal asked the game to stop.
  [[nodiscard]] static bool takeRequest();
};

}  // namespace ob
