/*
 * Keeps the current down or up state in bit sets and the last joystick axis positions in an array.
 * The setters and the button queries check their indices first: a write out of range is ignored
 * and such a query answers false. Joystick events enter through take(), which also tells the
 * caller whether there is anything new to deliver.
 */
#include "input/HeldInput.h"

#include "events/EventKeyboard.h"

namespace ob {

namespace {

constexpr bool isButton(int button) { return button >= BUTTON_LEFT && button <= BUTTON_MIDDLE; }

constexpr bool isJoystickButton(int joystick, int button) {
  return joystick >= 0 && joystick < JOYSTICK_COUNT && button >= 0 && button < JOYSTICK_BUTTON_COUNT;
}

}  // namespace

// isButton tests a range and m_buttons has three bits, so both depend on these values.
static_assert(BUTTON_LEFT == 0 && BUTTON_MIDDLE == 2, "the held buttons are left, right and middle");

void HeldInput::setKey(Key key, bool down) {
  // A negative index marks a key that is not reported while held, so there is no bit to set.
  if (const int index = heldKeyIndex(key); index >= 0) {
    m_keys[static_cast<std::size_t>(index)] = down;
  }
}

void HeldInput::setModifierKey(int index, bool down) {
  if (index >= 0 && static_cast<std::size_t>(index) < MODIFIER_KEY_COUNT) {
    m_modifier_keys[static_cast<std::size_t>(index)] = down;
  }
}

void HeldInput::setButton(int button, bool down) {
  if (isButton(button)) {
    m_buttons[static_cast<std::size_t>(button - BUTTON_LEFT)] = down;
  }
}

bool HeldInput::isButtonDown(int button) const {
  return isButton(button) && m_buttons[static_cast<std::size_t>(button - BUTTON_LEFT)];
}

void HeldInput::setJoystickButton(int joystick, int button, bool down) {
  if (isJoystickButton(joystick, button)) {
    // Rows of buttons, one per joystick: button 0 of joystick 1 follows the last button of
    // joystick 0. Checking both numbers matters, as too large a button would land in the next
    // joystick's row.
    m_joystick_buttons[static_cast<std::size_t>(joystick * JOYSTICK_BUTTON_COUNT + button)] = down;
  }
}

bool HeldInput::isJoystickButtonDown(int joystick, int button) const {
  return isJoystickButton(joystick, button) &&
         m_joystick_buttons[static_cast<std::size_t>(joystick * JOYSTICK_BUTTON_COUNT + button)];
}

bool HeldInput::moveAxis(int joystick, int axis, float position) {
  if (joystick < 0 || joystick >= JOYSTICK_COUNT || axis < 0 || axis >= JOYSTICK_AXIS_COUNT) {
    return false;
  }
  float& last = m_axes[static_cast<std::size_t>(joystick * JOYSTICK_AXIS_COUNT + axis)];
  // An exact comparison with no dead zone: the smallest change counts as news. Axes start at 0, so
  // a first report of 0 is dropped.
  if (last == position) {
    return false;
  }
  last = position;
  return true;
}

bool HeldInput::take(const EventJoystick& joystick) {
  const int id = joystick.getJoystick();
  switch (joystick.getJoystickAction()) {
    case JOYSTICK_DISCONNECTED:
      // Clears the state without producing release events; the disconnection itself is still
      // reported as news.
      forgetJoystick(id);
      return true;
    case JOYSTICK_AXIS:
      return moveAxis(id, joystick.getAxis(), joystick.getPosition());
    case JOYSTICK_PRESS:
    case JOYSTICK_RELEASE:
      // Press and release share this path, and both count as news even when the button's state
      // does not change.
      setJoystickButton(id, joystick.getButton(), joystick.getJoystickAction() == JOYSTICK_PRESS);
      return true;
    default:
      return true;
  }
}

void HeldInput::forgetJoystick(int joystick) {
  if (joystick < 0 || joystick >= JOYSTICK_COUNT) {
    return;
  }
  for (int button = 0; button < JOYSTICK_BUTTON_COUNT; button++) {
    setJoystickButton(joystick, button, false);
  }
  for (int axis = 0; axis < JOYSTICK_AXIS_COUNT; axis++) {
    m_axes[static_cast<std::size_t>(joystick * JOYSTICK_AXIS_COUNT + axis)] = 0.0f;
  }
}

// Joystick buttons and axes are left as they are; forgetJoystick clears those.
void HeldInput::forgetKeysAndButtons() {
  m_keys.reset();
  m_buttons.reset();
  m_modifier_keys.reset();
}

int HeldInput::modifiers() const {
  // Takes the left key's index and tests it with its right neighbour. Right Control alone (index
  // 3) makes down(2) true, giving MODIFIER_CONTROL, 2.
  const auto down = [this](std::size_t left) { return m_modifier_keys[left] || m_modifier_keys[left + 1]; };
  return modifierBits(down(0), down(2), down(4), down(6));
}

// Shift and Alt together give 1 | 4 = 5; no modifiers give 0.
int modifierBits(bool shift, bool control, bool alt, bool system) {
  return (shift ? MODIFIER_SHIFT : 0) | (control ? MODIFIER_CONTROL : 0) | (alt ? MODIFIER_ALT : 0) |
         (system ? MODIFIER_SYSTEM : 0);
}

}  // namespace ob
