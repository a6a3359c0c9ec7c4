#pragma once

#include <vector>

#include "paths/Path.h"
#include "world/Grid.h"

namespace ob {

class Object;

/// One incremental A* search over the world's integer cells for an object,
/// avoiding the cells where it would overlap a HARD object. Each cycleOnce
/// expands a single cell, so a search can be spread over many frames.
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
  struct Node {
    float g = 0;
    float f = 0;
    Cell parent{-1, -1};
    bool open = false;
    bool closed = false;
  };

  bool inWorld(const Cell& cell) const;
  bool blocked(const Cell& cell) const;
  Node& node(const Cell& cell);
  const Node& node(const Cell& cell) const;

  Object* m_p_mover;
  Object* m_p_target_object;
  Cell m_start;
  Cell m_target;
  int m_num_cols;
  int m_num_rows;
  std::vector<Node> m_nodes;
  std::vector<Cell> m_open;
  std::vector<Cell> m_closed;
  bool m_found;
};

}  // namespace ob
