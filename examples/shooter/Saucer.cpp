/*
 * Puts a saucer at a random place near the top of the world with a random sideways speed, then
 * reverses it near the edges as step events come in.
 */
#include "Saucer.h"

#include <cstdlib>

#include "events/EventStep.h"
#include "world/WorldManager.h"

Saucer::Saucer() {
  setType("Saucer");
  setSprite("saucer");
  setSolidness(ob::SOFT);
  const ob::Box world = ob::WorldManager::getInstance().getBoundary();
  // Leaves a margin at both sides: a width of 80 gives 70 choices, columns 5 to 74. The world must
  // be wider than 10.
  const int columns = static_cast<int>(world.getHorizontal()) - 10;
  setPosition(ob::Vector(static_cast<float>(5 + std::rand() % columns),
                         static_cast<float>(2 + std::rand() % 8)));
  const float speed = 0.2f + 0.1f * static_cast<float>(std::rand() % 4);
  setVelocity(ob::Vector(std::rand() % 2 == 0 ? speed : -speed, 0));
  registerInterest(ob::STEP_EVENT);
}

int Saucer::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::STEP_EVENT) {
    const float x = getPosition().getX();
    const float right = ob::WorldManager::getInstance().getBoundary().getHorizontal() - 4;
    const float dx = getVelocity().getX();
    // The direction counts too, so a saucer still past the limit just after turning is not turned
    // back.
    if ((x < 4 && dx < 0) || (x > right && dx > 0)) {
      setVelocity(ob::Vector(-dx, 0));
    }
    return 1;
  }
  return ob::Object::eventHandler(p_event);
}
