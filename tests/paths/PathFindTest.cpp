/*
 * Drives path searches over small maps in two ways: some tests step a PathFind by hand with
 * cycleOnce() until it stops searching, others ask the PathManager with findPath() and call its
 * cycle() until the mover hears a PATH_EVENT. The base fixture asks for a 20 by 10 world, and
 * derived fixtures change the settings. Manager and clock are shared, so tests that replace the
 * time source put it back as soon as their cycles are done. The fake time itself is not reset
 * between tests and just moves forward.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/LogManager.h"
#include "events/EventPath.h"
#include "paths/PathFind.h"
#include "paths/PathManager.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "world/WorldManager.h"

namespace {

using ob::Vector;
using obtest::Probe;

ob::PathManager& paths() { return ob::PathManager::getInstance(); }

// A small world, so searches end quickly.
class PathFindTest : public obtest::EngineTest {
 protected:
  std::string config() const override {
    return "headless:true,window_horizontal_chars:20,window_vertical_chars:10";
  }

  // HARD blocks at these cells, owned by the world.
  static void wall(const std::vector<Vector>& cells) {
    for (const Vector& cell : cells) {
      auto* p_block = new Probe("Wall");
      p_block->setPosition(cell);
    }
  }

  // Cycles until the mover hears the result.
  static const obtest::Received* runToEnd(Probe& mover) {
    // Returns the first PATH_EVENT in the mover's list, so an earlier result must be cleared
    // before a second search. The pointer leads into that list, and is null when 1000 cycles bring
    // no result.
    for (int cycles = 0; cycles < 1000; cycles++) {
      paths().cycle(50);
      for (const obtest::Received& seen : mover.events) {
        if (seen.type == ob::PATH_EVENT) {
          return &seen;
        }
      }
    }
    return nullptr;
  }
};

TEST_F(PathFindTest, StartIsTarget_ArrivesAtOnceWithOneCell) {
  Probe mover;
  mover.setPosition(Vector(3, 3));
  ob::PathFind search(&mover, ob::Cell{3, 3}, ob::Cell{3, 3});
  EXPECT_EQ(search.cycleOnce(), ob::PathFind::ARRIVED);
  EXPECT_EQ(search.getPath().toString(), "(3,3)|");
}

TEST_F(PathFindTest, OpenWorld_StraightAndDiagonalSteps) {
  Probe mover;
  mover.setSolidness(ob::SPECTRAL);
  mover.setPosition(Vector(1, 1));
  ob::PathFind search(&mover, ob::Cell{1, 1}, ob::Cell{4, 3});
  int result = ob::PathFind::SEARCHING;
  while (result == ob::PathFind::SEARCHING) {
    result = search.cycleOnce();
  }
  ASSERT_EQ(result, ob::PathFind::ARRIVED);
  const ob::Path path = search.getPath();
  // Three columns and two rows need at least three steps, two of them diagonal, hence four cells
  // with the start. The order of the steps is left open, so the ends alone are checked.
  EXPECT_EQ(path.getCount(), 4);
  EXPECT_EQ(path.getWaypoint(0), Vector(1, 1));
  EXPECT_EQ(path.getWaypoint(3), Vector(4, 3));
}

TEST_F(PathFindTest, WalledInTarget_FailsAfterExpandingAllItCanReach) {
  wall({Vector(9, 3), Vector(10, 3), Vector(11, 3), Vector(9, 4), Vector(11, 4), Vector(9, 5),
        Vector(10, 5), Vector(11, 5)});
  Probe mover;
  mover.setSolidness(ob::SPECTRAL);
  mover.setPosition(Vector(1, 1));
  // 0 means that the search was accepted; whether there is a path is known later, from the event.
  ASSERT_EQ(paths().findPath(&mover, Vector(10, 4)), 0);
  const obtest::Received* p_result = runToEnd(mover);
  ASSERT_NE(p_result, nullptr);
  EXPECT_EQ(p_result->result, ob::PathFind::FAILED);
  // A failed search leaves nothing behind: no path to follow, no search on the mover and none in
  // the manager.
  EXPECT_FALSE(mover.getFollowPath());
  EXPECT_EQ(mover.getPathFind(), nullptr);
  EXPECT_EQ(paths().getSearchCount(), 0);
}

TEST_F(PathFindTest, WalledInSearch_ExpandsEveryReachableCell) {
  wall({Vector(9, 3), Vector(10, 3), Vector(11, 3), Vector(9, 4), Vector(11, 4), Vector(9, 5),
        Vector(10, 5), Vector(11, 5)});
  Probe mover;
  mover.setSolidness(ob::SPECTRAL);
  mover.setPosition(Vector(1, 1));
  ob::PathFind search(&mover, ob::Cell{1, 1}, ob::Cell{10, 4});
  while (search.cycleOnce() == ob::PathFind::SEARCHING) {
  }
  // 20 x 10 cells, less the 8 walls and the cell they enclose.
  EXPECT_EQ(search.getExpansions(), 200 - 9);
}

// A search's tables are handed on to the next one: searches one after the
// other, and two side by side, each answer as the first search on its own.
TEST_F(PathFindTest, TablesHandedOn_EachSearchAnswersAsIfFirst) {
  // Two half-height walls from opposite edges: column 5 is open from row 5 on, column 12 up to row
  // 4, so the routes have to bend.
  wall({Vector(5, 0), Vector(5, 1), Vector(5, 2), Vector(5, 3), Vector(5, 4), Vector(12, 9), Vector(12, 8),
        Vector(12, 7), Vector(12, 6), Vector(12, 5)});
  Probe mover;
  mover.setSolidness(ob::SPECTRAL);
  mover.setPosition(Vector(1, 1));
  struct Answer {
    int expansions;
    std::string path;
    // Compares the count as well as the path, since leftovers in a table could change the
    // expansions while the path comes out the same.
    bool operator==(const Answer&) const = default;
  };
  const auto finish = [](ob::PathFind& search) {
    while (search.cycleOnce() == ob::PathFind::SEARCHING) {
    }
    return Answer{search.getExpansions(), search.getPath().toString()};
  };
  const auto alone = [&](ob::Cell start, ob::Cell target) {
    // Destroyed on return, after the answer has been taken, so its tables are free before the next
    // search is built.
    ob::PathFind search(&mover, start, target);
    return finish(search);
  };
  const Answer first = alone(ob::Cell{1, 1}, ob::Cell{18, 8});
  const Answer other = alone(ob::Cell{18, 1}, ob::Cell{2, 9});  // the first's tables, dirty
  EXPECT_EQ(alone(ob::Cell{1, 1}, ob::Cell{18, 8}), first);
  EXPECT_NE(first.path, other.path);

  // Both searches exist at once, so they cannot work in the same tables. They run in the reverse
  // order of their creation.
  ob::PathFind one(&mover, ob::Cell{1, 1}, ob::Cell{18, 8});
  ob::PathFind two(&mover, ob::Cell{18, 1}, ob::Cell{2, 9});
  EXPECT_EQ(finish(two), other);
  EXPECT_EQ(finish(one), first);
  for (const char* wall_cell : {"(5,0)", "(5,1)", "(5,2)", "(5,3)", "(5,4)"}) {
    EXPECT_EQ(first.path.find(wall_cell), std::string::npos) << first.path;
  }
}

struct CornerCase {
  const char* name;
  std::vector<Vector> walls;
  int result;
};

class CornerTest : public PathFindTest, public ::testing::WithParamInterface<CornerCase> {
 protected:
  // With four cells there is no way round beyond the two side cells, so the corner rule alone
  // decides the result.
  std::string config() const override {
    return "headless:true,window_horizontal_chars:2,window_vertical_chars:2";
  }
};

TEST_P(CornerTest, DiagonalPassesUnlessBothSidesAreBlocked) {
  wall(GetParam().walls);
  Probe mover;
  mover.setSolidness(ob::SPECTRAL);
  mover.setPosition(Vector(0, 0));
  ob::PathFind search(&mover, ob::Cell{0, 0}, ob::Cell{1, 1});
  int result = ob::PathFind::SEARCHING;
  for (int i = 0; i < 10 && result == ob::PathFind::SEARCHING; i++) {
    result = search.cycleOnce();
  }
  EXPECT_EQ(result, GetParam().result);
  if (result == ob::PathFind::ARRIVED) {
    // The direct step costs about 1.414 and beats the two straight ones by the free side, which
    // cost 2.
    EXPECT_EQ(search.getPath().toString(), "(0,0)|(1,1)|");
  }
}

INSTANTIATE_TEST_SUITE_P(Corners, CornerTest,
                         ::testing::Values(CornerCase{"OneSideFree", {Vector(1, 0)}, ob::PathFind::ARRIVED},
                                           CornerCase{"BothSidesBlocked", {Vector(1, 0), Vector(0, 1)},
                                                      ob::PathFind::FAILED}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PathFindTest, TargetInsideAHardObject_IsNoObstacle) {
  auto* p_chest = new Probe("Chest");
  // Keeps the solidness a new Probe has, the same as the wall blocks. Its box holds the target
  // cell, which is why it does not stop the search.
  p_chest->setPosition(Vector(8, 5));
  Probe mover;
  mover.setSolidness(ob::SPECTRAL);
  mover.setPosition(Vector(2, 5));
  ob::PathFind search(&mover, ob::Cell{2, 5}, ob::Cell{8, 5});
  int result = ob::PathFind::SEARCHING;
  while (result == ob::PathFind::SEARCHING) {
    result = search.cycleOnce();
  }
  EXPECT_EQ(result, ob::PathFind::ARRIVED);
}

TEST_F(PathFindTest, TargetObject_ArrivesOnTouchingIt) {
  Probe treasure("Treasure");
  treasure.setSolidness(ob::SPECTRAL);
  treasure.setBox(ob::Box(Vector(-1, -1), 2, 2));
  treasure.setPosition(Vector(10, 5));
  Probe mover;
  mover.setSolidness(ob::SPECTRAL);
  mover.setPosition(Vector(2, 5));
  ob::PathFind search(&mover, ob::Cell{2, 5}, ob::Cell{10, 5}, &treasure);
  int result = ob::PathFind::SEARCHING;
  while (result == ob::PathFind::SEARCHING) {
    result = search.cycleOnce();
  }
  EXPECT_EQ(result, ob::PathFind::ARRIVED);
  // The treasure spans x 9 to 11: the mover touches it from cell 9.
  EXPECT_EQ(search.getTarget().x, 9);
  EXPECT_EQ(search.getPath().getWaypoint(search.getPath().getCount() - 1), Vector(9, 5));
}

TEST_F(PathFindTest, FoundPath_TheObjectFollowsItToTheEnd) {
  wall({Vector(6, 2), Vector(6, 3), Vector(6, 4), Vector(6, 5), Vector(6, 6)});
  // SOFT: paths may cut a wall's corner, which a HARD walker would bump into.
  Probe walker;
  walker.setSolidness(ob::SOFT);
  walker.setPosition(Vector(3, 4));
  walker.setVelocity(Vector(1, 0));
  ASSERT_EQ(paths().findPath(&walker, Vector(10, 4)), 0);
  // cycle() advances the search and update() moves the objects. The loop goes on while the search
  // is pending or the path is still being walked; 100 steps bound it, and the checks below fail if
  // the walker is not there by then.
  for (int step = 0; step < 100 && (walker.getPathFind() != nullptr || walker.getFollowPath()); step++) {
    paths().cycle(50);
    ob::WorldManager::getInstance().update();
  }
  EXPECT_EQ(walker.getPosition(), Vector(10, 4));
  EXPECT_FALSE(walker.getFollowPath());
  EXPECT_EQ(walker.getDirection(), Vector(0, 0));
}

class PathTraceTest : public PathFindTest {
 protected:
  std::string config() const override { return PathFindTest::config() + ",log_level:5"; }
};

TEST_F(PathTraceTest, LevelFive_EachSearchsEnd) {
  Probe mover("Seeker");
  mover.setPosition(Vector(2, 2));
  ASSERT_EQ(paths().findPath(&mover, Vector(5, 2)), 0);
  ASSERT_NE(runToEnd(mover), nullptr);
  const std::string who = "Object " + std::to_string(mover.getId()) + " (Seeker)";
  // The four cells are (2,2) to (5,2) in a row. Each has f = 3, less than the cells beside them,
  // such as (3,1) with about 3.65, so no cell off the path is expanded.
  EXPECT_TRUE(obtest::logHasLine("PathManager::cycle(): path for " + who + ": found, 4 cells, 4 expansions"))
      << obtest::logText();

  wall({Vector(8, 1), Vector(9, 1), Vector(10, 1), Vector(8, 2), Vector(10, 2), Vector(8, 3), Vector(9, 3),
        Vector(10, 3)});
  // Without this, runToEnd() would return the first search's event at once.
  mover.events.clear();
  ASSERT_EQ(paths().findPath(&mover, Vector(9, 2)), 0);
  ASSERT_NE(runToEnd(mover), nullptr);
  EXPECT_NE(obtest::logText().find("PathManager::cycle(): path for " + who + ": none, "), std::string::npos)
      << obtest::logText();
}

TEST_F(PathFindTest, CellsOutsideTheWorld_RefusedWithAMessage) {
  Probe mover;
  mover.setPosition(Vector(3, 3));
  EXPECT_EQ(paths().findPath(&mover, Vector(25, 3)), -1);
  EXPECT_TRUE(obtest::logHasLine("PathManager::findPath(): Error! Target (25,3) is outside the world."));
  // The start is the mover's own position, so moving it out of the world is enough to have the
  // search refused.
  mover.setPosition(Vector(-4, 3));
  EXPECT_EQ(paths().findPath(&mover, Vector(5, 3)), -1);
  EXPECT_TRUE(obtest::logHasLine("PathManager::findPath(): Error! Start (-4,3) is outside the world."));
  EXPECT_EQ(paths().getSearchCount(), 0);
}

TEST_F(PathFindTest, NewSearch_ReplacesThePendingOne) {
  Probe mover;
  mover.setPosition(Vector(3, 3));
  ASSERT_EQ(paths().findPath(&mover, Vector(15, 3)), 0);
  ASSERT_EQ(paths().findPath(&mover, Vector(15, 8)), 0);
  // One search per mover: the second request takes the place of the first, as the target's row
  // shows.
  EXPECT_EQ(paths().getSearchCount(), 1);
  EXPECT_EQ(mover.getPathFind()->getTarget().y, 8);
}

TEST_F(PathFindTest, MoverDeleted_TakesItsSearchAlong) {
  auto* p_mover = new Probe;
  p_mover->setPosition(Vector(3, 3));
  ASSERT_EQ(paths().findPath(p_mover, Vector(15, 3)), 0);
  ob::WorldManager::getInstance().markForDelete(p_mover);
  ob::WorldManager::getInstance().update();
  EXPECT_EQ(paths().getSearchCount(), 0);
  // A search left in the manager would now work on a deleted mover.
  paths().cycle(50);
}

// Fake time in microseconds, 1000 to a millisecond. As a global it needs no capture in the lambdas
// below; choosing between two of them with ?: works because both convert to the same function
// pointer type.
std::int64_t g_now = 0;

TEST_F(PathFindTest, ZeroBudget_AdvancesNothingUnlessAMinimumIsSet) {
  Probe mover;
  mover.setPosition(Vector(1, 1));
  ASSERT_EQ(paths().findPath(&mover, Vector(15, 8)), 0);
  paths().cycle(0);
  EXPECT_EQ(mover.getPathFind()->getExpansions(), 0);

  // Every reading of the clock is a millisecond later.
  ob::Clock::setTimeSource([] { return g_now += 1000; });
  paths().setMinCycleTime(3);
  paths().cycle(0);
  // Put back before the assertions, so that a failing ASSERT cannot leave the fake clock in place.
  ob::Clock::setTimeSource(nullptr);
  ASSERT_NE(mover.getPathFind(), nullptr);
  EXPECT_GT(mover.getPathFind()->getExpansions(), 0);
}

TEST_F(PathFindTest, BudgetTooSmallForAPass_LogsTheOverrun) {
  ob::LogManager::getInstance().setLogLevel(5);
  // Every reading of the clock is 0.6 ms later.
  ob::Clock::setTimeSource([] { return g_now += 600; });
  // Held by pointer, so each mover keeps the address given to findPath() while the vector grows.
  std::vector<std::unique_ptr<Probe>> movers;
  for (int i = 0; i < 5; i++) {
    movers.push_back(std::make_unique<Probe>());
    movers.back()->setPosition(Vector(1, static_cast<float>(i)));
    paths().findPath(movers.back().get(), Vector(18, 8));
  }
  // Two readings of the clock already use 1.2 ms of the 1 ms budget, so the pass has to stop
  // before each mover had a turn. How many get one is left open: one to four.
  paths().cycle(1);
  ob::Clock::setTimeSource(nullptr);
  EXPECT_TRUE(obtest::logHasLine("PathManager::cycle(): cycle time 1 exceeded."));
  int advanced = 0;
  for (const auto& p_mover : movers) {
    advanced += p_mover->getPathFind()->getExpansions() > 0 ? 1 : 0;
  }
  EXPECT_GT(advanced, 0);
  EXPECT_LT(advanced, 5);
}

// Recorded and replayed runs: the same expansions each step, on any clock.
TEST_F(PathFindTest, ExpansionsPerStep_ClockHasNoSay) {
  paths().setExpansionsPerStep(7);
  std::vector<std::unique_ptr<Probe>> movers;
  for (int i = 0; i < 2; i++) {
    movers.push_back(std::make_unique<Probe>());
    movers.back()->setPosition(Vector(1, static_cast<float>(i + 1)));
    ASSERT_EQ(paths().findPath(movers.back().get(), Vector(18, 8)), 0);
  }
  // On time alone the first pass could go on searching and the second would do nothing; with a
  // fixed number both add 7 to the sum of the two searches. The total of 14 is below the 18
  // expansions that column 1 to column 18 takes at least, so neither search ends and both movers
  // keep their PathFind.
  for (const std::int64_t tick : {0, 1'000'000}) {
    // A clock that stands still, then one that jumps a second each reading.
    ob::Clock::setTimeSource(tick == 0 ? [] { return g_now; } : [] { return g_now += 1'000'000; });
    const int before = movers[0]->getPathFind()->getExpansions() + movers[1]->getPathFind()->getExpansions();
    paths().cycle(tick == 0 ? 1000 : 0);
    ob::Clock::setTimeSource(nullptr);
    EXPECT_EQ(movers[0]->getPathFind()->getExpansions() + movers[1]->getPathFind()->getExpansions(),
              before + 7);
  }
}

TEST_F(PathFindTest, RemoveSearch_UnknownOrNullRefused) {
  Probe mover;
  ob::PathFind search(&mover, ob::Cell{1, 1}, ob::Cell{2, 2});
  EXPECT_EQ(paths().removeSearch(nullptr), -1);
  EXPECT_EQ(paths().removeSearch(&search), -1);
  // Added twice but removed once: nothing may remain, since the search is a local and the manager
  // would be left with a pointer to it.
  paths().addSearch(&search);
  paths().addSearch(&search);
  EXPECT_EQ(paths().removeSearch(&search), 0);
  EXPECT_EQ(paths().getSearchCount(), 0);
}

}  // namespace
