#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ob {

/// What happened to a key.
enum KeyboardAction : std::int32_t {
  NO_KEY_ACTION = -1,
  KEY_PRESS,
  KEY_RELEASE,
  KEY_HELD,
};

/// What the mouse did.
enum MouseAction : std::int32_t {
  NO_MOUSE_ACTION = -1,
  MOUSE_CLICK,
  MOUSE_HELD,
  MOUSE_MOVE,
  MOUSE_WHEEL,  ///< The wheel turned: EventMouse::getWheelDelta.
};

/// The mouse buttons the engine reports.
enum MouseButton : std::int32_t {
  NO_BUTTON = -1,
  BUTTON_LEFT,
  BUTTON_RIGHT,
  BUTTON_MIDDLE,
};

/// The keys the engine reports; other keys arrive as NO_KEY.
enum Key : std::int32_t {
  NO_KEY = -1,
  KEY_SPACE,
  KEY_ENTER,
  KEY_ESCAPE,
  KEY_TAB,
  KEY_LEFT_ARROW,
  KEY_RIGHT_ARROW,
  KEY_UP_ARROW,
  KEY_DOWN_ARROW,
  KEY_PAUSE,
  KEY_MINUS,
  KEY_PLUS,
  KEY_TILDE,
  KEY_PERIOD,
  KEY_COMMA,
  KEY_SLASH,
  KEY_EQUAL,
  KEY_BACKSLASH,
  KEY_MULTIPLY,
  KEY_QUOTE,
  KEY_SEMICOLON,
  KEY_LEFT_CONTROL,
  KEY_RIGHT_CONTROL,
  KEY_LEFT_SHIFT,
  KEY_RIGHT_SHIFT,
  KEY_F1,
  KEY_F2,
  KEY_F3,
  KEY_F4,
  KEY_F5,
  KEY_F6,
  KEY_F7,
  KEY_F8,
  KEY_F9,
  KEY_F10,
  KEY_F11,
  KEY_F12,
  KEY_A,
  KEY_B,
  KEY_C,
  KEY_D,
  KEY_E,
  KEY_F,
  KEY_G,
  KEY_H,
  KEY_I,
  KEY_J,
  KEY_K,
  KEY_L,
  KEY_M,
  KEY_N,
  KEY_O,
  KEY_P,
  KEY_Q,
  KEY_R,
  KEY_S,
  KEY_T,
  KEY_U,
  KEY_V,
  KEY_W,
  KEY_X,
  KEY_Y,
  KEY_Z,
  KEY_1,
  KEY_2,
  KEY_3,
  KEY_4,
  KEY_5,
  KEY_6,
  KEY_7,
  KEY_8,
  KEY_9,
  KEY_0,
  KEY_BACKSPACE,
  KEY_LEFT_BRACKET = 74,
  KEY_RIGHT_BRACKET,
  KEY_BACKQUOTE,
  KEY_HOME,
  KEY_END,
  KEY_INSERT,
  KEY_DELETE,
  KEY_PAGE_UP,
  KEY_PAGE_DOWN,
};

/// One key of the engine: its one-character name ("" for keys without one)
/// and whether it is reported held each step.
struct KeyInfo {
  Key key;           ///< The key.
  const char* name;  ///< Its one-character name, or "".
  bool held;         ///< Reported held each step while down.
};

/// Every key, the held ones first in the order they are reported held.
[[nodiscard]] std::span<const KeyInfo> keyTable();
/// How many keys are reported held: the first of keyTable.
[[nodiscard]] std::size_t heldKeyCount();
/// Where a key stands among the held keys, or -1.
[[nodiscard]] int heldKeyIndex(Key key);

/// The key's one-character name; "" for keys without one and unknown values.
std::string keyToString(Key key);

/// Whether the number is one of the keys above (NO_KEY is not).
[[nodiscard]] bool isKey(int code);

}  // namespace ob
