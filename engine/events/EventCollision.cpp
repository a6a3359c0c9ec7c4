/*
 * Holds a collision's two objects and position, typed COLLISION_EVENT by either constructor.
 */
#include "events/EventCollision.h"

namespace ob {

EventCollision::EventCollision() : m_p_obj1(nullptr), m_p_obj2(nullptr) {
  setType(COLLISION_EVENT);
}

EventCollision::EventCollision(Object* p_o1, Object* p_o2, const Vector& position)
    : m_pos(position), m_p_obj1(p_o1), m_p_obj2(p_o2) {
  setType(COLLISION_EVENT);
}

// Null after the default constructor; the event does not own the objects.
Object* EventCollision::getObject1() const { return m_p_obj1; }
Object* EventCollision::getObject2() const { return m_p_obj2; }
Vector EventCollision::getPosition() const { return m_pos; }

}  // namespace ob
