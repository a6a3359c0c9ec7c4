#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/Key.h"

namespace ob {

/// One thing a terminal told: a key down or up, text typed, a mouse button
/// down or up, the mouse moved or its wheel turned. Positions are the
/// terminal's column and row, from 0.
struct TerminalEvent {
  /// What happened.
  enum Kind : std::uint8_t {
    KEY_DOWN,     ///< A key went down.
    KEY_UP,       ///< A key was let go (as far as a terminal tells).
    TEXT,         ///< A character was typed.
    BUTTON_DOWN,  ///< A mouse button went down.
    BUTTON_UP,    ///< A mouse button was let go.
    MOVE,         ///< The mouse moved.
    WHEEL,        ///< The mouse wheel turned.
  };

  Kind kind = KEY_DOWN;            ///< What happened.
  Key key = NO_KEY;                ///< The key, for KEY_DOWN and KEY_UP.
  MouseButton button = NO_BUTTON;  ///< The button, for BUTTON_DOWN and BUTTON_UP.
  char32_t text = 0;               ///< The character, for TEXT.
  int column = 0;                  ///< The mouse's column, from 0.
  int row = 0;                     ///< The mouse's row, from 0.
  int wheel = 0;                   ///< +1 a turn away from the player, -1 towards.
  bool shift = false;              ///< Shift was down.
  bool control = false;            ///< Ctrl was down.
  bool alt = false;                ///< Alt was down.

  /// Every field the same.
  bool operator==(const TerminalEvent& other) const = default;
};

/// Turns what a text terminal sends into key, text and mouse events, so a
/// game plays the same in a terminal as in a window: keys, typed text, and
/// the mouse's buttons, wheel and movement from SGR mouse reports.
///
/// Keys: letters, digits, punctuation, space, Enter, Tab, Backspace,
/// Escape, the arrows and F1 to F12, with Shift, Ctrl and Alt where the
/// terminal tells them. A terminal sends no releases, only the key again
/// while it is held down: a key counts as released when it has not come
/// again for FIRST_REPEAT_MS after it was pressed (the terminal's pause
/// before it repeats), or for REPEAT_GAP_MS once it repeats. A key that
/// comes again more slowly than repeats do, before its release, is released
/// and pressed again: a key tapped twice is two presses.
class TerminalInput {
 public:
  /// How long a pressed key stays down with nothing more from the terminal.
  static constexpr std::int64_t FIRST_REPEAT_MS = 550;
  /// How long a repeating key stays down after its last repeat.
  static constexpr std::int64_t REPEAT_GAP_MS = 120;

  /// The events the bytes make, received at `now_ms`. A sequence cut short
  /// at the end waits for the rest in the next call.
  std::vector<TerminalEvent> feed(std::string_view bytes, std::int64_t now_ms);
  /// The releases due by `now_ms`.
  std::vector<TerminalEvent> releasesDue(std::int64_t now_ms);
  /// Releases every key held.
  std::vector<TerminalEvent> releaseAll();

 private:
  struct Held {
    TerminalEvent press;
    std::int64_t last_ms;
    bool repeating;
  };

  // One input at the front of the bytes: how many bytes it took, 0 when it
  // is cut short.
  std::size_t decodeOne(std::string_view bytes, std::int64_t now_ms, std::vector<TerminalEvent>& events);
  std::size_t decodeEscape(std::string_view bytes, std::int64_t now_ms, std::vector<TerminalEvent>& events);
  std::size_t decodeMouse(std::string_view bytes, std::vector<TerminalEvent>& events) const;
  void keyFromTerminal(TerminalEvent press, std::int64_t now_ms, std::vector<TerminalEvent>& events);

  std::string m_pending;
  std::vector<Held> m_held;
};

}  // namespace ob
