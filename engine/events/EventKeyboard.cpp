#include "events/EventKeyboard.h"

namespace ob {

EventKeyboard::EventKeyboard() : m_key(-1), m_keyboard_action(-1) { setType(KEYBOARD_EVENT); }

void EventKeyboard::setKey(int key) { m_key = key; }
int EventKeyboard::getKey() const { return m_key; }
void EventKeyboard::setKeyboardAction(int action) { m_keyboard_action = action; }
int EventKeyboard::getKeyboardAction() const { return m_keyboard_action; }

}  // namespace ob
