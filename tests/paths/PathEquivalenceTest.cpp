// The engine's search remembers what blocks each cell and keeps its open
// cells in a heap; a straightforward search written here asks the world at
// every visit and scans its open list. On a table of maps, with the world
// changing between expansions, both must give the same result at every
// expansion, the same expansion count and the same path.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "paths/PathFind.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "world/WorldManager.h"

namespace {

using ob::Cell;
using ob::Vector;

// The search as its rules read: the open cell of lowest f (of equal f, the
// one added last) is expanded; a cell is blocked by the first HARD object a
// collision query finds there unless that object holds the target; a
// diagonal step passes a corner when one of its sides is free.
class ReferenceSearch {
 public:
  ReferenceSearch(ob::Object* p_mover, Cell start, Cell target, ob::Object* p_target_object)
      : m_p_mover(p_mover), m_p_target_object(p_target_object), m_start(start), m_target(target) {
    const ob::Box boundary = ob::WorldManager::getInstance().getBoundary();
    m_cols = static_cast<int>(boundary.getHorizontal());
    m_rows = static_cast<int>(boundary.getVertical());
    m_nodes.resize(static_cast<std::size_t>(m_cols * m_rows));
  }

  // Expands one cell per call. The open list is empty at this point on the first call, when the
  // start is taken instead; later on, an empty list has already returned FAILED. The caller must
  // stop at the first result other than SEARCHING, or cells would be expanded past the end.
  int cycleOnce() {
    Cell current = m_start;
    if (!m_open.empty()) {
      std::size_t best = m_open.size() - 1;
      // Scanning from the back with a strict comparison keeps the cell added last among equals:
      // for f values 5, 4, 4 the last one stays best. With a single open cell the body does not
      // run.
      for (std::size_t i = m_open.size() - 1; i-- > 0;) {
        if (node(m_open[i]).f < node(m_open[best]).f) {
          best = i;
        }
      }
      current = m_open[best];
      // erase() keeps the order of the remaining cells, which decides later ties. Swapping in the
      // last cell instead would change the order of expansion.
      m_open.erase(m_open.begin() + static_cast<std::ptrdiff_t>(best));
      node(current).open = false;
    }
    node(current).closed = true;
    m_expansions++;
    if (current == m_target) {
      m_found = true;
    }
    // With a target object, arrival means that the mover's box at this cell meets the object's
    // box, taken at the target cell rather than at the object's own position. The target then
    // becomes this cell, so path() walks back from a cell the search has reached.
    if (m_p_target_object != nullptr &&
        ob::boxIntersectsBox(ob::getWorldBox(m_p_mover, at(current)),
                             ob::getWorldBox(m_p_target_object, at(m_target)))) {
      m_found = true;
      m_target = current;
    }
    if (m_found) {
      return ob::PathFind::ARRIVED;
    }
    for (int dy = -1; dy <= 1; dy++) {
      for (int dx = -1; dx <= 1; dx++) {
        const Cell next{current.x + dx, current.y + dy};
        // The order of the tests matters: node() indexes without a check, so inWorld() comes
        // first. The two side cells need no range check, as each takes one coordinate from current
        // and one from next. From (0,0) to (1,1) the step is refused when both (1,0) and (0,1) are
        // blocked.
        if ((dx == 0 && dy == 0) || !inWorld(next) || node(next).closed || blocked(next) ||
            (dx != 0 && dy != 0 && blocked(Cell{current.x + dx, current.y}) &&
             blocked(Cell{current.x, current.y + dy}))) {
          continue;
        }
        const float g = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) + node(current).g;
        Node& neighbour = node(next);
        // The comparison is strict, so a route of equal length replaces the parent found earlier.
        // A cell that is already open keeps its place in the list when its values improve.
        if (neighbour.open && g > neighbour.g) {
          continue;
        }
        if (!neighbour.open) {
          m_open.push_back(next);
          neighbour.open = true;
        }
        neighbour.parent = current;
        neighbour.g = g;
        // Straight-line distance, which never exceeds what the steps cost: 3 columns and 4 rows
        // away gives 5, while the shortest walk costs about 5.24.
        const double hx = next.x - m_target.x;
        const double hy = next.y - m_target.y;
        neighbour.f = g + static_cast<float>(std::sqrt(hx * hx + hy * hy));
      }
    }
    return m_open.empty() ? ob::PathFind::FAILED : ob::PathFind::SEARCHING;
  }

