#include "Rock.h"

#include <cstdlib>

#include "events/EventCollision.h"
#include "events/EventOut.h"
#include "events/EventView.h"
#include "world/WorldManager.h"

Rock::Rock() {
  setType("Rock");
  setSprite("rock");
  setSolidness(ob::SOFT);
  const int width = static_cast<int>(ob::WorldManager::getInstance().getBoundary().getHorizontal());
  restart(static_cast<float>(width / 2 + std::rand() % width));
}

int Rock::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::OUT_EVENT) {  // out of the world: it got past
    // [view-event]
    const ob::EventView dodged("Score", 1, true);  // true: add to the value
    ob::WorldManager::getInstance().onEvent(&dodged);
    // [/view-event]
    restart(ob::WorldManager::getInstance().getBoundary().getHorizontal() + 2);
    return 1;
  }
  if (p_event->getType() == ob::COLLISION_EVENT) {
    return 1;
  }
  return ob::Object::eventHandler(p_event);
}

// Somewhere right of x, on a random row, at a random speed.
void Rock::restart(float x) {
  const int rows = static_cast<int>(ob::WorldManager::getInstance().getBoundary().getVertical());
  setPosition(ob::Vector(x + static_cast<float>(std::rand() % 20),
                         static_cast<float>(2 + std::rand() % (rows - 3))));
  setVelocity(ob::Vector(-0.2f - 0.1f * static_cast<float>(std::rand() % 5), 0));
}
