#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "world/Vector.h"

namespace ob {

/// Waypoints to follow, with a cursor on the one to head for next.
class Path {
 public:
  /// No waypoints.
  Path();

  /// Appends a waypoint.
  void addWaypoint(const Vector& waypoint);
  /// Removes every waypoint and rewinds the cursor.
  void clear();
  /// (0, 0) when the cursor is past the last waypoint.
  Vector getCurrent() const;
  /// Moves the cursor to the following waypoint.
  void next();
  /// Whether the cursor is past the last waypoint.
  bool isDone() const;
  /// The cursor.
  int getIndex() const;
  /// Waypoints.
  int getCount() const;
  /// One waypoint; (0, 0) outside the path.
  Vector getWaypoint(int index) const;

  /// Each waypoint followed by "|".
  std::string toString() const;

  /// Writes the waypoints and the cursor; -1 when the stream fails.
  int serialize(std::iostream& stream) const;
  /// Reads what serialize wrote.
  int deserialize(std::iostream& stream);

 private:
  std::vector<Vector> m_waypoints;
  int m_index;
};

}  // namespace ob
