#pragma once

#include "world/Grid.h"
#include "world/Object.h"

namespace obtest {

// Which sets of the scene graph hold an object.
struct Membership {
  bool active = false;
  bool inactive = false;
  bool by_type = false;
  bool solid = false;
  bool grid = false;
  int visible_at = -1;  // the altitude list holding it, -1 none, -2 several

  bool operator==(const Membership& other) const = default;
};

Membership membershipOf(const ob::Object* p_o);
// Whether any cell of the grid, the outside cell included, lists the object.
bool inGrid(const ob::Grid& grid, const ob::Object* p_o);

// The usual complete membership of an active, visible, solid object.
Membership everywhere(int altitude = 2);

}  // namespace obtest
