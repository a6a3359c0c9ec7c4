#include "paths/PathFind.h"

#include <algorithm>
#include <cmath>

#include "core/LogManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

Vector positionOf(const Cell& cell) {
  return Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

float straightLine(const Cell& a, const Cell& b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

PathFind::PathFind(Object* p_mover, const Cell& start, const Cell& target, Object* p_target_object)
    : m_p_mover(p_mover),
      m_p_target_object(p_target_object),
      m_start(start),
      m_target(target),
      m_num_cols(0),
      m_num_rows(0),
      m_found(false) {
  const Box boundary = WorldManager::getInstance().getBoundary();
  m_num_cols = static_cast<int>(boundary.getHorizontal());
  m_num_rows = static_cast<int>(boundary.getVertical());
  if (m_num_cols > 0 && m_num_rows > 0) {
    m_nodes.resize(static_cast<std::size_t>(m_num_cols) * static_cast<std::size_t>(m_num_rows));
  }
}

bool PathFind::inWorld(const Cell& cell) const {
  return cell.x >= 0 && cell.x < m_num_cols && cell.y >= 0 && cell.y < m_num_rows;
}

PathFind::Node& PathFind::node(const Cell& cell) {
  return m_nodes[static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(m_num_cols) +
                 static_cast<std::size_t>(cell.x)];
}

const PathFind::Node& PathFind::node(const Cell& cell) const {
  return m_nodes[static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(m_num_cols) +
                 static_cast<std::size_t>(cell.x)];
}

// A cell is blocked by the first HARD object the mover would meet there,
// unless that object holds the target: what the mover walks to is no obstacle.
bool PathFind::blocked(const Cell& cell) const {
  const ObjectList collisions =
      WorldManager::getInstance().getCollisions(m_p_mover, positionOf(cell));
  for (ObjectListIterator it(&collisions); !it.isDone(); it.next()) {
    const Object* p_other = it.currentObject();
    if (p_other->getSolidness() == HARD) {
      return !boxContainsPosition(getWorldBox(p_other), positionOf(m_target));
    }
  }
  return false;
}

int PathFind::cycleOnce() {
  if (m_nodes.empty() || !inWorld(m_start) || !inWorld(m_target)) {
    LogManager::getInstance().writeLog(
        "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
    return FAILED;
  }

  Cell current = m_start;
  if (!m_open.empty()) {
    // Of equal f, the cell added last wins.
    std::size_t best = m_open.size() - 1;
    for (std::size_t i = m_open.size() - 1; i-- > 0;) {
      if (node(m_open[i]).f < node(m_open[best]).f) {
        best = i;
      }
    }
    current = m_open[best];
    m_open.erase(m_open.begin() + static_cast<std::ptrdiff_t>(best));
    node(current).open = false;
  }
  m_closed.push_back(current);
  node(current).closed = true;

  if (current == m_target) {
    m_found = true;
  }
  if (m_p_target_object != nullptr &&
      boxIntersectsBox(getWorldBox(m_p_mover, positionOf(current)),
                       getWorldBox(m_p_target_object, positionOf(m_target)))) {
    m_found = true;
    m_target = current;
  }
  if (m_found) {
    return ARRIVED;
  }

  const float current_g = node(current).g;
  for (int dy = -1; dy <= 1; dy++) {
    for (int dx = -1; dx <= 1; dx++) {
      if (dx == 0 && dy == 0) {
        continue;
      }
      const Cell next{current.x + dx, current.y + dy};
      if (!inWorld(next) || node(next).closed || blocked(next)) {
        continue;
      }
      // One free side is enough to pass a corner.
      if (dx != 0 && dy != 0 && blocked(Cell{current.x + dx, current.y}) &&
          blocked(Cell{current.x, current.y + dy})) {
        continue;
      }
      const float step = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      const float g = step + current_g;
      Node& neighbour = node(next);
      if (neighbour.open && g > neighbour.g) {
        continue;
      }
      if (!neighbour.open) {
        m_open.push_back(next);
        neighbour.open = true;
      }
      neighbour.parent = current;
      neighbour.g = g;
      neighbour.f = g + straightLine(next, m_target);
    }
  }
  return m_open.empty() ? FAILED : SEARCHING;
}

Path PathFind::getPath() const {
  Path path;
  if (!m_found) {
    return path;
  }
  std::vector<Cell> cells;
  // Parents always lead back to the start; the bound only guards the walk.
  for (Cell cell = m_target; !(cell == m_start) && inWorld(cell) && cells.size() < m_nodes.size();
       cell = node(cell).parent) {
    cells.push_back(cell);
  }
  cells.push_back(m_start);
  std::reverse(cells.begin(), cells.end());
  for (const Cell& cell : cells) {
    path.addWaypoint(positionOf(cell));
  }
  return path;
}

Object* PathFind::getMover() const { return m_p_mover; }
Cell PathFind::getStart() const { return m_start; }
Cell PathFind::getTarget() const { return m_target; }
bool PathFind::isFound() const { return m_found; }
int PathFind::getExpansions() const { return static_cast<int>(m_closed.size()); }

}  // namespace ob
