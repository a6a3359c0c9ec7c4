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
      m_open_count(0),
      m_opened(0),
      m_closed_count(0),
      m_row_pairs(0),
      m_revision(0),
      m_found(false) {
  // Nothing is known yet: the first look fills in what the world holds.
  m_revision = WorldManager::getInstance().getSceneGraph().getRevision() - 1;
  // A world too large to search cell by cell gets no search at all.
  const Box boundary = WorldManager::getInstance().getBoundary();
  auto cells = [](float extent) {
    return extent >= 1.0f && extent <= MAX_SEARCH_CELLS ? static_cast<int>(extent) : 0;
  };
  m_num_cols = cells(boundary.getHorizontal());
  m_num_rows = cells(boundary.getVertical());
  if (m_num_cols > 0 && m_num_rows > 0 &&
      static_cast<std::int64_t>(m_num_cols) * m_num_rows <= static_cast<std::int64_t>(MAX_SEARCH_CELLS)) {
    m_nodes.resize(static_cast<std::size_t>(m_num_cols) * static_cast<std::size_t>(m_num_rows));
    // Filled at the first look (forgetIfTheWorldChanged).
    m_blocked.resize(static_cast<std::size_t>(m_num_cols + 2) * static_cast<std::size_t>(m_num_rows + 2));
  }
}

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

// A cell is blocked by the first HARD object the mover would meet there,
// unless that object holds the target: what the mover walks to is no obstacle.
bool PathFind::queryBlocked(const Cell& cell) const {
  const Object* p_other =
      WorldManager::getInstance().getSceneGraph().getGrid().firstHardCollision(m_p_mover, positionOf(cell));
  return p_other != nullptr && !boxContainsPosition(getWorldBox(p_other), positionOf(m_target));
}

// Blocked states are remembered while the world answers collision queries as
// it did and the mover keeps its box: the search sees exactly what asking at
// every visit would show. Nothing changes the world while a cell is expanded.
void PathFind::forgetIfTheWorldChanged() {
  const SceneGraph& scene_graph = WorldManager::getInstance().getSceneGraph();
  if (scene_graph.getRevision() == m_revision && m_p_mover->getBox() == m_mover_box) {
    return;
  }
  m_revision = scene_graph.getRevision();
  m_mover_box = m_p_mover->getBox();
  std::fill(m_blocked.begin(), m_blocked.end(), std::int8_t{-1});

  // The span at a cell, worked out per column and per row with the very
  // sums a collision query makes.
  const Grid& grid = scene_graph.getGrid();
  const Vector corner = m_mover_box.getCorner();
  auto pairs = [](std::vector<int>& first, std::vector<int>& last, std::vector<int>& pair, int cells,
                  float offset, float extent, auto index) {
    first.resize(static_cast<std::size_t>(cells + 2));
    last.resize(first.size());
    pair.resize(first.size());
    int count = 0;
    for (std::size_t i = 0; i < first.size(); i++) {
      const float low = offset + static_cast<float>(static_cast<int>(i) - 1);
      first[i] = index(low);
      last[i] = index(low + extent);
      count += i == 0 || first[i] != first[i - 1] || last[i] != last[i - 1] ? 1 : 0;
      pair[i] = count - 1;
    }
    return count;
  };
  const int col_pairs = pairs(m_first_col, m_last_col, m_col_pair, m_num_cols, corner.getX(),
                              m_mover_box.getHorizontal(), [&grid](float x) { return grid.columnOf(x); });
  m_row_pairs = pairs(m_first_row, m_last_row, m_row_pair, m_num_rows, corner.getY(),
                      m_mover_box.getVertical(), [&grid](float y) { return grid.rowOf(y); });
  m_learned.assign(static_cast<std::size_t>(col_pairs) * static_cast<std::size_t>(m_row_pairs), 0);
}

Grid::CellSpan PathFind::spanAt(int x, int y) const {
  const auto column = static_cast<std::size_t>(x + 1);
  const auto row = static_cast<std::size_t>(y + 1);
  return WorldManager::getInstance().getSceneGraph().getGrid().clampedSpan(
      m_first_col[column], m_first_row[row], m_last_col[column], m_last_row[row]);
}

