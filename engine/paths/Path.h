#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "world/Vector.h"

namespace ob {

/// Waypoints to follow, with a cursor on the one to head for next.
class Path {
 public:
  Path();

  void addWaypoint(const Vector& waypoint);
  /// Removes every waypoint and rewinds the cursor.
  void clear();
  /// (0, 0) when the cursor is past the last waypoint.
  Vector getCurrent() const;
  void next();
  bool isDone() const;
  int getIndex() const;
  int getCount() const;
  Vector getWaypoint(int index) const;

  /// Each waypoint followed by "|".
  std::string toString() const;

  int serialize(std::iostream& stream) const;
  int deserialize(std::iostream& stream);

 private:
  std::vector<Vector> m_waypoints;
  int m_index;
};

}  // namespace ob
