/*
 * Gathers an object's place in the scene graph's sets into one value, which a test can compare
 * whole with the expected one from everywhere.
 */
#include "support/World.h"

#include "world/SceneGraph.h"
#include "world/WorldManager.h"

namespace obtest {

bool inGrid(const ob::Grid& grid, const ob::Object* p_o) {
  if (grid.cellList(ob::OUTSIDE_CELL)->contains(p_o)) {
    return true;
  }
  // Every cell is searched, not just the one at the object's position, so an entry left in a
  // former cell is found too.
  for (int y = 0; y < grid.getNumRows(); y++) {
    for (int x = 0; x < grid.getNumCols(); x++) {
      if (grid.cellList(ob::Cell{x, y})->contains(p_o)) {
        return true;
      }
    }
  }
  return false;
}

Membership membershipOf(const ob::Object* p_o) {
  const ob::SceneGraph& sg = ob::WorldManager::getInstance().getSceneGraph();
  Membership m;
  m.active = sg.activeObjects().contains(p_o);
  m.inactive = sg.inactiveObjects().contains(p_o);
  m.by_type = sg.objectsOfType(p_o->getType()).contains(p_o);
  m.solid = sg.solidObjects().contains(p_o);
  m.grid = inGrid(sg.getGrid(), p_o);
  for (int altitude = 0; altitude <= ob::MAX_ALTITUDE; altitude++) {
    if (sg.visibleObjects(altitude).contains(p_o)) {
      // An object listed at altitudes 2 and 3 goes from -1 to 2 and then to -2, where further
      // finds leave it.
      m.visible_at = m.visible_at == -1 ? altitude : -2;
    }
  }
  return m;
}

Membership everywhere(int altitude) {
  Membership m;
  // The inactive flag keeps its false, so an object in both activity sets does not compare equal.
  m.active = m.by_type = m.solid = m.grid = true;
  m.visible_at = altitude;
  return m;
}

}  // namespace obtest
