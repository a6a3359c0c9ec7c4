#pragma once

#include <vector>

namespace ob {

/// One event a run delivered, as a recording holds it.
struct RecordedEvent {
  /// An event's kind.
  static constexpr int KEYBOARD = 0;  ///< A key.
  static constexpr int MOUSE = 1;     ///< The mouse.
  static constexpr int CLOSE = 2;     ///< The window closed.
  static constexpr int TEXT = 3;      ///< A character typed.
  static constexpr int JOYSTICK = 4;  ///< A joystick.

  long step;   ///< The step it is delivered in.
  int kind;    ///< KEYBOARD, MOUSE, CLOSE, TEXT or JOYSTICK.
  int action;  ///< The keyboard, mouse or joystick action.
  int code;    ///< The key, the mouse button, the character's code point, or the joystick's button or axis.
  float x;     ///< The mouse position in view cells.
  float y;     ///< The mouse position in view cells.
  float value = 0.0f;  ///< The wheel's turn, or the joystick axis's position.
  int modifiers = 0;   ///< A key's KeyModifier bits.
  int device = 0;      ///< The joystick.
};

/// A recorded run: the seed it used, what it delivered at which step, and
/// how many steps it took.
struct RecordedRun {
  /// `end` of a run cut short: its game crashed or was killed.
  static constexpr long NO_END = -1;

  int seed = 0;                       ///< The random seed the run used.
  long end = NO_END;                  ///< The step after its last one, or NO_END.
  std::vector<RecordedEvent> events;  ///< What it delivered, in order.

  /// Whether the run says where it ended.
  [[nodiscard]] bool hasEnd() const;
};

}  // namespace ob
