#pragma once

#include "events/Event.h"

namespace ob {

inline const std::string KEYBOARD_EVENT = "ob-keyboard";

/// A key and what happened to it (the values of the input manager's tables).
class EventKeyboard : public Event {
 public:
  EventKeyboard();

  virtual void setKey(int key);
  virtual int getKey() const;
  virtual void setKeyboardAction(int action);
  virtual int getKeyboardAction() const;

 private:
  int m_key;
  int m_keyboard_action;
};

}  // namespace ob
