#pragma once

#include <string>

namespace ob {

/// The X11 platform's one question before a window opens: is there a
/// display to open it on?
///
/// SFML aborts the process when it cannot reach an X server, so a missing
/// display is found first and becomes an ordinary start-up failure. The
/// probe stays connected until it is destroyed: keep it alive until SFML has
/// its own connection, or a server that resets when its last client leaves
/// would go away in between.
class DisplayProbe {
 public:
  /// Connects to the display DISPLAY names. A named display that turns the
  /// probe away (a resetting server does, for a moment) gets more tries, two
  /// seconds in all.
  DisplayProbe();
  ~DisplayProbe();
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;

  /// True when connected.
  [[nodiscard]] bool reachable() const;
  /// Why not, for the log: "DISPLAY is not set." or "cannot connect to 'NAME'."
  [[nodiscard]] std::string reason() const;

 private:
  void* m_p_display;  // Xlib's Display, kept out of the header with its macros.
};

}  // namespace ob
