#pragma once

#include "events/Event.h"

namespace ob {

/// "ob-keyboard".
inline const std::string KEYBOARD_EVENT = "ob-keyboard";

/// A key and what happened to it (the values of the input manager's tables).
class EventKeyboard : public Event {
 public:
  EventKeyboard();

  /// A Key (input/Key.h).
  virtual void setKey(int key);
  /// A Key (input/Key.h); NO_KEY for keys the engine does not report.
  virtual int getKey() const;
  /// KEY_PRESS, KEY_RELEASE or KEY_HELD.
  virtual void setKeyboardAction(int action);
  /// KEY_PRESS, KEY_RELEASE or KEY_HELD.
  virtual int getKeyboardAction() const;

 private:
  int m_key;
  int m_keyboard_action;
};

}  // namespace ob
