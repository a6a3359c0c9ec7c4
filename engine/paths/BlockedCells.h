#pragma once

#include <cstdint>
#include <vector>

#include "world/Box.h"
#include "world/Grid.h"
#include "world/SceneGraph.h"

namespace ob {

/// Which of the world's integer cells a mover cannot stand on, for a path
/// search: a cell is blocked by the first HARD object the mover would meet
/// there, as a collision query finds it, unless that object holds the
/// target (what the mover walks to is no obstacle).
///
/// Answers are remembered while the world answers collision queries as it
/// did and the mover keeps its box, so a search sees exactly what asking
/// the world at every visit would show, for a fraction of the work: the
/// objects in the grid cells a query looks at are gone through once for
/// every cell whose query looks at the same grid cells.
class BlockedCells {
 public:
  /// For a world of `columns` x `rows` cells, with one cell of margin round
  /// it remembered too.
  BlockedCells(const Object* p_mover, const Cell& target, int columns, int rows);
  /// Its table of walls goes back to be reused by the next search.
  ~BlockedCells();
  BlockedCells(const BlockedCells&) = delete;
  BlockedCells& operator=(const BlockedCells&) = delete;

  /// Forgets every answer if the world or the mover's box changed since the
  /// last call. Call it before each round of questions: the answers after
  /// it hold while nothing changes the world (a search expanding a cell).
  void refresh();

  /// Whether the mover is kept out of the cell, as of the last refresh.
  [[nodiscard]] bool blocked(const Cell& cell) {
    // A search asks eight times per expanded cell, mostly about cells it has
    // asked about before: that answer comes without a call.
    if (inMargin(cell)) [[likely]] {
      const std::int8_t state = known(cell.x, cell.y);
      if (state >= 0) {
        return state == 1;
      }
    }
    return lookUp(cell);
  }

 private:
  // Per column (or row) of the world and its margin: the first and last
  // grid column (or row) the mover's box covers there, and a number for each
  // different pair. A grid span is one column pair and one row pair.
  struct Cover {
    int first;
    int last;
    int pair;
  };

  // A HARD object of a grid cell as the search needs it: its box, whether it
  // blocks (it does not hold the target), and the cells whose mover box
  // could touch it, with room for the rounding of float sums.
  struct HardBox {
    Box box;
    bool blocks;
    int x0;
    int x1;
    int y0;
    int y1;
  };
  // Where a grid cell's HARD boxes are in m_boxes; `first` -1 until read.
  struct BoxRun {
    std::int32_t first = -1;
    std::int32_t count = 0;
  };

  [[nodiscard]] bool inMargin(const Cell& cell) const {
    return cell.x >= -1 && cell.x <= m_columns && cell.y >= -1 && cell.y <= m_rows;
  }
  [[nodiscard]] bool lookUp(const Cell& cell);
  [[nodiscard]] bool query(const Cell& cell) const;
  void learnSpan(const Grid::CellSpan& span, int column_pair, int row_pair);
  [[nodiscard]] BoxRun boxesOf(const Cell& grid_cell);
  [[nodiscard]] Grid::CellSpan spanAt(int x, int y) const;
  static std::vector<HardBox>& spareBoxes();
  [[nodiscard]] std::int8_t& known(int x, int y) {
    return m_known[static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(m_columns + 2) +
                   static_cast<std::size_t>(x + 1)];
  }

  const Object* m_p_mover;
  Cell m_target;
  int m_columns;
  int m_rows;
  // Each cell's state (-1 not known yet), margin included.
  std::vector<std::int8_t> m_known;
  std::vector<Cover> m_column_cover;
  std::vector<Cover> m_row_cover;
  // Where each pair's run of columns (or rows) starts; one past the last
  // run ends them.
  std::vector<int> m_column_starts;
  std::vector<int> m_row_starts;
  int m_row_pairs;
  const SceneGraph* m_p_scene_graph;
  // The spans whose grid cells' objects have been gone through.
  std::vector<char> m_learned;
  // Each grid cell's HARD objects, read once however many spans hold the
  // cell (the outside cell last); in the grid's order.
  std::vector<BoxRun> m_runs;
  std::vector<HardBox> m_boxes;
  std::uint64_t m_revision;
  Box m_mover_box;
};

}  // namespace ob
