#pragma once

#include "events/Event.h"
#include "world/Vector.h"

namespace ob {

/// "ob-mouse".
inline const std::string MOUSE_EVENT = "ob-mouse";

/// A mouse action, its button and the pointer's position in view cells.
class EventMouse : public Event {
 public:
  EventMouse();

  /// MOUSE_MOVE, MOUSE_CLICK or MOUSE_HELD.
  void setMouseAction(int action);
  /// MOUSE_MOVE, MOUSE_CLICK or MOUSE_HELD.
  int getMouseAction() const;
  /// BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE, or NO_BUTTON for a move.
  void setMouseButton(int button);
  /// BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE, or NO_BUTTON for a move.
  int getMouseButton() const;
  /// In view cells.
  void setMousePosition(const Vector& position);
  /// In view cells; viewToWorld converts.
  Vector getMousePosition() const;

 private:
  int m_mouse_action;
  int m_mouse_button;
  Vector m_mouse_position;
};

}  // namespace ob
