#include "paths/PathFind.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <cmath>

#include "core/LogManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

// A diagonal step's cost, as the square root of two rounds to a float.
const float DIAGONAL_STEP = static_cast<float>(std::sqrt(2.0));

// As many cells as the collision grid allows a world.
constexpr float MAX_SEARCH_CELLS = 1 << 26;

float straightLine(const Cell& a, const Cell& b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

// The node table of the last search that ended, kept for the next: a table
// freed and allocated again each search would have its pages given back to
// the system and faulted in anew, which cost a search of a large world
// about as much as the search itself.
PathFind::Tables& PathFind::spareTables() {
  static Tables spare;
  return spare;
}

PathFind::Tables PathFind::tables(std::size_t cells) {
  Tables tables;
  std::swap(tables, spareTables());
  tables.nodes.assign(cells, Node{});
  tables.open.clear();
  return tables;
}

PathFind::~PathFind() {
  // One set is enough for searches one after the other; those that run
  // side by side allocate their own, and the larger set is kept.
  if (spareTables().nodes.capacity() < m_tables.nodes.capacity()) {
    std::swap(spareTables(), m_tables);
  }
}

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
      m_tables(tables(static_cast<std::size_t>(m_num_cols) * static_cast<std::size_t>(m_num_rows))),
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
  return m_tables.nodes[static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(m_num_cols) +
                 static_cast<std::size_t>(cell.x)];
}

const PathFind::Node& PathFind::node(const Cell& cell) const {
  return m_tables.nodes[static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(m_num_cols) +
                 static_cast<std::size_t>(cell.x)];
}

void PathFind::open(const Cell& cell, Node& entry) {
  const std::uint32_t later_first = ~static_cast<std::uint32_t>(entry.order);
  m_tables.open.push_back(Open{(std::uint64_t{std::bit_cast<std::uint32_t>(entry.f)} << 32) | later_first, entry.f,
                        indexOf(cell)});
  std::push_heap(m_tables.open.begin(), m_tables.open.end(), TakenLater());
}

// The open cell of lowest f; of equal f, the one that joined the list last.
Cell PathFind::takeBest() {
  for (;;) {
    std::pop_heap(m_tables.open.begin(), m_tables.open.end(), TakenLater());
    const Open best = m_tables.open.back();
    m_tables.open.pop_back();
    Node& entry = m_tables.nodes[static_cast<std::size_t>(best.cell)];
    if (entry.open != 0 && entry.f == best.f) {
      entry.open = 0;
      m_open_count--;
      return cellAt(best.cell);
    }
  }
}

int PathFind::cycleOnce() {
  if (m_tables.nodes.empty() || !inWorld(m_start) || !inWorld(m_target)) {
    LogManager::getInstance().writeLog(
        "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
    return FAILED;
  }

  const Cell current = m_open_count > 0 ? takeBest() : m_start;
  node(current).closed = 1;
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

  m_blocked.refresh();
  const float current_g = node(current).g;
  for (int dy = -1; dy <= 1; dy++) {
    for (int dx = -1; dx <= 1; dx++) {
      if (dx == 0 && dy == 0) {
        continue;
      }
      const Cell next{current.x + dx, current.y + dy};
      if (!inWorld(next) || node(next).closed != 0 || m_blocked.blocked(next)) {
        continue;
      }
      // One free side is enough to pass a corner.
      if (dx != 0 && dy != 0 && m_blocked.blocked(Cell{current.x + dx, current.y}) &&
          m_blocked.blocked(Cell{current.x, current.y + dy})) {
        continue;
      }
      const float step = dx != 0 && dy != 0 ? DIAGONAL_STEP : 1.0f;
      const float g = step + current_g;
      Node& neighbour = node(next);
      if (neighbour.open != 0 && g > neighbour.g) {
        continue;
      }
      const bool joins = neighbour.open == 0;
      if (joins) {
        neighbour.open = 1;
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
  for (Cell cell = m_target; !(cell == m_start) && inWorld(cell) && cells.size() < m_tables.nodes.size();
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
