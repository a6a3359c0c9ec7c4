/*
 * Files objects in several sets at once, so that active, inactive, solid, visible or same-type
 * objects can be listed without searching the world. An active object passes through fileActive
 * into the sets its state calls for, and into the grid when solid; an inactive one sits in a
 * single set. The updates of activity, altitude, solidness, type and visibility read the old value
 * from the object itself, so they must run before its own field changes. Queries return lists
 * copied from the sets, and collision queries go to the grid.
 */
#include "world/SceneGraph.h"

#include "core/GameManager.h"
#include "core/LogManager.h"

namespace ob {

namespace {

// Guards the indexing of m_visible_objects, whose five sets take altitudes 0 to 4.
bool altitudeInRange(int altitude) {
  return valueInRange(static_cast<float>(altitude), 0.0f, static_cast<float>(MAX_ALTITUDE));
}

}  // namespace

// The constructor spells out five visible sets, for altitudes 0 to 4. Changing MAX_ALTITUDE stops
// the build here until that list is changed with it.
static_assert(MAX_ALTITUDE == 4, "one visible set per altitude");

// Each role names the place inside an object where its slot is kept. The five visible sets share
// one role, and so do the type sets, which works only while an object is in one of them at a time.
SceneGraph::SceneGraph()
    : m_objects(ObjectSet::ALL_OBJECTS),
      m_solid_objects(ObjectSet::SOLID),
      m_visible_objects{ObjectSet(ObjectSet::VISIBLE), ObjectSet(ObjectSet::VISIBLE), ObjectSet(ObjectSet::VISIBLE),
                        ObjectSet(ObjectSet::VISIBLE), ObjectSet(ObjectSet::VISIBLE)},
      m_inactive_objects(ObjectSet::INACTIVE),
      m_revision(0),
      m_failures_expected(false) {}

// Read by the update methods when a set refuses. insertObject and removeObject never ask, and a
// refusal by the grid counts whatever is set here.
void SceneGraph::setFailuresExpected(bool expected) { m_failures_expected = expected; }

// Asked only once a set has refused: the game being over is read then, not
// told to the world.
bool SceneGraph::failuresExpected() const {
  // The flag is tested first, so the game manager is asked only when the flag is off.
  return m_failures_expected || GameManager::getInstance().getGameOver();
}

int SceneGraph::startUp() {
  m_revision++;
  // Removing the last object of a type leaves its empty set in the map; clearing the map drops
  // those too.
  m_type_map.clear();
  LogManager::getInstance().writeLog(LOG_NOTICE, "Scenegraph configuration: GRID");
  return m_grid.startUp();
}

void SceneGraph::shutDown() {
  m_revision++;
  m_type_map.clear();
  m_grid.shutDown();
}

// Every set an active object is filed in, in one order: all active objects,
// its type's list, its altitude's list when visible, the solid set and the
// grid when solid. `refused` hears of each set that refuses (ALTITUDE: the
// object's altitude has no list) and answers whether to stop there; -1 when
// it stopped.
int SceneGraph::fileActive(Object* p_o, bool add, const std::string& type,
                           const std::function<bool(Set)>& refused) {
  // Both directions answer 0 or -1, so one walk serves filing and unfiling. A removal finds the
  // object only if its type, altitude, visibility and solidness are still those it was filed with:
  // filed at altitude 2 but now reporting 3, it would be looked for in the wrong set.
  auto change = [p_o, add](ObjectSet& set) { return add ? set.insert(p_o) : set.remove(p_o); };
  // The callback runs only on a -1, so it may log or count without checking for success.
  auto stopsAt = [&refused](Set set, int result) { return result == -1 && refused(set); };

  if (stopsAt(Set::OBJECTS, change(m_objects))) {
    return -1;
  }
  // Inserting creates the set for a type's first object. Removing only looks it up, so an unknown
  // type counts as a refusal and adds no empty set to the map.
  const auto entry = add ? m_type_map.try_emplace(type, ObjectSet::TYPE).first : m_type_map.find(type);
  if (stopsAt(Set::TYPE, entry != m_type_map.end() ? change(entry->second) : -1)) {
    return -1;
  }
  if (p_o->isVisible()) {
    const int altitude = p_o->getAltitude();
    // The range is tested before indexing. If the callback lets an altitude without a list pass,
    // the solid set and the grid still get their turn.
    if (!altitudeInRange(altitude) ? refused(Set::ALTITUDE)
                                   : stopsAt(Set::VISIBLE, change(m_visible_objects[altitude]))) {
      return -1;
    }
  }
  if (p_o->isSolid()) {
    // The grid is tried even after the solid set refuses, unless the callback stopped there.
    if (stopsAt(Set::SOLID, change(m_solid_objects)) ||
        stopsAt(Set::GRID, add ? m_grid.insertObject(p_o) : m_grid.removeObject(p_o))) {
      return -1;
    }
  }
  return 0;
}

int SceneGraph::insertObject(Object* p_o) {
  m_revision++;
  if (!p_o->isActive()) {
    // Type, altitude and solidness are ignored here; updateActive files the object by them once it
    // is activated.
    return m_inactive_objects.insert(p_o);
  }
  // Any refusal is an error that ends the insertion.
  return fileActive(p_o, true, p_o->getType(), [p_o](Set set) {
    const LogManager& log = LogManager::getInstance();
    if (set == Set::ALTITUDE) {
      log.writeLog("SceneGraph::insertObject(): Warning! Altitude %d not in range [%d,%d]",
                   p_o->getAltitude(), 0, MAX_ALTITUDE);
      // Stopping undoes nothing: a visible object at altitude 7 stays in the active and type sets,
      // and is not offered to the solid set or the grid.
      return true;
    }
    // Indexed by Set, so the order must follow the enumeration: objects, type, visible, solid,
    // grid. ALTITUDE has returned by now and needs no entry.
    static constexpr const char* REFUSALS[] = {
        "SceneGraph::insertObject(): Error! unable to insert active Object (id %d)",
        "SceneGraph::insertObject(): Error! unable to insert Object (id %d) into type map",
        "SceneGraph::insertObject(): Error! unable to insert visible object (id %d)",
        "SceneGraph::insertObject(): Error! unable to insert solid Object (id %d)",
        "SceneGraph::insertObject(): Error! unable to add to Grid (id %d)",
    };
    log.writeLog(REFUSALS[static_cast<int>(set)], p_o->getId());
    return true;
  });
}

int SceneGraph::removeObject(Object* p_o) {
  m_revision++;
  bool failed = false;
  if (!p_o->isActive()) {
    failed = m_inactive_objects.remove(p_o) == -1;
  } else {
    // Out of every set it can leave, whatever refuses.
    fileActive(p_o, false, p_o->getType(), [&failed](Set) {
      failed = true;
      return false;
    });
  }
  if (failed) {
    // Logged once, however many sets refused.
    LogManager::getInstance().writeLog(
        "SceneGraph::removeObject(): Error removing Object (id %d)! Pointer is %p.", p_o->getId(),
        static_cast<void*>(p_o));
    return -1;
  }
  return 0;
}

int SceneGraph::updateActive(Object* p_o, bool active) {
  m_revision++;
  // An object whose flag was already switched would return here and stay in its old sets.
  if (active == p_o->isActive()) {
    return 0;
  }
  const LogManager& log = LogManager::getInstance();
  const std::string type = p_o->getType();
  int result = 0;
  // A refusal logs and counts, unless failures are expected now.
  auto report = [&](const char* message) {
    if (!failuresExpected()) {
      log.writeLog(message, type.c_str());
      result = -1;
    }
  };
  // Indexed by Set like the table below. The type's entry is null because the switch handles TYPE
  // itself, as it does GRID and ALTITUDE, so neither table goes past the solid set.
  static constexpr const char* REMOVE_REFUSALS[] = {
      "SceneGraph::updateActive(): remove object (%s) failed for objects!",
      nullptr,
      "SceneGraph::updateActive(): remove visible object (%s) failed for visible_objects!",
      "SceneGraph::updateActive(): remove object (%s) failed for solid_objects!",
  };
  static constexpr const char* INSERT_REFUSALS[] = {
      "SceneGraph::updateActive(): insert Object (%s) failed for objects!",
      nullptr,
      "SceneGraph::updateActive(): insert Object (%s) failed for visible_objects!",
      "SceneGraph::updateActive(): insert object (%s) failed for solid_objects!",
  };
  // An altitude with no list is passed over; the grid refusing ends it, and
  // so does the type map refusing an insertion.
  const int filed = fileActive(p_o, active, type, [&](Set set) {
    switch (set) {
      case Set::ALTITUDE:
        return false;
      case Set::GRID:
        return true;
      case Set::TYPE:
        if (active) {
          log.writeLog("SceneGraph::updateActive(): Error! insert Object (%s) failed for type map!",
                       type.c_str());
          return true;
        }
        // Set directly rather than through report, so this counts even when failures are expected,
        // and without a log line.
        result = -1;
        return false;
      default:
        report((active ? INSERT_REFUSALS : REMOVE_REFUSALS)[static_cast<int>(set)]);
        return false;
    }
  });
  // The inactive set has not been touched yet when the walk was stopped.
  if (filed == -1) {
    return -1;
  }
  // On activation the object is briefly in both the active and inactive sets. Their roles differ,
  // so each keeps its own place in the object.
  if (active) {
    if (m_inactive_objects.remove(p_o) == -1) {
      report("SceneGraph::updateActive(): remove object (%s) failed for inactive_objects!");
    }
  } else if (m_inactive_objects.insert(p_o) == -1) {
    report("SceneGraph::updateActive(): insert object (%s) failed for inactive_objects!");
  }
  return result;
}

int SceneGraph::updateAltitude(Object* p_o, int altitude) {
  // Comes before the range test, so an inactive object gets 0 for any altitude. It is in no
  // visible set; activation reads whatever altitude it has then.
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
  // Removal must come first, because both sets keep the slot in the same place in the object. If
  // it sat in slot 5 and the new set had 2 slots, inserting first would overwrite 5 with 2, and
  // the old set would no longer find it. Passing the current altitude moves the object to the end
  // of its list.
  if (m_visible_objects[old_altitude].remove(p_o) == -1 && !failuresExpected()) {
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
  // Only active solid objects are filed in the grid, so others have nothing to move. The revision
  // has advanced all the same.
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
    if (m_solid_objects.remove(p_o) == -1 && !failuresExpected()) {
      log.writeLog("SceneGraph::updateSolidness(): unable to remove solid object (%s)",
                   p_o->getType().c_str());
    }
    if (m_grid.removeObject(p_o) == -1) {
      return -1;
    }
  }
  // The object still reports its old solidness, so this ends both the removal above and a change
  // between HARD and SOFT, which needs no refiling.
  if (p_o->isSolid()) {
    return 0;
  }
  // Only a non-solid object gets this far, and staying SPECTRAL files nothing.
  if (solidness != HARD && solidness != SOFT) {
    return 0;
  }
  if (m_solid_objects.insert(p_o) == -1 && !failuresExpected()) {
    log.writeLog("SceneGraph::updateSolidness(): Error! unable to insert solid object");
    return -1;
  }
  log.writeLog(LOG_RECORDS, "SceneGraph::updateSolidness(): Adding to grid.");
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
  // The old set must let go before the new one takes the object, since type sets share one place
  // per object, as the visible sets do.
  if ((entry == m_type_map.end() || entry->second.remove(p_o) == -1) && !failuresExpected()) {
    log.writeLog("SceneGraph::updateType(): Error! Unable to remove Object (%d) type %s",
                 p_o->getId(), old_type.c_str());
    return -1;
  }
  if (m_type_map.try_emplace(type, ObjectSet::TYPE).first->second.insert(p_o) == -1 && !failuresExpected()) {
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
  // No set exists for such an altitude, so the change is refused, without a log line.
  if (!altitudeInRange(altitude)) {
    return -1;
  }
  if (!visible) {
    if (m_visible_objects[altitude].remove(p_o) == -1 && !failuresExpected()) {
      log.writeLog("SceneGraph::updateVisible(): unable to remove visible object (%s)",
                   p_o->getType().c_str());
      return -1;
    }
    return 0;
  }
  if (m_visible_objects[altitude].insert(p_o) == -1 && !failuresExpected()) {
    log.writeLog("SceneGraph::updateVisible(): unable to add visible object (%s)",
                 p_o->getType().c_str());
    return -1;
  }
  return 0;
}

ObjectList SceneGraph::activeObjects() const { return m_objects.toList(); }

ObjectList SceneGraph::inactiveObjects() const { return m_inactive_objects.toList(); }

ObjectList SceneGraph::solidObjects() const { return m_solid_objects.toList(); }

// Looks the type up without adding it, so asking for an unknown type gives an empty list and
// leaves the map as it was.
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


ObjectList SceneGraph::getCollisions(const Object* p_o, const Vector& position) const {
  return m_grid.getCollisions(p_o, position);
}

}  // namespace ob