  // Follows the parents back from the target and puts each cell in front, so the result runs from
  // start to target. The start is closed at the first expansion and never gets a parent, so the
  // walk has to stop there by comparison. The result is empty unless the search arrived.
  std::vector<Cell> path() const {
    std::vector<Cell> cells;
    if (!m_found) {
      return cells;
    }
    for (Cell cell = m_target; !(cell == m_start); cell = node(cell).parent) {
      cells.insert(cells.begin(), cell);
    }
    cells.insert(cells.begin(), m_start);
    return cells;
  }
  int expansions() const { return m_expansions; }

 private:
  struct Node {
    float g = 0, f = 0;
    Cell parent{-1, -1};
    bool open = false, closed = false;
  };
  static Vector at(const Cell& cell) { return Vector(static_cast<float>(cell.x), static_cast<float>(cell.y)); }
  bool inWorld(const Cell& cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < m_cols && cell.y < m_rows; }
  Node& node(const Cell& cell) { return m_nodes[static_cast<std::size_t>(cell.y * m_cols + cell.x)]; }
  const Node& node(const Cell& cell) const { return m_nodes[static_cast<std::size_t>(cell.y * m_cols + cell.x)]; }
  // Asks the world afresh at each call, so a change between expansions counts at once. The first
  // HARD hit alone decides: if its box holds the target the cell is free, even when a second HARD
  // object is there too.
  bool blocked(const Cell& cell) const {
    const ob::ObjectList hits = ob::WorldManager::getInstance().getCollisions(m_p_mover, at(cell));
    for (ob::ObjectListIterator it(&hits); !it.isDone(); it.next()) {
      if (it.currentObject()->getSolidness() == ob::HARD) {
        return !ob::boxContainsPosition(ob::getWorldBox(it.currentObject()), at(m_target));
      }
    }
    return false;
  }

  ob::Object* m_p_mover;
  ob::Object* m_p_target_object;
  Cell m_start, m_target;
  int m_cols = 0, m_rows = 0;
  std::vector<Node> m_nodes;
  std::vector<Cell> m_open;
  int m_expansions = 0;
  bool m_found = false;
};

// What a case builds and changes.
struct World {
  obtest::Probe* p_mover = nullptr;
  obtest::Probe* p_target = nullptr;
  std::vector<obtest::Probe*> walls;

  // The box starts half a cell before the position, so extra width and height grow towards higher
  // x and y. The default 0.99 at x 3 covers 2.5 to 3.49 and stops short of a neighbour at 4, which
  // starts at 3.5.
  obtest::Probe* wall(float x, float y, float width = 0.99f, float height = 0.99f) {
    auto* p_wall = new obtest::Probe("Wall");
    p_wall->setBox(ob::Box(Vector(-0.5f, -0.5f), width, height));
    p_wall->setPosition(Vector(x, y));
    walls.push_back(p_wall);
    return p_wall;
  }
  void scatter(int percent, int cols, int rows, unsigned seed) {
    // Seeding here makes the layout repeat from run to run with the same C library. A number is
    // drawn for each cell, even in the corner up to (2,2), which stays free for the mover's start.
    std::srand(seed);
    for (int y = 0; y < rows; y++) {
      for (int x = 0; x < cols; x++) {
        if (std::rand() % 100 < percent && (x > 2 || y > 2)) {
          wall(static_cast<float>(x), static_cast<float>(y));
        }
      }
    }
  }
};

struct MapCase {
  const char* name;
  std::string settings;
  Cell start, target;
  std::function<void(World&)> build;
  // Called after every expansion of both searches, with its number.
  std::function<void(World&, int)> change;
};

class PathEquivalenceTest : public ::testing::TestWithParam<MapCase> {
 protected:
  void SetUp() override { ASSERT_EQ(obtest::startEngine("headless:true," + GetParam().settings), 0); }
  void TearDown() override { obtest::stopEngine(); }
};

