/*
 * Keeps a list of positions and an index that walks along it from first to last. A follower reads
 * getCurrent, calls next on reaching it, and stops once isDone. Saving writes the count and then
 * each waypoint, and loading replaces whatever the path held.
 */
#include "paths/Path.h"

#include <cstdint>
#include <istream>

#include "network/Serialize.h"

namespace ob {

Path::Path() : m_index(0) {}

void Path::addWaypoint(const Vector& waypoint) { m_waypoints.push_back(waypoint); }

void Path::clear() {
  m_waypoints.clear();
  m_index = 0;
}

Vector Path::getCurrent() const {
  if (m_index < 0 || m_index >= getCount()) {
    return Vector();
  }
  return m_waypoints[static_cast<std::size_t>(m_index)];
}

void Path::next() {
  // The cursor stops at the count, one past the last waypoint. A waypoint added after that becomes
  // the current one, and isDone turns false again.
  if (m_index < getCount()) {
    m_index++;
  }
}

bool Path::isDone() const { return m_index >= getCount(); }

int Path::getIndex() const { return m_index; }

int Path::getCount() const { return static_cast<int>(m_waypoints.size()); }

Vector Path::getWaypoint(int index) const {
  if (index < 0 || index >= getCount()) {
    return Vector();
  }
  return m_waypoints[static_cast<std::size_t>(index)];
}

std::string Path::toString() const {
  std::string text;
  for (const Vector& waypoint : m_waypoints) {
    text += waypoint.toString() + "|";
  }
  return text;
}

int Path::serialize(std::iostream& stream) const {
  writeCount(stream, m_waypoints.size());
  for (const Vector& waypoint : m_waypoints) {
    waypoint.serialize(stream);
  }
  return checkStream(stream, "Path::serialize()");
}

int Path::deserialize(std::iostream& stream) {
  std::uint64_t count = 0;
  readCount(stream, count);
  // Cleared even if the count could not be read, so a failed load leaves only the waypoints read
  // before the failure.
  clear();
  // Grows with what is actually read: a forged count reserves nothing.
  for (std::uint64_t i = 0; i < count && stream.good(); i++) {
    Vector waypoint;
    if (waypoint.deserialize(stream) != 0) {
      break;
    }
    addWaypoint(waypoint);
  }
  return checkStream(stream, "Path::deserialize()");
}

}  // namespace ob
