#include "paths/BlockedCells.h"

#include <algorithm>
#include <cmath>

#include "world/Object.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

const Grid& worldGrid() { return WorldManager::getInstance().getSceneGraph().getGrid(); }

}  // namespace

BlockedCells::BlockedCells(const Object* p_mover, const Cell& target, int columns, int rows)
    : m_p_mover(p_mover),
      m_target(target),
      m_columns(columns),
      m_rows(rows),
      m_known(static_cast<std::size_t>(columns + 2) * static_cast<std::size_t>(rows + 2)),
      m_row_pairs(0),
      m_p_scene_graph(&WorldManager::getInstance().getSceneGraph()),
      // Nothing is known yet: the first look fills in what the world holds.
      m_revision(m_p_scene_graph->getRevision() - 1) {}

bool BlockedCells::query(const Cell& cell) const {
  const Object* p_other = worldGrid().firstHardCollision(m_p_mover, positionOf(cell));
  return p_other != nullptr && !boxContainsPosition(getWorldBox(p_other), positionOf(m_target));
}

// Nothing changes the world while a search expands a cell, so the check
// costs a comparison or two per question.
void BlockedCells::forgetIfTheWorldChanged() {
  const SceneGraph& scene_graph = *m_p_scene_graph;
  if (scene_graph.getRevision() == m_revision && m_p_mover->getBox() == m_mover_box) [[likely]] {
    return;
  }
  m_revision = scene_graph.getRevision();
  m_mover_box = m_p_mover->getBox();
  std::fill(m_known.begin(), m_known.end(), std::int8_t{-1});

  // The span at a cell, worked out per column and per row with the very
  // sums a collision query makes.
  const Grid& grid = scene_graph.getGrid();
  const Vector corner = m_mover_box.getCorner();
  auto cover = [](std::vector<Cover>& covers, int cells, float offset, float extent, auto index) {
    covers.resize(static_cast<std::size_t>(cells + 2));
    int count = 0;
    for (std::size_t i = 0; i < covers.size(); i++) {
      const float low = offset + static_cast<float>(static_cast<int>(i) - 1);
      Cover& c = covers[i];
      c.first = index(low);
      c.last = index(low + extent);
      count += i == 0 || c.first != covers[i - 1].first || c.last != covers[i - 1].last ? 1 : 0;
      c.pair = count - 1;
    }
    return count;
  };
  const int column_pairs = cover(m_column_cover, m_columns, corner.getX(), m_mover_box.getHorizontal(),
                                 [&grid](float x) { return grid.columnOf(x); });
  m_row_pairs = cover(m_row_cover, m_rows, corner.getY(), m_mover_box.getVertical(),
                      [&grid](float y) { return grid.rowOf(y); });
  m_learned.assign(static_cast<std::size_t>(column_pairs) * static_cast<std::size_t>(m_row_pairs), 0);
}

Grid::CellSpan BlockedCells::spanAt(int x, int y) const {
  const Cover& column = m_column_cover[static_cast<std::size_t>(x + 1)];
  const Cover& row = m_row_cover[static_cast<std::size_t>(y + 1)];
  return worldGrid().clampedSpan(column.first, row.first, column.last, row.last);
}

bool BlockedCells::lookUp(const Cell& cell) {
  if (!inMargin(cell)) {
    return query(cell);
  }
  forgetIfTheWorldChanged();
  std::int8_t& state = known(cell.x, cell.y);
  if (state >= 0) {
    return state == 1;
  }
  // A query looks at the grid cells the mover's box covers, and at nothing
  // else: going through their objects once answers every cell whose box
  // covers the same grid cells.
  char& learned = m_learned[static_cast<std::size_t>(m_column_cover[static_cast<std::size_t>(cell.x + 1)].pair) *
                                static_cast<std::size_t>(m_row_pairs) +
                            static_cast<std::size_t>(m_row_cover[static_cast<std::size_t>(cell.y + 1)].pair)];
  if (learned == 0) {
    learned = 1;
    learnSpan(spanAt(cell.x, cell.y));
  }
  if (state < 0) {
    state = 0;
  }
  return state == 1;
}

// Where the cells whose mover box covers the span's grid cells can be: within
// those grid cells (anywhere in the margin round the world when the span
// reaches outside), with a cell of slack.
BlockedCells::CellRange BlockedCells::cellsNear(const Grid::CellSpan& span, const Box& mover) const {
  if (span.outside) {
    return CellRange{-1.0, -1.0, static_cast<double>(m_columns), static_cast<double>(m_rows)};
  }
  const Grid& grid = worldGrid();
  const double left = mover.getCorner().getX();
  const double top = mover.getCorner().getY();
  const double width = grid.getCellWidth();
  const double height = grid.getCellHeight();
  return CellRange{
      std::max(std::floor(span.col0 * width - left) - 1.0, -1.0),
      std::max(std::floor(span.row0 * height - top) - 1.0, -1.0),
      std::min(std::ceil((span.col1 + 1) * width - (left + mover.getHorizontal())) + 1.0,
               static_cast<double>(m_columns)),
      std::min(std::ceil((span.row1 + 1) * height - (top + mover.getVertical())) + 1.0, static_cast<double>(m_rows)),
  };
}

// Every cell whose mover box covers exactly these grid cells gets the answer
// of a collision query there: the first HARD object it touches, in the
// query's order (the outside cell, then the rest row by row, each list in
// its order), blocks it, unless that object holds the target.
void BlockedCells::learnSpan(const Grid::CellSpan& span) {
  const Grid& grid = worldGrid();
  const Box mover = m_p_mover->getBox();
  const double mover_left = mover.getCorner().getX();
  const double mover_top = mover.getCorner().getY();
  const double mover_right = mover_left + mover.getHorizontal();
  const double mover_bottom = mover_top + mover.getVertical();
  const auto [first_x, first_y, last_x, last_y] = cellsNear(span, mover);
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
          std::int8_t& state = known(x, y);
          if (state < 0 && spanAt(x, y) == span &&
              boxIntersectsBox(getWorldBox(m_p_mover, Vector(static_cast<float>(x), static_cast<float>(y))), box)) {
            state = blocks ? 1 : 0;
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

}  // namespace ob