TEST_P(PathEquivalenceTest, SameResultsExpansionsAndPathAsAskingAtEveryVisit) {
  const MapCase& map = GetParam();
  World world;
  world.p_mover = new obtest::Probe("Mover");
  world.p_mover->setSolidness(ob::SPECTRAL);
  world.p_mover->setPosition(Vector(static_cast<float>(map.start.x), static_cast<float>(map.start.y)));
  // Must run before the searches are built: it may set p_target, which is passed to both
  // constructors, and the mover's box.
  map.build(world);

  ob::PathFind engine(world.p_mover, map.start, map.target, world.p_target);
  ReferenceSearch reference(world.p_mover, map.start, map.target, world.p_target);
  int result = ob::PathFind::SEARCHING;
  // The reference closes each cell once, so a 30 by 20 map takes it at most 600 expansions. The
  // limit ends the loop should the searches never finish.
  for (int expansion = 1; result == ob::PathFind::SEARCHING && expansion < 10000; expansion++) {
    result = engine.cycleOnce();
    ASSERT_EQ(result, reference.cycleOnce()) << "expansion " << expansion;
    ASSERT_EQ(engine.getExpansions(), reference.expansions());
    if (map.change) {
      // Both searches have done the same expansion by now, so they meet the same changed world at
      // the next one.
      map.change(world, expansion);
    }
  }
  EXPECT_NE(result, ob::PathFind::SEARCHING);
  const ob::Path path = engine.getPath();
  const std::vector<Cell> expected = reference.path();
  ASSERT_EQ(path.getCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < path.getCount(); i++) {
    EXPECT_EQ(path.getWaypoint(i), Vector(static_cast<float>(expected[static_cast<std::size_t>(i)].x),
                                          static_cast<float>(expected[static_cast<std::size_t>(i)].y)))
        << "waypoint " << i;
  }
}

// Small grid cells, so cells whose box spans several of them are common.
const std::string SMALL_GRID = "window_horizontal_chars:30,window_vertical_chars:20,grid_width:4,grid_height:3";

