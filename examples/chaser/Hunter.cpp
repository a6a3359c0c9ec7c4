#include "Hunter.h"

#include "display/DisplayManager.h"
#include "events/EventCollision.h"
#include "events/EventStep.h"
#include "events/EventView.h"
#include "paths/PathManager.h"
#include "world/WorldManager.h"

namespace {
constexpr int STEPS_BETWEEN_SEARCHES = 30;
}

Hunter::Hunter(const ob::Vector& start, ob::Object* p_runner) : m_p_runner(p_runner), m_steps(0) {
  setType("Hunter");
  setSolidness(ob::SOFT);  // the path keeps it off the walls (see Hunter.h)
  setPosition(start);
  setVelocity(ob::Vector(0.5f, 0));  // its speed along a path; the path sets the direction
  registerInterest(ob::STEP_EVENT);
}

int Hunter::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::STEP_EVENT) {
    if (m_steps++ % STEPS_BETWEEN_SEARCHES == 0) {
      // [find-path]
      // The search runs over the next frames; an "ob-path" event brings the
      // result, and Object::eventHandler starts following a path it found.
      ob::PathManager::getInstance().findPath(this, m_p_runner->getPosition(), m_p_runner);
      // [/find-path]
    }
    return 1;
  }
  if (p_event->getType() == ob::COLLISION_EVENT) {
    const auto* p_collision = dynamic_cast<const ob::EventCollision*>(p_event);
    if (p_collision->getObject1() == m_p_runner || p_collision->getObject2() == m_p_runner) {
      const ob::EventView caught("Caught", 1, true);
      ob::WorldManager::getInstance().onEvent(&caught);
      setFollowPath(false);
      setPosition(ob::Vector(74, 21));  // back to its corner, to search again
      m_steps = 0;
    }
    return 1;
  }
  return ob::Object::eventHandler(p_event);  // "ob-path": follow what was found
}

int Hunter::draw() {
  return ob::DisplayManager::getInstance().drawCharacter(getPosition(), 'X', ob::RED);
}
