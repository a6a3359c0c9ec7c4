#pragma once

#include <cstdint>

#include "events/Event.h"
#include "world/Vector.h"

namespace ob {

// Declared whole in input/Key.h.
enum MouseAction : std::int32_t;
enum MouseButton : std::int32_t;

/// "ob-mouse".
inline const std::string MOUSE_EVENT = "ob-mouse";

/// A mouse action, its button, the pointer's position in view cells and, for
/// the wheel, how far it turned.
class EventMouse : public Event {
 public:
  EventMouse();

  /// MOUSE_MOVE, MOUSE_CLICK, MOUSE_HELD or MOUSE_WHEEL.
  void setMouseAction(int action);
  /// MOUSE_MOVE, MOUSE_CLICK, MOUSE_HELD or MOUSE_WHEEL.
  MouseAction getMouseAction() const;
  /// BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE, or NO_BUTTON for a move.
  void setMouseButton(int button);
  /// BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE, or NO_BUTTON for a move.
  MouseButton getMouseButton() const;
  /// In view cells.
  void setMousePosition(const Vector& position);
  /// In view cells; viewToWorld converts.
  Vector getMousePosition() const;
  /// How far the wheel turned (MOUSE_WHEEL): positive away from the user,
  /// in the wheel's notches (fractions on smooth wheels and touchpads).
  void setWheelDelta(float delta);
  /// See setWheelDelta; 0 for the other actions.
  float getWheelDelta() const;

 private:
  int m_mouse_action;
  int m_mouse_button;
  Vector m_mouse_position;
  float m_wheel_delta;
};

}  // namespace ob
