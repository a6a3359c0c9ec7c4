#pragma once

#include <map>
#include <string>

#include "world/Grid.h"
#include "world/Object.h"
#include "world/ObjectList.h"

namespace ob {

/// Every object of the world in the sets the engine queries: active and
/// inactive, by type, solid (with the grid) and visible by altitude. Objects'
/// setters call the update operations before their fields change.
class SceneGraph {
 public:
  SceneGraph();

  int startUp();
  void shutDown();

  int insertObject(Object* p_o);
  int removeObject(Object* p_o);

  int updateActive(Object* p_o, bool active);
  int updateAltitude(Object* p_o, int altitude);
  int updatePosition(Object* p_o, const Vector& position);
  int updateSolidness(Object* p_o, Solidness solidness);
  int updateType(Object* p_o, const std::string& type);
  int updateVisible(Object* p_o, bool visible);

  ObjectList activeObjects() const;
  ObjectList inactiveObjects() const;
  ObjectList solidObjects() const;
  ObjectList objectsOfType(const std::string& type) const;
  ObjectList visibleObjects(int altitude) const;
  ObjectList getCollisions(const Object* p_o, const Vector& position) const;

  const Grid& getGrid() const;

 private:
  ObjectList m_objects;
  ObjectList m_solid_objects;
  ObjectList m_visible_objects[MAX_ALTITUDE + 1];
  ObjectList m_inactive_objects;
  std::map<std::string, ObjectList> m_type_map;
  Grid m_grid;
};

}  // namespace ob