bool PathFind::blocked(const Cell& cell) {
  if (cell.x < -1 || cell.x > m_num_cols || cell.y < -1 || cell.y > m_num_rows) {
    return queryBlocked(cell);
  }
  std::int8_t& known = m_blocked[static_cast<std::size_t>(cell.y + 1) * static_cast<std::size_t>(m_num_cols + 2) +
                                 static_cast<std::size_t>(cell.x + 1)];
  if (known >= 0) {
    return known == 1;
  }
  // A query looks at the grid cells the mover's box covers, and at nothing
  // else: going through their objects once answers every cell whose box
  // covers the same grid cells.
  char& learned = m_learned[static_cast<std::size_t>(m_col_pair[static_cast<std::size_t>(cell.x + 1)]) *
                                static_cast<std::size_t>(m_row_pairs) +
                            static_cast<std::size_t>(m_row_pair[static_cast<std::size_t>(cell.y + 1)])];
  if (learned == 0) {
    learned = 1;
    learnSpan(spanAt(cell.x, cell.y));
  }
  if (known < 0) {
    known = 0;
  }
  return known == 1;
}

// Every cell whose mover box covers exactly these grid cells gets the answer
// of a collision query there: the first HARD object it touches, in the
// query's order (the outside cell, then the rest row by row, each list in
// its order), blocks it, unless that object holds the target.
void PathFind::learnSpan(const Grid::CellSpan& span) {
  const Grid& grid = WorldManager::getInstance().getSceneGraph().getGrid();
  const Box mover = m_p_mover->getBox();
  const double mover_left = mover.getCorner().getX();
  const double mover_top = mover.getCorner().getY();
  const double mover_right = mover_left + mover.getHorizontal();
  const double mover_bottom = mover_top + mover.getVertical();
  // Where such cells can be: within the span's grid cells (anywhere in the
  // margin round the world when the span reaches outside), a cell of slack.
  const double width = grid.getCellWidth();
  const double height = grid.getCellHeight();
  double first_x = std::floor(span.col0 * width - mover_left) - 1.0;
  double last_x = std::ceil((span.col1 + 1) * width - mover_right) + 1.0;
  double first_y = std::floor(span.row0 * height - mover_top) - 1.0;
  double last_y = std::ceil((span.row1 + 1) * height - mover_bottom) + 1.0;
  if (span.outside) {
    first_x = first_y = -1.0;
    last_x = m_num_cols;
    last_y = m_num_rows;
  }
  first_x = std::max(first_x, -1.0);
  first_y = std::max(first_y, -1.0);
  last_x = std::min(last_x, static_cast<double>(m_num_cols));
  last_y = std::min(last_y, static_cast<double>(m_num_rows));
  const Vector target = positionOf(m_target);

  auto learnFrom = [&](const Cell& grid_cell) {
    const ObjectList* p_list = grid.cellList(grid_cell);
    for (int i = 0; p_list != nullptr && i < p_list->getCount(); i++) {
      const Object* p_other = (*p_list)[i];
      if (p_other == m_p_mover || p_other->getSolidness() != HARD) {
        continue;
      }
      const Box box = getWorldBox(p_other);
      const double left = box.getCorner().getX();
      const double top = box.getCorner().getY();
      const double right = left + box.getHorizontal();
      const double bottom = top + box.getVertical();
      // NaN touches nothing.
      if (!(left <= right) || !(top <= bottom)) {
        continue;
      }
      // The cells whose mover box could touch this box, with room for the
      // rounding of float sums; the exact test decides.
      const double slack = 1e-3 + 1e-6 * (std::fabs(left) + std::fabs(right) + std::fabs(top) +
                                          std::fabs(bottom) + std::fabs(mover_left) + std::fabs(mover_right) +
                                          std::fabs(mover_top) + std::fabs(mover_bottom));
      const int x0 = static_cast<int>(std::max(first_x, std::ceil(left - mover_right - slack)));
      const int x1 = static_cast<int>(std::min(last_x, std::floor(right - mover_left + slack)));
      const int y0 = static_cast<int>(std::max(first_y, std::ceil(top - mover_bottom - slack)));
      const int y1 = static_cast<int>(std::min(last_y, std::floor(bottom - mover_top + slack)));
      const bool blocks = !boxContainsPosition(box, target);
      for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
          std::int8_t& known = m_blocked[static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(m_num_cols + 2) +
                                         static_cast<std::size_t>(x + 1)];
          if (known < 0 && spanAt(x, y) == span &&
              boxIntersectsBox(getWorldBox(m_p_mover, Vector(static_cast<float>(x), static_cast<float>(y))),
                               box)) {
            known = blocks ? 1 : 0;
          }
        }
      }
    }
  };
  if (span.outside) {
    learnFrom(OUTSIDE_CELL);
  }
  for (int y = span.row0; y <= span.row1; y++) {
    for (int x = span.col0; x <= span.col1; x++) {
      learnFrom(Cell{x, y});
    }
  }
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

  forgetIfTheWorldChanged();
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
