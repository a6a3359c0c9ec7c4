/*
 * Flies straight up from its start until it leaves the world or meets a saucer. A hit marks both
 * for deletion, creates a new saucer and sends 10 to the "Points" view.
 */
#include "Shot.h"

#include "Saucer.h"
#include "display/Shape.h"
#include "events/EventCollision.h"
#include "events/EventOut.h"
#include "events/EventView.h"
#include "world/WorldManager.h"

Shot::Shot(const ob::Vector& start) {
  setType("Shot");
  ob::Shape circle;
  circle.setType(ob::CIRCLE);
  circle.setColor(ob::YELLOW);
  circle.setSize(6);
  setShape(circle);
  setSolidness(ob::SOFT);
  setPosition(start);
  setVelocity(ob::Vector(0, -0.8f));
}

int Shot::eventHandler(const ob::Event* p_event) {
  ob::WorldManager& world = ob::WorldManager::getInstance();
  if (p_event->getType() == ob::OUT_EVENT) {
    world.markForDelete(this);  // never `delete` an object: the world does it
    return 1;
  }
  if (p_event->getType() == ob::COLLISION_EVENT) {
    const auto* p_collision = dynamic_cast<const ob::EventCollision*>(p_event);
    // The collision may hold this shot as either of its two objects, so the other is found by
    // comparison.
    ob::Object* p_other = p_collision->getObject1() == this ? p_collision->getObject2()
                                                            : p_collision->getObject1();
    // The type string must match the one the Saucer constructor sets. A collision with another
    // type is taken as handled and changes nothing.
    if (p_other->getType() == "Saucer") {
      world.markForDelete(this);
      world.markForDelete(p_other);  // marking twice is harmless: deleted once
      new Saucer;
      const ob::EventView hit("Points", 10, true);
      world.onEvent(&hit);
    }
    return 1;
  }
  return ob::Object::eventHandler(p_event);
}
