#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "world/Grid.h"
#include "world/Object.h"
#include "world/ObjectList.h"
#include "world/ObjectSet.h"

namespace ob {

/// Every object of the world in the sets the engine queries: active and
/// inactive, by type, solid (with the grid) and visible by altitude. Objects'
/// setters call the update operations before their fields change.
class SceneGraph {
 public:
  /// Empty.
  SceneGraph();

  /// Empties the type map and rebuilds the grid; 0 or -1.
  int startUp();
  /// Empties the type map and the grid.
  void shutDown();

  /// Adds the object to the sets its fields say; 0 or -1.
  int insertObject(Object* p_o);
  /// Takes the object out of every set; 0 or -1.
  int removeObject(Object* p_o);

  /// Moves the object between the active sets and the inactive one.
  int updateActive(Object* p_o, bool active);
  /// Moves a visible object to another altitude's list.
  int updateAltitude(Object* p_o, int altitude);
  /// Refiles a solid object in the grid.
  int updatePosition(Object* p_o, const Vector& position);
  /// Adds to or takes out of the solid set and the grid.
  int updateSolidness(Object* p_o, Solidness solidness);
  /// Moves the object to another type's list.
  int updateType(Object* p_o, const std::string& type);
  /// Adds to or takes out of the visible lists.
  int updateVisible(Object* p_o, bool visible);

  /// Every active object.
  ObjectList activeObjects() const;
  /// Every inactive object.
  ObjectList inactiveObjects() const;
  /// Active HARD and SOFT objects.
  ObjectList solidObjects() const;
  /// Active objects of the type.
  ObjectList objectsOfType(const std::string& type) const;
  /// Active visible objects of the altitude (0 to 4).
  ObjectList visibleObjects(int altitude) const;
  /// The grid's answer: see Grid::getCollisions.
  ObjectList getCollisions(const Object* p_o, const Vector& position) const;

  /// While failures are expected (the world deletes everything at once, or
  /// the game is over: objects leave in an order that can leave them half
  /// filed), a set refusing an update is quiet.
  void setFailuresExpected(bool expected);

  /// The spatial index.
  const Grid& getGrid() const { return m_grid; }
  /// Changes with every change that can change a collision query's answer
  /// (objects solid or not entering, leaving, moving, changing box or
  /// solidness), so answers can be kept while it stays the same.
  std::uint64_t getRevision() const { return m_revision; }

 private:
  [[nodiscard]] bool failuresExpected() const;

  // The sets an active object is filed in, in the order they are updated.
  enum class Set { OBJECTS, TYPE, VISIBLE, SOLID, GRID, ALTITUDE };
  int fileActive(Object* p_o, bool add, const std::string& type, const std::function<bool(Set)>& refused);

  ObjectSet m_objects;
  ObjectSet m_solid_objects;
  ObjectSet m_visible_objects[MAX_ALTITUDE + 1];
  ObjectSet m_inactive_objects;
  std::map<std::string, ObjectSet> m_type_map;
  Grid m_grid;
  std::uint64_t m_revision;
  bool m_failures_expected;
};

}  // namespace ob
