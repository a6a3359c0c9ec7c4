#pragma once

#include <cstdint>
#include <vector>

#include "paths/BlockedCells.h"
#include "paths/Path.h"
#include "world/Grid.h"

namespace ob {

class Object;

/// One incremental A* search over the world's integer cells for an object,
/// avoiding the cells where it would overlap a HARD object (BlockedCells
/// says which). Each cycleOnce expands a single cell, so a search can be
/// spread over many frames.
class PathFind {
 public:
  /// Nothing left to expand: the target cannot be reached.
  static constexpr int FAILED = 0;
  /// Still searching.
  static constexpr int SEARCHING = 1;
  /// A path was found.
  static constexpr int ARRIVED = 2;

  /// Both cells must lie inside the world; the path manager checks.
  PathFind(Object* p_mover, const Cell& start, const Cell& target, Object* p_target_object = nullptr);
  PathFind(const PathFind&) = delete;
  PathFind& operator=(const PathFind&) = delete;

  /// FAILED (nothing left to expand), SEARCHING, or ARRIVED.
  int cycleOnce();
  /// From start to target, both included; empty until arrived.
  Path getPath() const;

  /// The object the search is for.
  Object* getMover() const;
  /// The cell searched from.
  Cell getStart() const;
  /// The cell searched for.
  Cell getTarget() const;
  /// Whether a path was found.
  bool isFound() const;
  /// Cells expanded so far.
  int getExpansions() const;

 private:
  // Small, so a search of a large world touches little memory: the parent
  // as the cell's index in the world, the order as a count (a cell joins the
  // open list once at most, and a world has fewer than 2^26 cells).
  struct Node {
    float g = 0;
    float f = 0;
    std::int32_t parent = -1;
    // When the cell first joined the open list: of equal f, the latest wins.
    std::uint32_t order = 0;
    bool open = false;
    bool closed = false;
  };
  // One open-list entry; entries left behind by a better f are skipped.
  struct Open {
    float f;
    std::uint32_t order;
    std::int32_t cell;
  };

  // The world's size in cells, or nothing when it is too large to search.
  struct Extent {
    int columns;
    int rows;
  };
  static Extent searchable();
  static bool takenLater(const Open& a, const Open& b);
  bool inWorld(const Cell& cell) const;
  Node& node(const Cell& cell);
  const Node& node(const Cell& cell) const;
  std::int32_t indexOf(const Cell& cell) const;
  Cell cellAt(std::int32_t index) const;
  void open(const Cell& cell, Node& entry);
  Cell takeBest();

  Object* m_p_mover;
  Object* m_p_target_object;
  Cell m_start;
  Cell m_target;
  int m_num_cols;
  int m_num_rows;
  BlockedCells m_blocked;
  std::vector<Node> m_nodes;
  // A binary heap: lowest f first, of equal f the cell opened last.
  std::vector<Open> m_open;
  int m_open_count;
  std::uint32_t m_opened;
  int m_closed_count;
  bool m_found;
};

}  // namespace ob
