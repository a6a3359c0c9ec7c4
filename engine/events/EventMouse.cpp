/*
 * Carries a mouse action, button, position and wheel turn, stored unchecked and cast to the enums
 * when read.
 */
#include "events/EventMouse.h"

namespace ob {

// Action and button start at -1, the wheel at 0: a sender that sets no delta reports no turn.
EventMouse::EventMouse() : m_mouse_action(-1), m_mouse_button(-1), m_wheel_delta(0.0f) { setType(MOUSE_EVENT); }

void EventMouse::setMouseAction(int action) { m_mouse_action = action; }
MouseAction EventMouse::getMouseAction() const { return static_cast<MouseAction>(m_mouse_action); }
void EventMouse::setMouseButton(int button) { m_mouse_button = button; }
MouseButton EventMouse::getMouseButton() const { return static_cast<MouseButton>(m_mouse_button); }
void EventMouse::setMousePosition(const Vector& position) { m_mouse_position = position; }
Vector EventMouse::getMousePosition() const { return m_mouse_position; }
void EventMouse::setWheelDelta(float delta) { m_wheel_delta = delta; }
float EventMouse::getWheelDelta() const { return m_wheel_delta; }

}  // namespace ob
