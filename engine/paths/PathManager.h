#pragma once

#include <vector>

#include "core/Manager.h"
#include "world/Vector.h"

namespace ob {

class Object;
class PathFind;

/// Runs the pending path searches in the time left in each frame, taking
/// turns, and reports each finished search to its object with an "ob-path"
/// event. The searches belong to their objects.
class PathManager : public Manager {
 public:
  /// The one path manager.
  static PathManager& getInstance() {
    static PathManager path_manager;
    return path_manager;
  }

  ~PathManager() override;
  int startUp() override;
  void shutDown() override;

  /// Starts a search for the object from its cell to the target's, or to any
  /// cell where it would touch the target object; a search the object had
  /// pending is dropped. -1 for a cell outside the world.
  int findPath(Object* p_mover, const Vector& target, Object* p_target_object = nullptr);
  /// Adds a search built by hand; it stays its object's.
  int addSearch(PathFind* p_search);
  /// Takes every occurrence of the search out of the list; -1 when none.
  int removeSearch(PathFind* p_search);
  /// Advances the searches for about `budget` milliseconds.
  void cycle(int budget);

  /// The least time cycle spends, however little the frame has left.
  void setMinCycleTime(int milliseconds);
  /// The least time cycle spends.
  int getMinCycleTime() const;
  /// Makes cycle advance the searches by this many expansions, whatever the
  /// time (0: by the time given, as normally). Recorded and replayed runs use
  /// it, so they find the same paths on any machine.
  void setExpansionsPerStep(int expansions);
  /// See setExpansionsPerStep.
  int getExpansionsPerStep() const;
  /// Searches pending.
  int getSearchCount() const;

 private:
  PathManager();

  void cycleExpansions();
  void finish(PathFind* p_search, int result);

  std::vector<PathFind*> m_searches;
  int m_min_cycle_time;
  int m_expansions_per_step;
};

}  // namespace ob
