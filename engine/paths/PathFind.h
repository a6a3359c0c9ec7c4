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
  /// Its tables go back to be reused by the next search.
  ~PathFind();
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
  // Sixteen bytes, so a search of a large world touches little memory: the
  // parent as the cell's index in the world, the order as a count (a cell
  // joins the open list once at most, and a world has fewer than 2^26
  // cells) sharing its word with the two flags.
  struct Node {
    float g = 0;
    float f = 0;
    std::int32_t parent = -1;
    // When the cell first joined the open list: of equal f, the latest wins.
    std::uint32_t order : 30 = 0;
    std::uint32_t open : 1 = 0;
    std::uint32_t closed : 1 = 0;
  };
  static_assert(sizeof(Node) == 16);
  // One open-list entry; entries left behind by a better f are skipped.
  struct Open {
    // f's bits, which order as f does (f is never negative), then the
    // order reversed: the smallest rank is taken first.
    std::uint64_t rank;
    float f;
    std::int32_t cell;
  };

  // The world's size in cells, or nothing when it is too large to search.
  struct Extent {
    int columns;
    int rows;
  };
  static Extent searchable();
  // The tables of the last search that ended, for the next to reuse.
  struct Tables {
    std::vector<Node> nodes;
    std::vector<Open> open;
  };
  static Tables& spareTables();
  static Tables tables(std::size_t cells);
  // Heap order: the entry to take next is the greatest. A type, not a
  // function, so the heap's every comparison is inlined, and one integer
  // comparison.
  struct TakenLater {
    bool operator()(const Open& a, const Open& b) const { return a.rank > b.rank; }
  };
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
  // The open list is a binary heap: lowest f first, of equal f the cell
  // opened last.
  Tables m_tables;
  int m_open_count;
  std::uint32_t m_opened;
  int m_closed_count;
  bool m_found;
};

}  // namespace ob
