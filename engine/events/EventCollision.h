#pragma once

#include "events/Event.h"
#include "world/Vector.h"

namespace ob {

class Object;

inline const std::string COLLISION_EVENT = "ob-collision";

/// Sent to both objects when a move makes them overlap. obj1 is the mover.
class EventCollision : public Event {
 public:
  EventCollision();
  EventCollision(Object* p_o1, Object* p_o2, const Vector& position);

  Object* getObject1() const;
  Object* getObject2() const;
  Vector getPosition() const;

 private:
  Vector m_pos;
  Object* m_p_obj1;
  Object* m_p_obj2;
};

}  // namespace ob
