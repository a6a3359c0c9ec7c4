#pragma once

#include "events/Event.h"
#include "world/Vector.h"

namespace ob {

inline const std::string MOUSE_EVENT = "ob-mouse";

/// A mouse action, its button and the pointer's position in view cells.
class EventMouse : public Event {
 public:
  EventMouse();

  void setMouseAction(int action);
  int getMouseAction() const;
  void setMouseButton(int button);
  int getMouseButton() const;
  void setMousePosition(const Vector& position);
  Vector getMousePosition() const;

 private:
  int m_mouse_action;
  int m_mouse_button;
  Vector m_mouse_position;
};

}  // namespace ob
