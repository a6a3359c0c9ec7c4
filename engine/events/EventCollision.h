#pragma once

#include "events/Event.h"
#include "world/Vector.h"

namespace ob {

class Object;

/// "ob-collision": sent to both objects, without registering.
inline const std::string COLLISION_EVENT = "ob-collision";

/// Sent to both objects when a move makes them overlap. obj1 is the mover.
class EventCollision : public Event {
 public:
  EventCollision();
  /// The mover, the object it ran into, and where.
  EventCollision(Object* p_o1, Object* p_o2, const Vector& position);

  /// The object that moved.
  Object* getObject1() const;
  /// The object it ran into.
  Object* getObject2() const;
  /// Where the mover was going.
  Vector getPosition() const;

 private:
  Vector m_pos;
  Object* m_p_obj1;
  Object* m_p_obj2;
};

}  // namespace ob
