#include "Hunter.h"

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "events/EventCollision.h"
#include "events/EventPath.h"
#include "events/EventStep.h"
#include "events/EventView.h"
#include "paths/PathFind.h"
#include "paths/PathManager.h"
#include "world/WorldManager.h"

namespace {
// It takes a cell every few steps, and looks for the player again now and
// then, as the player moves.
constexpr int STEPS_PER_CELL = 3;
constexpr int STEPS_PER_SEARCH = 45;
}  // namespace

Hunter::Hunter(const ob::Vector& start, ob::Object* p_player)
    : Cell("Hunter", "hunter", start),
      m_p_player(p_player),
      m_start(start),
      m_searching(false),
      m_steps(0),
      m_catches(0) {
  registerInterest(ob::STEP_EVENT);
}

int Hunter::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::STEP_EVENT) {
    step();
    return 1;
  }
  if (p_event->getType() == ob::PATH_EVENT) {
    const auto* p_path = dynamic_cast<const ob::EventPath*>(p_event);
    m_searching = false;
    if (p_path->getResult() == ob::PathFind::ARRIVED) {
      m_way = p_path->getPath();
      m_way.next();  // the first cell is where it stands
    }
    // The engine's handler ends the search; the hunter walks the way itself.
    ob::Object::eventHandler(p_event);
    setFollowPath(false);
    return 1;
  }
  if (p_event->getType() == ob::COLLISION_EVENT) {
    const auto* p_collision = dynamic_cast<const ob::EventCollision*>(p_event);
    if (p_collision->getObject1() == m_p_player || p_collision->getObject2() == m_p_player) {
      caught();
    }
    return 1;
  }
  return ob::Object::eventHandler(p_event);
}

void Hunter::step() {
  m_steps++;
  if (!m_searching && (m_way.isDone() || m_steps % STEPS_PER_SEARCH == 0)) {
    // [find-path]
    // The search runs over the next frames; an "ob-path" event brings the
    // result. Given the player as the target object, the player's own cell
    // is not an obstacle.
    ob::PathManager::getInstance().findPath(this, m_p_player->getPosition(), m_p_player);
    // [/find-path]
    m_searching = true;
  }
  if (m_steps % STEPS_PER_CELL != 0 || m_way.isDone()) {
    return;
  }
  // A move onto the player is refused (both are HARD) and reported to both
  // as a collision: that is the catch.
  if (ob::WorldManager::getInstance().moveObject(this, m_way.getCurrent()) == 0) {
    m_way.next();
  } else {
    m_way.clear();
  }
}

void Hunter::caught() {
  m_catches++;
  ob::LogManager::getInstance().writeLog("Maze: the hunter caught the player (%d) at step %d", m_catches,
                                         ob::GameManager::getInstance().getStepCount());
  const ob::EventView caught("Caught", 1, true);
  ob::WorldManager::getInstance().onEvent(&caught);
  m_way.clear();
  setPosition(m_start);
}
