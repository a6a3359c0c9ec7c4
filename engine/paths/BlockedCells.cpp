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
      // Nothing is known yet: the first refresh lays out what the world holds.
      m_revision(m_p_scene_graph->getRevision() - 1) {
  m_boxes.swap(spareBoxes());
  refresh();
}

BlockedCells::~BlockedCells() {
  if (spareBoxes().capacity() < m_boxes.capacity()) {
    m_boxes.swap(spareBoxes());
  }
}

// The table of walls of the last search that ended, kept with its room for
// the next, as the search keeps its nodes: a large table freed each search
// would have its pages faulted in anew.
std::vector<BlockedCells::HardBox>& BlockedCells::spareBoxes() {
  static std::vector<HardBox> spare;
  return spare;
}

bool BlockedCells::query(const Cell& cell) const {
  const Object* p_other = worldGrid().firstHardCollision(m_p_mover, positionOf(cell));
  return p_other != nullptr && !boxContainsPosition(getWorldBox(p_other), positionOf(m_target));
}

void BlockedCells::refresh() {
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
  // A pair's cells are one run of columns (or rows): the pair of a run's
  // first cell, where the run starts, is the next number.
  auto cover = [](std::vector<Cover>& covers, std::vector<int>& starts, int cells, float offset, float extent,
                  auto index) {
    covers.resize(static_cast<std::size_t>(cells + 2));
    starts.clear();
    for (std::size_t i = 0; i < covers.size(); i++) {
      const float low = offset + static_cast<float>(static_cast<int>(i) - 1);
      Cover& c = covers[i];
      c.first = index(low);
      c.last = index(low + extent);
      if (i == 0 || c.first != covers[i - 1].first || c.last != covers[i - 1].last) {
        starts.push_back(static_cast<int>(i) - 1);
      }
      c.pair = static_cast<int>(starts.size()) - 1;
    }
    starts.push_back(cells + 1);
    return static_cast<int>(starts.size()) - 1;
  };
  const int column_pairs = cover(m_column_cover, m_column_starts, m_columns, corner.getX(),
                                 m_mover_box.getHorizontal(), [&grid](float x) { return grid.columnOf(x); });
  m_row_pairs = cover(m_row_cover, m_row_starts, m_rows, corner.getY(), m_mover_box.getVertical(),
                      [&grid](float y) { return grid.rowOf(y); });
  m_learned.assign(static_cast<std::size_t>(column_pairs) * static_cast<std::size_t>(m_row_pairs), 0);
  m_runs.assign(static_cast<std::size_t>(grid.getNumCols()) * static_cast<std::size_t>(grid.getNumRows()) + 1,
                BoxRun{});
  m_boxes.clear();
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
  std::int8_t& state = known(cell.x, cell.y);
  // A query looks at the grid cells the mover's box covers, and at nothing
  // else: going through their objects once answers every cell whose box
  // covers the same grid cells.
  const int column_pair = m_column_cover[static_cast<std::size_t>(cell.x + 1)].pair;
  const int row_pair = m_row_cover[static_cast<std::size_t>(cell.y + 1)].pair;
  char& learned = m_learned[static_cast<std::size_t>(column_pair) * static_cast<std::size_t>(m_row_pairs) +
                            static_cast<std::size_t>(row_pair)];
  if (learned == 0) {
    learned = 1;
    learnSpan(spanAt(cell.x, cell.y), column_pair, row_pair);
  }
  return state == 1;
}

// The grid cell's HARD objects other than the mover, in its list's order,
// read from the objects the first time the cell is needed.
BlockedCells::BoxRun BlockedCells::boxesOf(const Cell& grid_cell) {
  const Grid& grid = worldGrid();
  BoxRun& run = grid_cell == OUTSIDE_CELL
                    ? m_runs.back()
                    : m_runs[static_cast<std::size_t>(grid_cell.y) * static_cast<std::size_t>(grid.getNumCols()) +
                             static_cast<std::size_t>(grid_cell.x)];
  if (run.first >= 0) {
    return run;
  }
  run.first = static_cast<std::int32_t>(m_boxes.size());
  const Box mover = m_p_mover->getBox();
  const double mover_left = mover.getCorner().getX();
  const double mover_top = mover.getCorner().getY();
  const double mover_right = mover_left + mover.getHorizontal();
  const double mover_bottom = mover_top + mover.getVertical();
  const Vector target = positionOf(m_target);
  // Beyond the margin on either side is as good as anywhere beyond it; a
  // bound lost to infinities (NaN) leaves the range open on its side.
  auto low = [](double value, int cells) {
    return std::isnan(value) ? -2 : static_cast<int>(std::clamp(value, -2.0, static_cast<double>(cells) + 1.0));
  };
  auto high = [](double value, int cells) {
    return std::isnan(value) ? cells + 1
                             : static_cast<int>(std::clamp(value, -2.0, static_cast<double>(cells) + 1.0));
  };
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
    const double slack = 1e-3 + 1e-6 * (std::fabs(left) + std::fabs(right) + std::fabs(top) + std::fabs(bottom) +
                                        std::fabs(mover_left) + std::fabs(mover_right) + std::fabs(mover_top) +
                                        std::fabs(mover_bottom));
    m_boxes.push_back(HardBox{box, !boxContainsPosition(box, target),
                              low(std::ceil(left - mover_right - slack), m_columns),
                              high(std::floor(right - mover_left + slack), m_columns),
                              low(std::ceil(top - mover_bottom - slack), m_rows),
                              high(std::floor(bottom - mover_top + slack), m_rows)});
  }
  run.count = static_cast<std::int32_t>(m_boxes.size()) - run.first;
  return run;
}

// Every cell whose mover box covers exactly these grid cells (the cells of
// this column and row pair) gets the answer of a collision query there: the
// first HARD object it touches, in the query's order (the outside cell, then
// the rest row by row, each list in its order), blocks it, unless that
// object holds the target.
void BlockedCells::learnSpan(const Grid::CellSpan& span, int column_pair, int row_pair) {
  // The pair's cells: the runs of columns and rows whose mover box covers
  // exactly the span's grid cells.
  const int first_x = m_column_starts[static_cast<std::size_t>(column_pair)];
  const int last_x = m_column_starts[static_cast<std::size_t>(column_pair) + 1] - 1;
  const int first_y = m_row_starts[static_cast<std::size_t>(row_pair)];
  const int last_y = m_row_starts[static_cast<std::size_t>(row_pair) + 1] - 1;

  auto learnFrom = [&](const Cell& grid_cell) {
    const BoxRun run = boxesOf(grid_cell);
    for (std::int32_t i = run.first; i < run.first + run.count; i++) {
      const HardBox& hard = m_boxes[static_cast<std::size_t>(i)];
      const int x1 = std::min(last_x, hard.x1);
      const int y1 = std::min(last_y, hard.y1);
      for (int y = std::max(first_y, hard.y0); y <= y1; y++) {
        for (int x = std::max(first_x, hard.x0); x <= x1; x++) {
          std::int8_t& state = known(x, y);
          if (state < 0 &&
              boxIntersectsBox(getWorldBox(m_p_mover, Vector(static_cast<float>(x), static_cast<float>(y))),
                               hard.box)) {
            state = hard.blocks ? 1 : 0;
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
  // Every cell of the pair that no HARD object reached is free: later
  // questions about them are answered without a call.
  for (int y = first_y; y <= last_y; y++) {
    for (int x = first_x; x <= last_x; x++) {
      std::int8_t& state = known(x, y);
      state = state < 0 ? 0 : state;
    }
  }
}

}  // namespace ob
