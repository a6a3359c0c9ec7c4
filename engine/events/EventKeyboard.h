#pragma once

#include <cstdint>

#include "events/Event.h"

namespace ob {

// Declared whole in input/Key.h, which a game compares them with anyway.
enum Key : std::int32_t;
enum KeyboardAction : std::int32_t;

/// The modifier keys down at the time of a keyboard event, as bits.
enum KeyModifier : int {
  MODIFIER_SHIFT = 1,
  MODIFIER_CONTROL = 2,
  MODIFIER_ALT = 4,
  MODIFIER_SYSTEM = 8,  ///< The Windows, Command or Super key.
};

/// "ob-keyboard".
inline const std::string KEYBOARD_EVENT = "ob-keyboard";

/// A key and what happened to it (the values of the input manager's tables).
class EventKeyboard : public Event {
 public:
  EventKeyboard();

  /// A Key (input/Key.h).
  virtual void setKey(int key);
  /// A Key (input/Key.h); NO_KEY for keys the engine does not report.
  virtual Key getKey() const;
  /// KEY_PRESS, KEY_RELEASE or KEY_HELD.
  virtual void setKeyboardAction(int action);
  /// KEY_PRESS, KEY_RELEASE or KEY_HELD.
  virtual KeyboardAction getKeyboardAction() const;

  /// The KeyModifier bits of the modifier keys down at the time of the event.
  void setModifiers(int modifiers);
  /// The KeyModifier bits.
  int getModifiers() const;
  /// Whether a Shift key was down at the time of the event.
  bool isShift() const;
  /// Whether a Control key was down.
  bool isControl() const;
  /// Whether an Alt key was down.
  bool isAlt() const;
  /// Whether a System key (Windows, Command, Super) was down.
  bool isSystem() const;

 private:
  int m_key;
  int m_keyboard_action;
  int m_modifiers;
};

}  // namespace ob
