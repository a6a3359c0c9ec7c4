/*
 * Checks that the scene graph's sets (active, inactive, by type, solid, by altitude, and the grid)
 * stay in step with an object as it changes. A table of changes drives one parameterised test,
 * which applies a change to a new probe and compares its membership in all sets at once with the
 * expected one. Separate tests cover deletion, type changes, log lines and removals that fail.
 */
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "support/World.h"
#include "world/SceneGraph.h"
#include "world/WorldManager.h"

namespace obtest {
// Lets GoogleTest print a readable membership when a comparison fails. It has to live in the
// namespace of Membership to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Membership& m) {
  return out << "{active " << m.active << ", inactive " << m.inactive << ", type " << m.by_type
             << ", solid " << m.solid << ", grid " << m.grid << ", visible at " << m.visible_at
             << "}";
}
}  // namespace obtest

namespace {

using obtest::Membership;
using obtest::Probe;

// Takes a pointer to member so that a case can name the one flag it expects; the rest keep their
// defaults.
Membership only(bool Membership::*field) {
  Membership m;
  m.*field = true;
  return m;
}

// What a spectral object should have: it leaves the solid set and the grid, but stays active,
// listed by type and visible at its altitude.
Membership withoutSolid(int altitude = 2) {
  Membership m = obtest::everywhere(altitude);
  m.solid = m.grid = false;
  return m;
}

// A change to apply to a fresh probe, and the sets it must be in afterwards.
struct ChangeCase {
  const char* name;
  std::function<void(Probe&)> change;
  Membership expected;
};

const ChangeCase CASES[] = {
    {"New", [](Probe&) {}, obtest::everywhere()},
    {"Deactivated", [](Probe& p) { p.setActive(false); }, only(&Membership::inactive)},
    {"Reactivated",
     [](Probe& p) {
       p.setActive(false);
       p.setActive(true);
     },
     obtest::everywhere()},
    {"Spectral", [](Probe& p) { p.setSolidness(ob::SPECTRAL); }, withoutSolid()},
    {"SpectralThenSoft",
     [](Probe& p) {
       p.setSolidness(ob::SPECTRAL);
       p.setSolidness(ob::SOFT);
     },
     obtest::everywhere()},
    {"HardToSoft", [](Probe& p) { p.setSolidness(ob::SOFT); }, obtest::everywhere()},
    {"Altitude", [](Probe& p) { p.setAltitude(4); }, obtest::everywhere(4)},
    {"ChangedWhileInactive",
     [](Probe& p) {
       // Changes made while inactive must take effect on reactivation: the probe returns at
       // altitude 0 and without solidity, not with its earlier values.
       p.setActive(false);
       p.setAltitude(0);
       p.setSolidness(ob::SPECTRAL);
       p.setActive(true);
     },
     withoutSolid(0)},
    {"MovedAcrossCells", [](Probe& p) { p.setPosition(ob::Vector(70, 20)); }, obtest::everywhere()},
    {"MovedOutsideTheWorld", [](Probe& p) { p.setPosition(ob::Vector(-30, 90)); },
     obtest::everywhere()},
    {"BoxChanged", [](Probe& p) { p.setBox(ob::Box(ob::Vector(-3, -1), 6, 2)); },
     obtest::everywhere()},
    {"TakenOutOfTheWorld", [](Probe& p) { ob::WorldManager::getInstance().removeObject(&p); },
     Membership{}},
};

class SceneGraphChangeTest : public obtest::EngineTest,
                             public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SceneGraphChangeTest, SetsFollowTheObject) {
  auto* p_probe = new Probe;
  GetParam().change(*p_probe);
  EXPECT_EQ(obtest::membershipOf(p_probe), GetParam().expected);
  // Objects still in the world are left for it to delete at shut-down. One taken out has no other
  // owner, so the test deletes it.
  if (!p_probe->isInWorld()) {
    delete p_probe;
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, SceneGraphChangeTest, ::testing::ValuesIn(CASES),
                         [](const auto& param) { return std::string(param.param.name); });

class SceneGraphTest : public obtest::EngineTest {};

TEST_F(SceneGraphTest, Deletion_LeavesEverySet) {
  auto* p_probe = new Probe;
  const ob::Object* p_gone = p_probe;
  ob::WorldManager::getInstance().markForDelete(p_probe);
  ob::WorldManager::getInstance().update();
  // The pointer is only compared, never followed.
  const ob::SceneGraph& sg = ob::WorldManager::getInstance().getSceneGraph();
  EXPECT_FALSE(sg.activeObjects().contains(p_gone));
  EXPECT_FALSE(sg.inactiveObjects().contains(p_gone));
  EXPECT_FALSE(sg.solidObjects().contains(p_gone));
  EXPECT_FALSE(sg.objectsOfType("Probe").contains(p_gone));
  EXPECT_FALSE(sg.visibleObjects(2).contains(p_gone));
  EXPECT_FALSE(obtest::inGrid(sg.getGrid(), p_gone));
}

TEST_F(SceneGraphTest, TypeChange_MovesBetweenTypeLists) {
  Probe p("Fish");
  p.setType("Junk");
  const ob::SceneGraph& sg = ob::WorldManager::getInstance().getSceneGraph();
  EXPECT_FALSE(sg.objectsOfType("Fish").contains(&p));
  EXPECT_TRUE(sg.objectsOfType("Junk").contains(&p));
  EXPECT_TRUE(ob::WorldManager::getInstance().objectsOfType("Junk").contains(&p));
}

TEST_F(SceneGraphTest, SpectralBecomingSoft_LogsAddingToGrid) {
  ob::LogManager::getInstance().setLogLevel(20);
  Probe p;
  p.setSolidness(ob::SPECTRAL);
  // Going from HARD to SPECTRAL must not log the line, so the count of 1 belongs to this call
  // alone.
  p.setSolidness(ob::SOFT);
  EXPECT_EQ(obtest::countLogLines("SceneGraph::updateSolidness(): Adding to grid."), 1);
}

TEST_F(SceneGraphTest, VisibleObjects_AltitudeOutOfRangeWarns) {
  Probe p;
  // A bad altitude yields an empty list with a warning, so callers can loop over the result
  // without a check.
  EXPECT_TRUE(ob::WorldManager::getInstance().getSceneGraph().visibleObjects(5).isEmpty());
  EXPECT_TRUE(obtest::logHasLine("SceneGraph::visibleObjects(): Warning! altitude 5 not in [0,4]."));
}

TEST_F(SceneGraphTest, RemoveObject_NotInAnySet_LogsError) {
  auto* p_probe = new Probe;
  ob::SceneGraph& sg = ob::WorldManager::getInstance().getSceneGraph();
  // Calls the graph directly, not through the world. The first call empties the sets, so the
  // second finds the probe nowhere and reports it.
  ASSERT_EQ(sg.removeObject(p_probe), 0);
  EXPECT_EQ(sg.removeObject(p_probe), -1);
  char expected[120];
  // The pointer's printed form differs between platforms, so the expected line is built at run
  // time.
  std::snprintf(expected, sizeof(expected),
                "SceneGraph::removeObject(): Error removing Object (id %d)! Pointer is %p.",
                p_probe->getId(), static_cast<void*>(p_probe));
  EXPECT_TRUE(obtest::logHasLine(expected));
  ob::WorldManager::getInstance().removeObject(p_probe);
  delete p_probe;
}

TEST_F(SceneGraphTest, GameOver_QuietsRemovalFailures) {
  ob::SceneGraph& sg = ob::WorldManager::getInstance().getSceneGraph();
  Probe quiet, loud;
  // Both end up in no set while still active, as objects can during shut-down.
  sg.removeObject(&quiet);
  sg.removeObject(&loud);

  // With the game over, failing to leave the old altitude's set is tolerated: the setter returns 0
  // and adds nothing to the log.
  ob::GameManager::getInstance().setGameOver(true);
  const std::string before = obtest::logText();
  EXPECT_EQ(quiet.setAltitude(3), 0);
  EXPECT_EQ(obtest::logText(), before);

  ob::GameManager::getInstance().setGameOver(false);
  // The same failure during play is reported, and the altitude stays at 2 instead of becoming 3.
  EXPECT_EQ(loud.setAltitude(3), -1);
  EXPECT_TRUE(obtest::logHasLine("SceneGraph::updateAltitude(): remove from old altitude (2) failed!"));
  EXPECT_EQ(loud.getAltitude(), 2);
}

}  // namespace
