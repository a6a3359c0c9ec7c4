// The path manager owns the searches objects have asked for. Each step it
// spends a budget of expansions (a time budget when playing live, a fixed
// count when recording or replaying, so runs repeat exactly) on them in turn,
// and tells each object the outcome with an "ob-path" event. It reads the
// world's boundary and collisions through the world manager, and the run's
// record and replay through the input manager.
#include "paths/PathManager.h"

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/LogManager.h"
#include "events/EventPath.h"
#include "input/InputManager.h"
#include "paths/PathFind.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

// The integer cell holding a position, if it lies inside the world.
bool cellOf(const Vector& position, Cell& cell) {
  const Box boundary = WorldManager::getInstance().getBoundary();
  const float x = std::round(position.getX());
  const float y = std::round(position.getY());
  if (!(x >= 0 && y >= 0 && x < std::floor(boundary.getHorizontal()) &&
        y < std::floor(boundary.getVertical()))) {
    return false;
  }
  cell = Cell{static_cast<int>(x), static_cast<int>(y)};
  return true;
}

}  // namespace

PathManager::PathManager() : m_min_cycle_time(0), m_expansions_per_step(0) { setType("PathManager"); }

PathManager::~PathManager() = default;

int PathManager::startUp() {
  if (alreadyStarted()) {
    return -1;
  }
  // A run that is recorded or replayed searches by expansions, not by the
  // time left in each frame: the same run finds the same paths.
  m_expansions_per_step = InputManager::getInstance().getSession().pathExpansionsPerStep();
  Manager::startUp();
  LogManager::getInstance().writeLog(LOG_MANAGERS, "PathManager::startUp(): successfully started.");
  return 0;
}

void PathManager::shutDown() {
  Manager::shutDown();
  LogManager::getInstance().writeLog(LOG_MANAGERS, "PathManager::shutDown(): successfully stopped.");
}

int PathManager::findPath(Object* p_mover, const Vector& target, Object* p_target_object) {
  const LogManager& log = LogManager::getInstance();
  Cell start{};
  Cell goal{};
  if (p_mover == nullptr) {
    log.writeLog("PathManager::findPath(): Error! No object to find a path for.");
    return -1;
  }
  if (!cellOf(p_mover->getPosition(), start)) {
    log.writeLog("PathManager::findPath(): Error! Start %s is outside the world.",
                 p_mover->getPosition().toString().c_str());
    return -1;
  }
  if (!cellOf(target, goal)) {
    log.writeLog("PathManager::findPath(): Error! Target %s is outside the world.",
                 target.toString().c_str());
    return -1;
  }
  if (PathFind* p_pending = p_mover->getPathFind()) {
    removeSearch(p_pending);
    delete p_pending;
  }
  auto* p_search = new PathFind(p_mover, start, goal, p_target_object);
  p_mover->setPathFind(p_search);
  return addSearch(p_search);
}

int PathManager::addSearch(PathFind* p_search) {
  if (p_search == nullptr) {
    return -1;
  }
  m_searches.push_back(p_search);
  return 0;
}

int PathManager::removeSearch(PathFind* p_search) {
  if (p_search == nullptr) {
    return -1;
  }
  const auto end = std::remove(m_searches.begin(), m_searches.end(), p_search);
  if (end == m_searches.end()) {
    return -1;
  }
  m_searches.erase(end, m_searches.end());
  return 0;
}

void PathManager::cycle(int budget) {
  if (m_expansions_per_step > 0) {
    cycleExpansions();
    return;
  }
  budget = std::max(m_min_cycle_time, budget);
  const Clock clock;
  auto elapsed = [&clock] { return clock.split() / 1000; };

  while (!m_searches.empty() && elapsed() < budget) {
    for (std::size_t i = 0; i < m_searches.size(); i++) {
      PathFind* p_search = m_searches[i];
      const int result = p_search->cycleOnce();
      if (result == PathFind::FAILED || result == PathFind::ARRIVED) {
        finish(p_search, result);
      }
      if (elapsed() > budget) {
        break;
      }
    }
  }
  if (elapsed() > budget) {
    LogManager::getInstance().writeLog(LOG_MANAGERS, "PathManager::cycle(): cycle time %d exceeded.", budget);
  }
}

// As cycle does, with a count of expansions for a budget.
void PathManager::cycleExpansions() {
  int done = 0;
  while (!m_searches.empty() && done < m_expansions_per_step) {
    for (std::size_t i = 0; i < m_searches.size() && done < m_expansions_per_step; i++) {
      PathFind* p_search = m_searches[i];
      const int result = p_search->cycleOnce();
      done++;
      if (result == PathFind::FAILED || result == PathFind::ARRIVED) {
        finish(p_search, result);
      }
    }
  }
}

void PathManager::finish(PathFind* p_search, int result) {
  EventPath event;
  event.setResult(result);
  event.setPath(p_search->getPath());
  const LogManager& log = LogManager::getInstance();
  if (log.getLogLevel() >= LOG_MANAGERS) {
    const Object* p_mover = p_search->getMover();
    if (result == PathFind::ARRIVED) {
      log.writeLog(LOG_MANAGERS, "PathManager::cycle(): path for Object %d (%s): found, %d cells, %d expansions",
                   p_mover->getId(), p_mover->getType().c_str(), event.getPath().getCount(),
                   p_search->getExpansions());
    } else {
      log.writeLog(LOG_MANAGERS, "PathManager::cycle(): path for Object %d (%s): none, %d expansions", p_mover->getId(),
                   p_mover->getType().c_str(), p_search->getExpansions());
    }
  }
  // Out of the list before the object hears of it: a finished search never
  // runs again, whatever the object's handler does with it (the object owns
  // it and deletes it).
  removeSearch(p_search);
  p_search->getMover()->eventHandler(&event);
}

void PathManager::setExpansionsPerStep(int expansions) { m_expansions_per_step = expansions; }

int PathManager::getExpansionsPerStep() const { return m_expansions_per_step; }

void PathManager::setMinCycleTime(int milliseconds) { m_min_cycle_time = milliseconds; }

int PathManager::getMinCycleTime() const { return m_min_cycle_time; }

int PathManager::getSearchCount() const { return static_cast<int>(m_searches.size()); }

}  // namespace ob
