/*
 * Checks how the world's grid files objects under the cells their boxes touch, and how it finds
 * collisions through those cells. Probes file themselves when they are created and again when
 * setPosition() takes them to other cells, so most tests move probes and then read the cell lists.
 * What lies beyond the boundary is filed under one shared outside cell. The engine fixture starts
 * the world anew with its settings, and two derived fixtures replace the cell sizes to reach the
 * fallback and the refusal to allocate.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Engine.h"
#include "support/Probe.h"
#include "support/World.h"
#include "world/Grid.h"
#include "world/SceneGraph.h"
#include "world/WorldManager.h"

namespace ob {
// GoogleTest finds this by argument-dependent lookup, so it must stand in Cell's own namespace.
// Without it a failed comparison would print the cells as raw bytes.
void PrintTo(const Cell& cell, std::ostream* out) { *out << "(" << cell.x << "," << cell.y << ")"; }
}  // namespace ob

namespace {

using ob::Cell;
using ob::Vector;
using obtest::Probe;

// Asks the world manager on each call, so a test that changes the boundary reads the grid as it is
// afterwards.
const ob::Grid& grid() { return ob::WorldManager::getInstance().getSceneGraph().getGrid(); }

// Copies the pointers in list order, so that a comparison checks order and duplicates as well as
// membership. The objects stay owned by whoever made them.
std::vector<ob::Object*> items(const ob::ObjectList* p_list) {
  std::vector<ob::Object*> result;
  for (int i = 0; i < p_list->getCount(); i++) {
    result.push_back((*p_list)[i]);
  }
  return result;
}

class GridTest : public obtest::EngineTest {};

TEST_F(GridTest, StartUp_CellsCoverTheBoundaryRoundingUp) {
  EXPECT_EQ(grid().getNumCols(), 4);
  EXPECT_EQ(grid().getNumRows(), 3);
  // 81 / 20 is 4.05, and the started part of a column needs a whole one: 5. The height of 24
  // divides evenly by 8 and stays at 3 rows.
  ob::WorldManager::getInstance().setBoundary(ob::Box(Vector(0, 0), 81, 24));
  EXPECT_EQ(grid().getNumCols(), 5);
  EXPECT_EQ(grid().getNumRows(), 3);
}

struct CellsCase {
  const char* name;
  Vector position;
  ob::Box box;
  std::vector<Cell> cells;
};

// Reaches from 0.5 before the position to 0.49 after it, so an object at a whole coordinate stays
// clear of its neighbour. It must be defined before the table below, which copies it during
// initialisation.
const ob::Box DEFAULT_BOX(Vector(-0.5f, -0.5f), 0.99f, 0.99f);

// The expected order is the outside cell first, then row by row from the left. At x 19.8 the
// default box spans 19.3 to 20.29 and so crosses the column border at 20. Touching counts as
// covering: a box from (0,0) to (20,8) also lies in column 1 and row 1, and one that ends exactly
// at the far edge (80,24) is outside too. FarOutside uses coordinates far beyond the range of an
// int, which must still give just the outside cell.
const CellsCase CELLS_CASES[] = {
    {"InsideOneCell", Vector(1, 1), DEFAULT_BOX, {{0, 0}}},
    {"AcrossColumns", Vector(19.8f, 1), DEFAULT_BOX, {{0, 0}, {1, 0}}},
    {"AcrossRows", Vector(10, 7.6f), DEFAULT_BOX, {{0, 0}, {0, 1}}},
    {"OverTheLeftEdge", Vector(0.2f, 5), DEFAULT_BOX, {ob::OUTSIDE_CELL, {0, 0}}},
    {"OverTheRightEdge", Vector(79.6f, 1), DEFAULT_BOX, {ob::OUTSIDE_CELL, {3, 0}}},
    {"EntirelyOutside", Vector(-5, -5), DEFAULT_BOX, {ob::OUTSIDE_CELL}},
    {"FarOutside", Vector(1e30f, -1e30f), DEFAULT_BOX, {ob::OUTSIDE_CELL}},
    {"EdgesOnCellBorders", Vector(0, 0), ob::Box(Vector(0, 0), 20, 8),
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {"TouchingTheFarEdge", Vector(0, 0), ob::Box(Vector(60, 16), 20, 8),
     {ob::OUTSIDE_CELL, {3, 2}}},
};

// EngineTest already is a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class GridCellsTest : public obtest::EngineTest, public ::testing::WithParamInterface<CellsCase> {};

TEST_P(GridCellsTest, CellsOfTheBox) {
  Probe p;
  p.setBox(GetParam().box);
  // The position is an argument of its own, so the cells can be asked for without moving the probe
  // there.
  EXPECT_EQ(grid().cellsOf(&p, GetParam().position), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(Boxes, GridCellsTest, ::testing::ValuesIn(CELLS_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GridTest, MoveWithinACell_ChangesNoList) {
  Probe a, b;
  a.setPosition(Vector(3, 3));
  b.setPosition(Vector(5, 3));
  a.setPosition(Vector(6, 4));
  // Had the last move taken a out of the list and put it back, the order would be b, a.
  EXPECT_EQ(items(grid().cellList(Cell{0, 0})), (std::vector<ob::Object*>{&a, &b}));
}

TEST_F(GridTest, MoveToAnotherCell_LeavesTheOldOne) {
  Probe p;
  p.setPosition(Vector(3, 3));
  // 45 / 20 gives column 2 and 12 / 8 gives row 1.
  p.setPosition(Vector(45, 12));
  EXPECT_FALSE(grid().cellList(Cell{0, 0})->contains(&p));
  EXPECT_TRUE(grid().cellList(Cell{2, 1})->contains(&p));
  p.setPosition(Vector(-10, 12));
  EXPECT_FALSE(grid().cellList(Cell{2, 1})->contains(&p));
  EXPECT_TRUE(grid().cellList(ob::OUTSIDE_CELL)->contains(&p));
}

// The new grid starts empty: what the object kept of its filing in the old
// one (over the right edge, so outside too) must not be taken for where it is.
TEST_F(GridTest, BoundaryChanged_ObjectFiledBeforeIsOutUntilItMovesToOtherCells) {
  Probe p;
  p.setPosition(Vector(79.6f, 3));
  ASSERT_TRUE(grid().cellList(ob::OUTSIDE_CELL)->contains(&p));
  ob::WorldManager::getInstance().setBoundary(ob::Box(Vector(0, 0), 200, 50));
  // In the new grid both 79.6 and 79.7 cover columns 3 and 4, so this move changes no cells and
  // files nothing.
  p.setPosition(Vector(79.7f, 3));
  EXPECT_FALSE(obtest::inGrid(grid(), &p));
  // 150 / 20 gives column 7 and 30 / 8 gives row 3. These cells differ from the former ones, so
  // the probe is filed again.
  p.setPosition(Vector(150, 30));
  EXPECT_TRUE(grid().cellList(Cell{7, 3})->contains(&p));
}

TEST_F(GridTest, GetCollisions_ObjectOverManyCellsReportedOnce) {
  Probe big, small;
  big.setBox(ob::Box(Vector(-5, -5), 10, 10));
  // The box now spans 15 to 25 by 3 to 13, which puts it in four cells. The small box asked for at
  // the same point covers the same four, so the search meets big four times.
  big.setPosition(Vector(20, 8));
  small.setBox(ob::Box(Vector(-4, -4), 8, 8));
  const ob::ObjectList hits = grid().getCollisions(&small, Vector(20, 8));
  EXPECT_EQ(items(&hits), (std::vector<ob::Object*>{&big}));
}

TEST_F(GridTest, GetCollisions_TouchingBoxesCollideButNotTheObjectItself) {
  Probe left, right;
  left.setBox(ob::Box(Vector(0, 0), 2, 2));
  right.setBox(ob::Box(Vector(0, 0), 2, 2));
  left.setPosition(Vector(10, 10));
  right.setPosition(Vector(14, 10));
  // At 12 the left box ends at 14, where the right one begins. Its own filed box, 10 to 12,
  // touches the place asked for as well, so the next check really needs the object to be skipped.
  // At 11.99 a gap of 0.01 remains.
  EXPECT_TRUE(grid().getCollisions(&left, Vector(12, 10)).contains(&right));
  EXPECT_FALSE(grid().getCollisions(&left, Vector(12, 10)).contains(&left));
  EXPECT_TRUE(grid().getCollisions(&left, Vector(11.99f, 10)).isEmpty());
}

TEST_F(GridTest, SpectralAndInactiveObjects_NeverInTheGrid) {
  Probe ghost, sleeper;
  ghost.setSolidness(ob::SPECTRAL);
  sleeper.setActive(false);
  ob::Grid& mutable_grid = const_cast<ob::Grid&>(grid());
  // Removing an object that is not filed counts as success, so callers need not check its
  // solidness or activity first.
  EXPECT_EQ(mutable_grid.removeObject(&ghost), 0);
  EXPECT_EQ(mutable_grid.removeObject(&sleeper), 0);
  EXPECT_FALSE(obtest::inGrid(grid(), &ghost));
  Probe mover;
  EXPECT_TRUE(grid().getCollisions(&mover, ghost.getPosition()).isEmpty());
}

TEST_F(GridTest, NotStarted_RefusesWithMessages) {
  ob::Grid idle;
  Probe p;
  EXPECT_TRUE(idle.getCollisions(&p, Vector(1, 1)).isEmpty());
  EXPECT_EQ(idle.insertObject(&p), -1);
  EXPECT_EQ(idle.removeObject(&p), -1);
  EXPECT_EQ(idle.updatePosition(&p, Vector(2, 2)), -1);
  // This call goes to the running grid, so that the message about the missing object is the one
  // reached.
  EXPECT_EQ(ob::WorldManager::getInstance().getSceneGraph().getGrid().getCollisions(nullptr, Vector()).getCount(), 0);
  for (const char* message : {"Grid::getCollisions(): Error! grid is NULL",
                              "Grid::insertObject(): Error! grid is NULL",
                              "Grid::removeObject(): Error! grid is NULL",
                              "Grid::updatePosition(): Error! grid is NULL",
                              "Grid::getCollisions(): Error! Object is NULL"}) {
    EXPECT_TRUE(obtest::logHasLine(message)) << message;
  }
}

class BadCellSizeTest : public obtest::EngineTest {
 protected:
  // The sizes have to come from the configuration, because the engine is already running when a
  // test body begins.
  std::string config() const override { return "headless:true,grid_width:0,grid_height:-8"; }
};

TEST_F(BadCellSizeTest, NonPositiveSizes_FallBackToDefaultsWithWarning) {
  EXPECT_EQ(grid().getCellWidth(), 20);
  EXPECT_EQ(grid().getCellHeight(), 8);
  EXPECT_EQ(grid().getNumCols(), 4);
  EXPECT_TRUE(obtest::logHasLine("Grid::Grid(): Warning! grid_width 0 is not positive, using 20."));
  EXPECT_TRUE(obtest::logHasLine("Grid::Grid(): Warning! grid_height -8 is not positive, using 8."));
  Probe p;
  // With the fallback sizes 30 / 20 and 10 / 8 both give 1, so the grid works and does not merely
  // report the defaults.
  p.setPosition(Vector(30, 10));
  EXPECT_TRUE(grid().cellList(Cell{1, 1})->contains(&p));
}

class SmallCellTest : public obtest::EngineTest {
 protected:
  std::string config() const override { return "headless:true,grid_width:1,grid_height:1"; }
};

TEST_F(SmallCellTest, HugeWorld_RefusedInsteadOfExhaustingMemory) {
  // Cells of one unit over this boundary would number about 1e18. The allocation is refused with a
  // message, and the world is left without a grid.
  ob::WorldManager::getInstance().setBoundary(ob::Box(Vector(0, 0), 1e9f, 1e9f));
  EXPECT_TRUE(obtest::logHasLine("Grid::startUp(): Error! Unable to allocate 67108864 grid rows."));
  // Creating the probe is enough to make it ask for filing, which now logs the missing grid and
  // does not crash.
  Probe p;
  EXPECT_TRUE(obtest::logHasLine("Grid::insertObject(): Error! grid is NULL"));
}

}  // namespace
