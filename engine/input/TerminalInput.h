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
    KEY_HOLD,     ///< A key is down again without a new press: its repeats began.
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
/// Escape, the arrows, Home, End, Insert, Delete, Page Up, Page Down and F1
/// to F12, with Shift, Ctrl and Alt where the terminal tells them. Each
/// call of feed is one step of the game.
///
/// Where the terminal speaks the kitty keyboard protocol
/// (setKeyboardProtocol), it tells presses, repeats and releases, and a
/// game sees exactly what a window gives. Elsewhere a terminal sends a key
/// when it goes down and again and again while it is held, and never its
/// release, so:
/// - a tap is a press, and a release at the next step;
/// - the same key again sooner than FIRST_REPEAT_MIN_MS after it came is a
///   new press (a letter typed twice is two presses, two texts);
/// - the same key again later, followed by more within REPEAT_GAP_MS, is
///   the terminal repeating it: the key is held again without a new press
///   (KEY_HOLD), and released when its repeats stop for REPEAT_GAP_MS. Came
///   again later but alone, it was a second tap: pressed then (REPEAT_GAP_MS
///   late), and released at the next step.
/// So a held key is a press, a release at the next step, then held once
/// the terminal's repeats begin (a game cannot tell a hold from a tap
/// before), and a release when they stop; its first repeat is never a
/// second press.
///
/// A sequence cut short waits for its rest, however it is cut; an Escape
/// with nothing after it waits ESCAPE_WAIT_MS, then is the key. Only
/// well-formed UTF-8 is text: a bad sequence is dropped.
///
/// Replies to the terminal's queries (the keyboard protocol's, the device
/// attributes) are taken for what they are, however late, never as keys.
class TerminalInput {
 public:
  /// The shortest pause before a terminal repeats a key held down (they
  /// wait 250 to 660 ms): the same key sooner is typed again.
  static constexpr std::int64_t FIRST_REPEAT_MIN_MS = 200;
  /// How long a repeating key stays down after its last repeat.
  static constexpr std::int64_t REPEAT_GAP_MS = 120;
  /// How long an Escape at the end of what came waits for the rest of a
  /// sequence (over a slow link it may come apart) before it is the key.
  static constexpr std::int64_t ESCAPE_WAIT_MS = 50;

  /// The events the bytes make in a step at `now_ms`. A sequence cut short
  /// at the end waits for the rest in the next call.
  std::vector<TerminalEvent> feed(std::string_view bytes, std::int64_t now_ms);
  /// What a step with nothing from the terminal gives at `now_ms`.
  std::vector<TerminalEvent> releasesDue(std::int64_t now_ms);
  /// Releases every key held.
  std::vector<TerminalEvent> releaseAll();

  /// Whether keys come as the kitty keyboard protocol reports them, with
  /// their releases.
  void setKeyboardProtocol(bool on);

 private:
  // A key the terminal sent lately, and what it is taken for.
  struct Tracked {
    enum Phase : std::uint8_t {
      TAPPED,        // pressed; released at the next step unless it comes again
      RELEASED,      // let go; remembered to tell a repeat from a new press
      MAYBE_REPEAT,  // came again after a pause: a repeat if more follows
      HOLDING,       // repeating
    };
    TerminalEvent press;
    std::int64_t last_ms;
    Phase phase;
    bool came_this_step;
  };

  // One input at the front of the bytes: how many bytes it took, 0 when it
  // is cut short.
  std::size_t decodeOne(std::string_view bytes, std::int64_t now_ms, std::vector<TerminalEvent>& events);
  std::size_t decodeEscape(std::string_view bytes, std::int64_t now_ms, std::vector<TerminalEvent>& events);
  std::size_t decodeMouse(std::string_view bytes, std::vector<TerminalEvent>& events) const;
  void decodeKitty(char final, std::string_view body, std::int64_t now_ms, std::vector<TerminalEvent>& events);
  void keyFromTerminal(TerminalEvent press, std::int64_t now_ms, std::vector<TerminalEvent>& events);
  void settle(std::int64_t now_ms, std::vector<TerminalEvent>& events);
  static void pressed(const TerminalEvent& press, std::vector<TerminalEvent>& events);

  std::string m_pending;
  std::vector<Tracked> m_keys;
  bool m_protocol = false;
  // When a lone Escape began waiting; -1 when none waits.
  std::int64_t m_escape_since = -1;
};

}  // namespace ob
