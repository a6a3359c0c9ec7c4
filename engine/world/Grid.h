#pragma once

#include <memory>
#include <vector>

#include <cstdint>

#include "world/Box.h"
#include "world/ObjectList.h"
#include "world/Vector.h"

namespace ob {

class Object;

/// One grid cell; (-1, -1) is the outside cell. Cells order by row, then column.
struct Cell {
  /// Column.
  int x;
  /// Row.
  int y;

  /// Same column and row.
  bool operator==(const Cell& other) const = default;
  /// By row, then column.
  bool operator<(const Cell& other) const;
};

/// The position at a cell's corner, where an object standing in it is.
[[nodiscard]] inline Vector positionOf(const Cell& cell) {
  return Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

/// Where objects beyond the grid are filed.
inline constexpr Cell OUTSIDE_CELL{-1, -1};

/// The scene graph's spatial index: the active solid objects filed by the
/// cells their boxes cover, so collision tests stay local.
class Grid {
 public:
  /// No cells until startUp; cell sizes from the configuration.
  Grid();

  /// Makes the cells for the world's boundary; 0 or -1.
  int startUp();
  /// Drops every cell.
  void shutDown();

  /// Files the object under the cells its box covers; 0 or -1.
  int insertObject(Object* p_o);
  /// Takes the object out of its cells; 0 or -1.
  int removeObject(Object* p_o);
  /// Call before the object's position changes.
  int updatePosition(Object* p_o, const Vector& position);
  /// The solid objects whose boxes the object's box would touch at `position`.
  ObjectList getCollisions(const Object* p_o, const Vector& position) const;
  /// The same into a list of the caller's, emptied first: a caller that
  /// keeps its list allocates nothing per query.
  void collisionsInto(const Object* p_o, const Vector& position, ObjectList& collisions) const;
  /// Warms the cache for a query the object will make soon, near where it
  /// is filed, in three stages a few objects apart, each using what the one
  /// before brought in: its cell's list, the list's contents, the objects
  /// listed. A world of many objects hides the memory's latency with it.
  void prefetchNear(const Object* p_o, int stage) const;
  /// The first HARD object of getCollisions' answer, or nullptr; cheaper than
  /// building the whole answer.
  const Object* firstHardCollision(const Object* p_o, const Vector& position) const;
  /// The cells a box covers: a clamped rectangle, and the outside cell when
  /// it reaches beyond the grid. Queries visit the outside cell first, then
  /// the rectangle row by row.
  struct CellSpan {
    bool outside;  ///< Reaches beyond the grid.
    int col0;      ///< First column.
    int row0;      ///< First row.
    int col1;      ///< Last column.
    int row1;      ///< Last row.
    /// Whether the cell is one of the span's.
    bool contains(const Cell& cell) const;
    /// The same cells.
    bool operator==(const CellSpan& other) const = default;
  };
  /// The cells the object's box covers at `position`.
  CellSpan spanOf(const Object* p_o, const Vector& position) const;
  /// The column of a world x as spans count it: -1 left of the grid, up to
  /// getNumCols() right of it.
  int columnOf(float x) const;
  /// The row of a world y as spans count it: -1 above the grid, up to
  /// getNumRows() below it.
  int rowOf(float y) const;
  /// The span of these first and last columns and rows, clamped to the grid.
  CellSpan clampedSpan(int col0, int row0, int col1, int row1) const;
  /// The cells, in order, that the object's box covers at `position`.
  std::vector<Cell> cellsOf(const Object* p_o, const Vector& position) const;

  /// Columns of cells.
  int getNumCols() const;
  /// Rows of cells.
  int getNumRows() const;
  /// A cell's width in world units.
  int getCellWidth() const;
  /// A cell's height in world units.
  int getCellHeight() const;
  /// The list of one cell, or nullptr for a cell outside the grid.
  const ObjectList* cellList(const Cell& cell) const;

 private:
  template <typename Visit>
  void forEachCell(const CellSpan& span, Visit visit) const;
  ObjectList* list(const Cell& cell);
  // The cells the object is filed under now: kept by the object since it
  // was filed, found anew for one filed in an earlier grid (shutDown tells
  // every object it held).
  CellSpan filedSpan(const Object* p_o) const;
  void file(Object* p_o, const CellSpan& span) const;
  // spanOf, remembering the last answer: a move asks for the span of its
  // destination twice, to collide and to move.
  CellSpan spanAt(const Object* p_o, const Vector& position) const;

  std::unique_ptr<ObjectList[]> m_p_cells;
  ObjectList m_outside;
  int m_num_cols;
  int m_num_rows;
  int m_cell_width;
  int m_cell_height;
  // Counts the grids this one has been: the last span found is for one.
  std::uint32_t m_generation;
  // The span depends on the box alone.
  struct LastSpan {
    Box box;
    CellSpan span{};
    std::uint32_t generation = 0;
  };
  mutable LastSpan m_last_span;
};

}  // namespace ob
