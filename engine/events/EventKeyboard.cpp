/*
 * Holds a key, an action and a modifier mask as plain ints; the getters cast the first two to the
 * enums of input/Key.h. The setters check nothing, and key and action read as -1 until set.
 */
#include "events/EventKeyboard.h"

namespace ob {

EventKeyboard::EventKeyboard() : m_key(-1), m_keyboard_action(-1), m_modifiers(0) { setType(KEYBOARD_EVENT); }

void EventKeyboard::setKey(int key) { m_key = key; }
Key EventKeyboard::getKey() const { return static_cast<Key>(m_key); }
void EventKeyboard::setKeyboardAction(int action) { m_keyboard_action = action; }
KeyboardAction EventKeyboard::getKeyboardAction() const {
  return static_cast<KeyboardAction>(m_keyboard_action);
}
void EventKeyboard::setModifiers(int modifiers) { m_modifiers = modifiers; }
int EventKeyboard::getModifiers() const { return m_modifiers; }
// Each test masks one bit: modifiers of 5 (1 + 4) mean Shift and Alt.
bool EventKeyboard::isShift() const { return (m_modifiers & MODIFIER_SHIFT) != 0; }
bool EventKeyboard::isControl() const { return (m_modifiers & MODIFIER_CONTROL) != 0; }
bool EventKeyboard::isAlt() const { return (m_modifiers & MODIFIER_ALT) != 0; }
bool EventKeyboard::isSystem() const { return (m_modifiers & MODIFIER_SYSTEM) != 0; }

}  // namespace ob
