#include "paths/PathFind.h"

#include <algorithm>
#include <cmath>

#include "core/LogManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

// As many cells as the collision grid allows a world.
constexpr float MAX_SEARCH_CELLS = 1 << 26;

float straightLine(const Cell& a, const Cell& b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

// A world too large to search cell by cell gets no search at all.
PathFind::Extent PathFind::searchable() {
  const Box boundary = WorldManager::getInstance().getBoundary();
  auto cells = [](float extent) {
    return extent >= 1.0f && extent <= MAX_SEARCH_CELLS ? static_cast<int>(extent) : 0;
  };
  const Extent extent{cells(boundary.getHorizontal()), cells(boundary.getVertical())};
  if (static_cast<std::int64_t>(extent.columns) * extent.rows > static_cast<std::int64_t>(MAX_SEARCH_CELLS)) {
    return Extent{0, 0};
  }
  return extent;
}

PathFind::PathFind(Object* p_mover, const Cell& start, const Cell& target, Object* p_target_object)
    : m_p_mover(p_mover),
      m_p_target_object(p_target_object),
      m_start(start),
      m_target(target),
      m_num_cols(searchable().columns),
      m_num_rows(searchable().rows),
      m_blocked(p_mover, target, m_num_cols, m_num_rows),
      m_nodes(static_cast<std::size_t>(m_num_cols) * static_cast<std::size_t>(m_num_rows)),
      m_open_count(0),
      m_opened(0),
      m_closed_count(0),
      m_found(false) {}

bool PathFind::inWorld(const Cell& cell) const {
  return cell.x >= 0 && cell.x < m_num_cols && cell.y >= 0 && cell.y < m_num_rows;
}

std::int32_t PathFind::indexOf(const Cell& cell) const { return cell.y * m_num_cols + cell.x; }

Cell PathFind::cellAt(std::int32_t index) const { return Cell{index % m_num_cols, index / m_num_cols}; }

PathFind::Node& PathFind::node(const Cell& cell) {
  return m_nodes[static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(m_num_cols) +
                 static_cast<std::size_t>(cell.x)];
}

const PathFind::Node& PathFind::node(const Cell& cell) const {
  return m_nodes[static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(m_num_cols) +
                 static_cast<std::size_t>(cell.x)];
}

// Heap order: the entry to take next is the greatest.
bool PathFind::takenLater(const Open& a, const Open& b) {
  return a.f > b.f || (a.f == b.f && a.order < b.order);
}

void PathFind::open(const Cell& cell, Node& entry) {
  m_open.push_back(Open{entry.f, entry.order, indexOf(cell)});
  std::push_heap(m_open.begin(), m_open.end(), takenLater);
}

// The open cell of lowest f; of equal f, the one that joined the list last.
Cell PathFind::takeBest() {
  for (;;) {
    std::pop_heap(m_open.begin(), m_open.end(), takenLater);
    const Open best = m_open.back();
    m_open.pop_back();
    Node& entry = m_nodes[static_cast<std::size_t>(best.cell)];
    if (entry.open && entry.f == best.f) {
      entry.open = false;
      m_open_count--;
      return cellAt(best.cell);
    }
  }
}

int PathFind::cycleOnce() {
  if (m_nodes.empty() || !inWorld(m_start) || !inWorld(m_target)) {
    LogManager::getInstance().writeLog(
        "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
    return FAILED;
  }

  const Cell current = m_open_count > 0 ? takeBest() : m_start;
  node(current).closed = true;
  m_closed_count++;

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
      if (!inWorld(next) || node(next).closed || m_blocked.blocked(next)) {
        continue;
      }
      // One free side is enough to pass a corner.
      if (dx != 0 && dy != 0 && m_blocked.blocked(Cell{current.x + dx, current.y}) &&
          m_blocked.blocked(Cell{current.x, current.y + dy})) {
        continue;
      }
      const float step = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      const float g = step + current_g;
      Node& neighbour = node(next);
      if (neighbour.open && g > neighbour.g) {
        continue;
      }
      const bool joins = !neighbour.open;
      if (joins) {
        neighbour.open = true;
        neighbour.order = ++m_opened;
        m_open_count++;
      }
      const float f = g + straightLine(next, m_target);
      neighbour.parent = indexOf(current);
      neighbour.g = g;
      if (joins || f != neighbour.f) {
        neighbour.f = f;
        open(next, neighbour);
      }
    }
  }
  return m_open_count == 0 ? FAILED : SEARCHING;
}

Path PathFind::getPath() const {
  Path path;
  if (!m_found) {
    return path;
  }
  std::vector<Cell> cells;
  // Parents always lead back to the start; the bound only guards the walk.
  for (Cell cell = m_target; !(cell == m_start) && inWorld(cell) && cells.size() < m_nodes.size();
       cell = node(cell).parent >= 0 ? cellAt(node(cell).parent) : Cell{-1, -1}) {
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
int PathFind::getExpansions() const { return m_closed_count; }

}  // namespace ob
