/*
 * Carries one joystick report in plain fields, which setters fill and getters return as stored;
 * keeping to the ranges is up to the sender.
 */
#include "events/EventJoystick.h"

namespace ob {

// Button -1 and NO_AXIS mean "none", so a sender sets only what its action uses.
EventJoystick::EventJoystick()
    : m_joystick(0), m_action(NO_JOYSTICK_ACTION), m_button(-1), m_axis(NO_AXIS), m_position(0.0f) {
  setType(JOYSTICK_EVENT);
}

void EventJoystick::setJoystick(int joystick) { m_joystick = joystick; }
int EventJoystick::getJoystick() const { return m_joystick; }
void EventJoystick::setJoystickAction(int action) { m_action = action; }
// Stored as an int and cast back without a check.
JoystickAction EventJoystick::getJoystickAction() const { return static_cast<JoystickAction>(m_action); }
void EventJoystick::setButton(int button) { m_button = button; }
int EventJoystick::getButton() const { return m_button; }
void EventJoystick::setAxis(int axis) { m_axis = axis; }
JoystickAxis EventJoystick::getAxis() const { return static_cast<JoystickAxis>(m_axis); }
void EventJoystick::setPosition(float position) { m_position = position; }
float EventJoystick::getPosition() const { return m_position; }

}  // namespace ob