INSTANTIATE_TEST_SUITE_P(
    Maps, PathEquivalenceTest,
    ::testing::Values(
        MapCase{"Open", SMALL_GRID, {1, 1}, {28, 17}, [](World&) {}, nullptr},
        MapCase{"ScatteredWalls", SMALL_GRID, {1, 1}, {28, 18},
                [](World& w) { w.scatter(25, 30, 20, 5); }, nullptr},
        MapCase{"DenseWallsDefaultGrid", "window_horizontal_chars:40,window_vertical_chars:24", {1, 1}, {38, 22},
                [](World& w) { w.scatter(22, 40, 24, 9); }, nullptr},
        MapCase{"WalledInTarget", SMALL_GRID, {1, 1}, {20, 10},
                [](World& w) {
                  // A closed ring round (20,10): rows 8 and 12 from column 18 to 22, then the
                  // sides between them. Both searches have to give up after the same number of
                  // expansions.
                  for (int x = 18; x <= 22; x++) {
                    w.wall(static_cast<float>(x), 8);
                    w.wall(static_cast<float>(x), 12);
                  }
                  for (int y = 9; y <= 11; y++) {
                    w.wall(18, static_cast<float>(y));
                    w.wall(22, static_cast<float>(y));
                  }
                },
                nullptr},
        MapCase{"DiagonalCorners", SMALL_GRID, {2, 2}, {6, 6},
                [](World& w) {
                  // The first two walls close both sides of the step from (2,2) to (3,3), the last
                  // two those of the step from (4,3) to (5,4).
                  w.wall(3, 2);
                  w.wall(2, 3);
                  w.wall(4, 4);
                  w.wall(5, 3);
                },
                nullptr},
        MapCase{"LongAndFractionalWalls", SMALL_GRID, {1, 1}, {27, 17},
                [](World& w) {
                  w.wall(8.5f, 4, 6.0f, 0.99f);
                  w.wall(12, 2.5f, 0.99f, 9.0f);
                  w.wall(20.25f, 10.75f, 5.5f, 1.5f);
                  w.wall(4, 12, 7.99f, 0.5f);
                },
                nullptr},
        MapCase{"WallsReachingOutOfTheWorld", SMALL_GRID, {1, 1}, {28, 17},
                [](World& w) {
                  // This box covers x -2 to 1, so part of it lies before column 0. The others
                  // cross the remaining three edges.
                  w.wall(-1.5f, 5, 3.0f, 0.99f);
                  w.wall(29, 9, 4.0f, 2.0f);
                  w.wall(10, -2, 0.99f, 6.0f);
                  w.wall(15, 19, 0.99f, 5.0f);
                },
                nullptr},
        MapCase{"TargetInsideAHardObject", SMALL_GRID, {1, 1}, {15, 9},
                [](World& w) { w.wall(15, 9, 3.0f, 3.0f); }, nullptr},
        MapCase{"TargetObject", SMALL_GRID, {1, 1}, {20, 14},
                [](World& w) {
                  w.scatter(15, 30, 20, 3);
                  w.p_target = new obtest::Probe("Target");
                  w.p_target->setSolidness(ob::SOFT);
                  w.p_target->setBox(ob::Box(Vector(-1, -1), 2, 2));
                  w.p_target->setPosition(Vector(20, 14));
                },
                nullptr},
        MapCase{"WideMover", SMALL_GRID, {2, 2}, {26, 16},
                [](World& w) {
                  w.p_mover->setBox(ob::Box(Vector(-0.75f, -0.75f), 1.5f, 1.5f));
                  // A wall with a gap it just fits through.
                  for (int y = 0; y < 20; y++) {
                    // Rows 8 to 11 stay open, which leaves y 7.49 to 11.5 free. The mover spans
                    // 8.25 to 9.75 at row 9 and 9.25 to 10.75 at row 10, so it fits there; at row
                    // 8 it would reach up to 7.25 and hit the wall.
                    if (y < 8 || y > 11) {
                      w.wall(15, static_cast<float>(y));
                    }
                  }
                },
                nullptr},
        MapCase{"WorldChangingBetweenExpansions", SMALL_GRID, {1, 1}, {28, 18},
                [](World& w) { w.scatter(20, 30, 20, 11); },
                [](World& w, int expansion) {
                  if (w.walls.empty()) {
                    return;
                  }
                  // Chosen by the expansion number, so each run changes the same walls in the same
                  // order: with 50 walls, expansion 9 takes index 13.
                  obtest::Probe* p_wall = w.walls[static_cast<std::size_t>(expansion * 7) % w.walls.size()];
                  switch (expansion % 5) {
                    case 0:  // a wall moves
                      p_wall->setPosition(p_wall->getPosition() + Vector(1, 0));
                      break;
                    case 1:  // a wall lets things pass, or stops them again
                      p_wall->setSolidness(p_wall->getSolidness() == ob::HARD ? ob::SOFT : ob::HARD);
                      break;
                    case 2:  // a wall appears
                      w.wall(static_cast<float>(expansion % 30), static_cast<float>(expansion % 20));
                      break;
                    case 3:  // a wall goes
                      ob::WorldManager::getInstance().removeObject(p_wall);
                      ob::WorldManager::getInstance().markForDelete(p_wall);
                      ob::WorldManager::getInstance().update();
                      // The object is gone after update(), so its pointer leaves the list before a
                      // later expansion can pick it.
                      w.walls.erase(std::find(w.walls.begin(), w.walls.end(), p_wall));
                      break;
                    default:  // a wall grows, or the mover does
                      // Expansion numbers ending in 4 or 9 come here: 4 and 14 grow a wall, 9 and
                      // 29 widen the mover to 1.4, 19 and 39 bring it back to 0.99.
                      if (expansion % 10 == 4) {
                        p_wall->setBox(ob::Box(Vector(-1, -0.5f), 2.5f, 0.99f));
                      } else {
                        w.p_mover->setBox(expansion % 20 == 9 ? ob::Box(Vector(-0.7f, -0.7f), 1.4f, 1.4f)
                                                             : ob::Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
                      }
                      break;
                  }
                }}),
    [](const ::testing::TestParamInfo<MapCase>& param) { return param.param.name; });

}  // namespace
