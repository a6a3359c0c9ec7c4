#include "world/SceneGraph.h"

#include "core/GameManager.h"
#include "core/LogManager.h"

namespace ob {

namespace {

bool altitudeInRange(int altitude) {
  return valueInRange(static_cast<float>(altitude), 0.0f, static_cast<float>(MAX_ALTITUDE));
}

// During shut-down objects go in an order that can leave them half
// registered; once the game is over such failures are expected and quiet.
bool tolerated() { return GameManager::getInstance().getGameOver(); }

}  // namespace

SceneGraph::SceneGraph() : m_revision(0) {}

int SceneGraph::startUp() {
  m_revision++;
  m_type_map.clear();
  LogManager::getInstance().writeLog(1, "Scenegraph configuration: GRID");
  return m_grid.startUp();
}

void SceneGraph::shutDown() {
  m_revision++;
  m_type_map.clear();
  m_grid.shutDown();
}

int SceneGraph::insertObject(Object* p_o) {
  m_revision++;
  const LogManager& log = LogManager::getInstance();
  if (!p_o->isActive()) {
    return m_inactive_objects.insert(p_o);
  }
  if (m_objects.insert(p_o) == -1) {
    log.writeLog("SceneGraph::insertObject(): Error! unable to insert active Object (id %d)",
                 p_o->getId());
    return -1;
  }
  if (m_type_map[p_o->getType()].insert(p_o) == -1) {
    log.writeLog("SceneGraph::insertObject(): Error! unable to insert Object (id %d) into type map",
                 p_o->getId());
    return -1;
  }
  if (p_o->isSolid()) {
    if (m_solid_objects.insert(p_o) == -1) {
      log.writeLog("SceneGraph::insertObject(): Error! unable to insert solid Object (id %d)",
                   p_o->getId());
      return -1;
    }
    if (m_grid.insertObject(p_o) == -1) {
      log.writeLog("SceneGraph::insertObject(): Error! unable to add to Grid (id %d)",
                   p_o->getId());
      return -1;
    }
  }
  if (!p_o->isVisible()) {
    return 0;
  }
  if (!altitudeInRange(p_o->getAltitude())) {
    log.writeLog("SceneGraph::insertObject(): Warning! Altitude %d not in range [%d,%d]",
                 p_o->getAltitude(), 0, MAX_ALTITUDE);
    return -1;
  }
  if (m_visible_objects[p_o->getAltitude()].insert(p_o) == -1) {
    log.writeLog("SceneGraph::insertObject(): Error! unable to insert visible object (id %d)",
                 p_o->getId());
    return -1;
  }
  return 0;
}

int SceneGraph::removeObject(Object* p_o) {
  m_revision++;
  int sum = 0;
  if (!p_o->isActive()) {
    sum = m_inactive_objects.remove(p_o);
  } else {
    sum += m_objects.remove(p_o);
    const auto entry = m_type_map.find(p_o->getType());
    sum += entry != m_type_map.end() ? entry->second.remove(p_o) : -1;
    if (p_o->isVisible()) {
      const int altitude = p_o->getAltitude();
      sum += altitudeInRange(altitude) ? m_visible_objects[altitude].remove(p_o) : -1;
    }
    if (p_o->isSolid()) {
      sum += m_solid_objects.remove(p_o);
      sum += m_grid.removeObject(p_o);
    }
  }
  if (sum < 0) {
    LogManager::getInstance().writeLog(
        "SceneGraph::removeObject(): Error removing Object (id %d)! Pointer is %p.", p_o->getId(),
        static_cast<void*>(p_o));
    return -1;
  }
  return 0;
}

int SceneGraph::updateActive(Object* p_o, bool active) {
  m_revision++;
  if (active == p_o->isActive()) {
    return 0;
  }
  const LogManager& log = LogManager::getInstance();
  const std::string type = p_o->getType();
  int result = 0;
  // A failed step logs and counts, unless the game is over.
  auto step = [&](int step_result, const char* message) {
    if (step_result == -1 && !tolerated()) {
      log.writeLog(message, type.c_str());
      result = -1;
    }
  };

  if (!active) {
    step(m_objects.remove(p_o), "SceneGraph::updateActive(): remove object (%s) failed for objects!");
    const auto entry = m_type_map.find(type);
    if (entry == m_type_map.end() || entry->second.remove(p_o) == -1) {
      result = -1;
    }
    if (p_o->isVisible() && altitudeInRange(p_o->getAltitude())) {
      step(m_visible_objects[p_o->getAltitude()].remove(p_o),
           "SceneGraph::updateActive(): remove visible object (%s) failed for visible_objects!");
    }
    if (p_o->isSolid()) {
      step(m_solid_objects.remove(p_o),
           "SceneGraph::updateActive(): remove object (%s) failed for solid_objects!");
      if (m_grid.removeObject(p_o) == -1) {
        return -1;
      }
    }
    step(m_inactive_objects.insert(p_o),
         "SceneGraph::updateActive(): insert object (%s) failed for inactive_objects!");
    return result;
  }

  step(m_objects.insert(p_o), "SceneGraph::updateActive(): insert Object (%s) failed for objects!");
  if (m_type_map[type].insert(p_o) == -1) {
    log.writeLog("SceneGraph::updateActive(): Error! insert Object (%s) failed for type map!",
                 type.c_str());
    return -1;
  }
  if (p_o->isVisible() && altitudeInRange(p_o->getAltitude())) {
    step(m_visible_objects[p_o->getAltitude()].insert(p_o),
         "SceneGraph::updateActive(): insert Object (%s) failed for visible_objects!");
  }
  if (p_o->isSolid()) {
    step(m_solid_objects.insert(p_o),
         "SceneGraph::updateActive(): insert object (%s) failed for solid_objects!");
    // The grid files active objects only; the object is still inactive here.
    if (m_grid.insertObject(p_o) == -1) {
      return -1;
    }
  }
  step(m_inactive_objects.remove(p_o),
       "SceneGraph::updateActive(): remove object (%s) failed for inactive_objects!");
  return result;
}

int SceneGraph::updateAltitude(Object* p_o, int altitude) {
  if (!p_o->isActive()) {
    return 0;
  }
  const LogManager& log = LogManager::getInstance();
  if (!altitudeInRange(altitude)) {
    log.writeLog("SceneGraph::updateAltitude(): New altitude %d not in [%d,%d]!  No update.",
                 altitude, 0, MAX_ALTITUDE);
    return -1;
  }
  const int old_altitude = p_o->getAltitude();
  if (!altitudeInRange(old_altitude)) {
    log.writeLog(
        "SceneGraph::updateAltitude(): Old altitude %d not in [%d,%d]! This is unxepected. No "
        "update.",
        old_altitude, 0, MAX_ALTITUDE);
    return -1;
  }
  if (!p_o->isVisible()) {
    return 0;
  }
  if (m_visible_objects[old_altitude].remove(p_o) == -1 && !tolerated()) {
    log.writeLog("SceneGraph::updateAltitude(): remove from old altitude (%d) failed!",
                 old_altitude);
    log.writeLog("\tObject: type %s, id %d, p %p", p_o->getType().c_str(), p_o->getId(),
                 static_cast<void*>(p_o));
    return -1;
  }
  if (m_visible_objects[altitude].insert(p_o) == -1) {
    log.writeLog("SceneGraph::updateAltitude()): insert visible object at altitude %d failed!",
                 altitude);
    return -1;
  }
  return 0;
}

int SceneGraph::updatePosition(Object* p_o, const Vector& position) {
  m_revision++;
  if (!p_o->isSolid() || !p_o->isActive()) {
    return 0;
  }
  if (m_grid.updatePosition(p_o, position) == -1) {
    LogManager::getInstance().writeLog(
        "SceneGraph::updatePosition(): Error! Calling grid updatePosition (Object %d).",
        p_o->getId());
    return -1;
  }
  return 0;
}

int SceneGraph::updateSolidness(Object* p_o, Solidness solidness) {
  m_revision++;
  if (!p_o->isActive()) {
    return 0;
  }
  const LogManager& log = LogManager::getInstance();
  if (p_o->isSolid() && solidness == SPECTRAL) {
    if (m_solid_objects.remove(p_o) == -1 && !tolerated()) {
      log.writeLog("SceneGraph::updateSolidness(): unable to remove solid object (%s)",
                   p_o->getType().c_str());
    }
    if (m_grid.removeObject(p_o) == -1) {
      return -1;
    }
  }
  if (p_o->isSolid()) {
    return 0;
  }
  if (solidness != HARD && solidness != SOFT) {
    return 0;
  }
  if (m_solid_objects.insert(p_o) == -1 && !tolerated()) {
    log.writeLog("SceneGraph::updateSolidness(): Error! unable to insert solid object");
    return -1;
  }
  log.writeLog(20, "SceneGraph::updateSolidness(): Adding to grid.");
  // The grid checks solidness, which the object has not changed yet.
  if (m_grid.insertObject(p_o) == -1) {
    log.writeLog("SceneGraph::updateSolidness(): Error! unable to insert solid object (%d) into grid",
                 p_o->getId());
    return -1;
  }
  return 0;
}

int SceneGraph::updateType(Object* p_o, const std::string& type) {
  const LogManager& log = LogManager::getInstance();
  const std::string old_type = p_o->getType();
  const auto entry = m_type_map.find(old_type);
  if ((entry == m_type_map.end() || entry->second.remove(p_o) == -1) && !tolerated()) {
    log.writeLog("SceneGraph::updateType(): Error! Unable to remove Object (%d) type %s",
                 p_o->getId(), old_type.c_str());
    return -1;
  }
  if (m_type_map[type].insert(p_o) == -1 && !tolerated()) {
    log.writeLog("SceneGraph::updateType(): Error! Unable to insert Object (%d) type %s",
                 p_o->getId(), old_type.c_str());
    return -1;
  }
  return 0;
}

int SceneGraph::updateVisible(Object* p_o, bool visible) {
  if (!p_o->isActive() || visible == p_o->isVisible()) {
    return 0;
  }
  const LogManager& log = LogManager::getInstance();
  const int altitude = p_o->getAltitude();
  if (!altitudeInRange(altitude)) {
    return -1;
  }
  if (!visible) {
    if (m_visible_objects[altitude].remove(p_o) == -1 && !tolerated()) {
      log.writeLog("SceneGraph::updateVisible(): unable to remove visible object (%s)",
                   p_o->getType().c_str());
      return -1;
    }
    return 0;
  }
  if (m_visible_objects[altitude].insert(p_o) == -1 && !tolerated()) {
    log.writeLog("SceneGraph::updateVisible(): unable to add visible object (%s)",
                 p_o->getType().c_str());
    return -1;
  }
  return 0;
}

ObjectList SceneGraph::activeObjects() const { return m_objects.toList(); }

ObjectList SceneGraph::inactiveObjects() const { return m_inactive_objects.toList(); }

ObjectList SceneGraph::solidObjects() const { return m_solid_objects.toList(); }

ObjectList SceneGraph::objectsOfType(const std::string& type) const {
  const auto entry = m_type_map.find(type);
  return entry != m_type_map.end() ? entry->second.toList() : ObjectList();
}

ObjectList SceneGraph::visibleObjects(int altitude) const {
  if (!altitudeInRange(altitude)) {
    LogManager::getInstance().writeLog(
        "SceneGraph::visibleObjects(): Warning! altitude %d not in [%d,%d].", altitude, 0,
        MAX_ALTITUDE);
    return ObjectList();
  }
  return m_visible_objects[altitude].toList();
}

std::uint64_t SceneGraph::getRevision() const { return m_revision; }

ObjectList SceneGraph::getCollisions(const Object* p_o, const Vector& position) const {
  return m_grid.getCollisions(p_o, position);
}

const Grid& SceneGraph::getGrid() const { return m_grid; }

}  // namespace ob
