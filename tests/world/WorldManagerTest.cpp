/*
 * Checks how the world runs its objects: deletion at the end of an update, movement and collision,
 * drawing order, view placement, event registration, move tracing and shut-down. Probes write what
 * happens to them into a shared journal, and the tests count its entries by receiver id and type.
 * This also works after a probe has been deleted, provided its id was saved beforehand. Log text
 * is the second source of evidence, used for warnings and move traces.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "events/EventStep.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "world/SceneGraph.h"
#include "world/WorldManager.h"

namespace {

using ob::Vector;
using obtest::journal;
using obtest::Probe;

using obtest::world;

// Reads the id through the pointer, so it is only for probes that are still alive.
int countInJournal(const Probe* p_probe, const std::string& type) {
  const int id = p_probe->getId();
  return static_cast<int>(std::count_if(journal().begin(), journal().end(), [&](const auto& seen) {
    return seen.receiver == id && seen.type == type;
  }));
}

// For probes that may already be deleted: the caller passes an id saved earlier.
int countInJournal(int id, const std::string& type) {
  return static_cast<int>(std::count_if(journal().begin(), journal().end(), [&](const auto& seen) {
    return seen.receiver == id && seen.type == type;
  }));
}

class WorldManagerTest : public obtest::EngineTest {};

TEST_F(WorldManagerTest, MarkForDelete_TwiceDeletesOnceAtEndOfUpdate) {
  auto* p_probe = new Probe;
  const int id = p_probe->getId();
  EXPECT_EQ(world().markForDelete(p_probe), 0);
  EXPECT_EQ(world().markForDelete(p_probe), 0);
  EXPECT_EQ(countInJournal(id, "destroyed"), 0);
  world().update();
  EXPECT_EQ(countInJournal(id, "destroyed"), 1);
  // A second update shows that the duplicate mark left nothing behind to delete again.
  world().update();
  EXPECT_EQ(countInJournal(id, "destroyed"), 1);
}

// A new scene: every object there, the inactive one too, goes at the end of
// the update; the one made after the call, the new scene's, stays.
TEST_F(WorldManagerTest, MarkAllForDelete_EveryObjectThereGoesTheNewOneStays) {
  std::vector<int> old_ids;
  for (int i = 0; i < 3; i++) {
    old_ids.push_back((new Probe)->getId());
  }
  auto* p_asleep = new Probe;
  p_asleep->setActive(false);
  old_ids.push_back(p_asleep->getId());
  // The count covers three active probes and the inactive one.
  EXPECT_EQ(world().markAllForDelete(), 4);
  auto* p_new = new Probe;
  EXPECT_EQ(countInJournal(old_ids[0], "destroyed"), 0);
  world().update();
  for (const int id : old_ids) {
    EXPECT_EQ(countInJournal(id, "destroyed"), 1) << id;
  }
  const ob::ObjectList left = world().getSceneGraph().activeObjects() + world().getSceneGraph().inactiveObjects();
  // ASSERT, not EXPECT, because left[0] must not be read from an empty list.
  ASSERT_EQ(left.getCount(), 1);
  EXPECT_EQ(left[0], p_new);
}

// Plays one round of the game loop: the step event marks the victim, the update moves it from
// (10,10) into the wall at (11,10) and deletes it at the end, and only then is the world drawn. So
// the victim has a collision but no draw.
TEST_F(WorldManagerTest, MarkedDuringStep_StillMovesAndCollidesButIsNotDrawn) {
  // Replaces the loop's sleep so that the test does not wait for real time.
  ob::GameManager::getInstance().setSleepFunction([](int) {});
  auto* p_victim = new Probe("Victim");
  auto* p_wall = new Probe("Wall");
  auto* p_marker = new Probe("Marker");
  p_victim->setPosition(Vector(10, 10));
  p_victim->setVelocity(Vector(1, 0));
  p_wall->setPosition(Vector(11, 10));
  p_marker->setPosition(Vector(30, 10));
  p_marker->registerInterest(ob::STEP_EVENT);
  p_marker->on_event = [p_victim](Probe&, const ob::Event*) {
    ob::WorldManager::getInstance().markForDelete(p_victim);
    // Ending the game here still lets the current round finish, which is why the wall is drawn
    // exactly once.
    ob::GameManager::getInstance().setGameOver();
  };
  // Saved now, as the pointer is dead once run() returns.
  const int victim = p_victim->getId();

  ob::GameManager::getInstance().run();

  EXPECT_EQ(countInJournal(victim, "ob-collision"), 1);
  EXPECT_EQ(countInJournal(p_wall, "ob-collision"), 1);
  EXPECT_EQ(countInJournal(victim, "destroyed"), 1);
  EXPECT_EQ(countInJournal(victim, "draw"), 0);
  EXPECT_EQ(countInJournal(p_wall, "draw"), 1);
}

// The boxes overlap, being 0.5 apart and 0.99 wide, but a collision comes from moving, and an
// object without velocity is not moved.
TEST_F(WorldManagerTest, Update_ZeroVelocityNeverMoves) {
  Probe resting, wall;
  resting.setPosition(Vector(10, 10));
  wall.setPosition(Vector(10.5f, 10));
  world().update();
  EXPECT_TRUE(journal().empty());
}

TEST_F(WorldManagerTest, Update_ObjectsCreatedDuringUpdateWaitForTheNextStep) {
  Probe spawner, wall;
  std::vector<Probe*> spawned;
  spawner.setSolidness(ob::SOFT);
  spawner.setPosition(Vector(10, 10));
  spawner.setVelocity(Vector(1, 0));
  wall.setPosition(Vector(11, 10));
  // Runs when the spawner hits the wall, in the middle of the update, so the new probe enters the
  // world while objects are being moved.
  spawner.on_event = [&spawned](Probe&, const ob::Event*) {
    auto* p_new = new Probe;
    // Spectral, so that the new probe takes no part in collisions.
    p_new->setSolidness(ob::SPECTRAL);
    p_new->setPosition(Vector(40, 10));
    p_new->setVelocity(Vector(1, 0));
    spawned.push_back(p_new);
  };
  world().update();
  ASSERT_EQ(spawned.size(), 1u);
  // Still at x 40: the update under way must not move an object that was born in it. The next one
  // takes it to 41.
  EXPECT_EQ(spawned[0]->getPosition(), Vector(40, 10));
  // Stops further events from spawning more probes, which would blur the second step.
  spawner.on_event = nullptr;
  world().update();
  EXPECT_EQ(spawned[0]->getPosition(), Vector(41, 10));
}

TEST_F(WorldManagerTest, Draw_ByAltitudeThenOrderOfEntry_OnlyInsideTheView) {
  Probe high, low_first, low_second, outside;
  high.setAltitude(3);
  low_first.setAltitude(1);
  low_second.setAltitude(1);
  outside.setPosition(Vector(200, 10));
  world().draw();
  std::vector<int> drawn;
  for (const obtest::Received& seen : journal()) {
    if (seen.type == "draw") {
      drawn.push_back(seen.receiver);
    }
  }
  // The probe at altitude 3 was created first yet is drawn last, so altitude comes before order of
  // entry. The one at x 200 is missing because it lies outside the view.
  EXPECT_EQ(drawn, (std::vector<int>{low_first.getId(), low_second.getId(), high.getId()}));
}

// Headless, nothing is shown: the world calls only the draw of objects that
// ask for it; in a window, every object's.
TEST_F(WorldManagerTest, Headless_DrawsOnlyObjectsThatAskToBe) {
  class Counted : public ob::Object {
   public:
    // Counts the calls, so the test sees what the world invoked without any output.
    int draw() override { return ++draws; }
    int draws = 0;
  };
  Counted plain;
  Counted asking;
  asking.setDrawnWhenHeadless(true);
  EXPECT_FALSE(plain.isDrawnWhenHeadless());
  world().draw();
  EXPECT_EQ(plain.draws, 0);
  EXPECT_EQ(asking.draws, 1);
}

TEST_F(WorldManagerTest, Draw_InvisibleAndInactiveObjectsSkipped) {
  Probe sleeper;
  sleeper.setActive(false);
  world().draw();
  EXPECT_EQ(sleeper.draws, 0);
  // Being skipped is not lasting: reactivation brings the object back into the next draw.
  sleeper.setActive(true);
  world().draw();
  EXPECT_EQ(sleeper.draws, 1);
}

// A position to centre the view on, and the view corner that should result.
struct ViewCase {
  Vector position, corner;
};

TEST_F(WorldManagerTest, SetViewPosition_CentresInsideTheBoundary) {
  world().setBoundary(ob::Box(Vector(0, 0), 200, 50));
  world().setView(ob::Box(Vector(0, 0), 80, 24));
  // The corner is the position minus half the view, (40,12), held between (0,0) and (120,26), the
  // boundary less the view size. (100,25) gives (60,13) unchanged, (10,10) would give (-30,-2) and
  // is raised to (0,0), and (195,48) would give (155,36) and is lowered to (120,26).
  const ViewCase cases[] = {
      {Vector(10, 10), Vector(0, 0)},
      {Vector(100, 25), Vector(60, 13)},
      {Vector(195, 48), Vector(120, 26)},
  };
  for (const ViewCase& c : cases) {
    world().setViewPosition(c.position);
    EXPECT_EQ(world().getView().getCorner(), c.corner) << c.position.toString();
    EXPECT_EQ(world().getView().getHorizontal(), 80);
  }
  // A view larger than the boundary cannot fit, so it is pinned to the boundary's origin.
  world().setView(ob::Box(Vector(0, 0), 300, 60));
  world().setViewPosition(Vector(100, 25));
  EXPECT_EQ(world().getView().getCorner(), Vector(0, 0));
}

TEST_F(WorldManagerTest, SetViewSlack_OutOfRangeWarnsButIsStored) {
  world().setViewSlack(Vector(1.5f, 0));
  // The value is neither refused nor clamped; the warning is the only reaction.
  EXPECT_EQ(world().getViewSlack(), Vector(1.5f, 0));
  EXPECT_TRUE(obtest::logHasLine(
      "WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]"));
}

TEST_F(WorldManagerTest, ViewConversions_AddAndSubtractTheCorner) {
  world().setView(ob::Box(Vector(5, 2), 80, 24));
  EXPECT_EQ(ob::viewToWorld(Vector(1, 1)), Vector(6, 3));
  EXPECT_EQ(ob::worldToView(Vector(6, 3)), Vector(1, 1));
}

TEST_F(WorldManagerTest, IsValid_WhichEventsObjectsMayRegisterFor) {
  struct Case {
    const char* type;
    bool valid;
    const char* message;
  };
  // Input events are not the world's to deliver, and out and collision events reach objects
  // without registration, so all four are refused. Names the engine does not know count as game
  // events and are accepted; with no message expected, their log check is skipped.
  const Case cases[] = {
      {"ob-keyboard", false, "WorldManager::isValid(): WorldManager does not handle ob-keyboard"},
      {"ob-mouse", false, "WorldManager::isValid(): WorldManager does not handle ob-mouse"},
      {"ob-out", false, "WorldManager::isValid(): Event ob-out handled automatically."},
      {"ob-collision", false, "WorldManager::isValid(): Event ob-collision handled automatically."},
      {"ob-view", true, nullptr},
      {"my-game-event", true, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(world().isValid(c.type), c.valid) << c.type;
    if (c.message != nullptr) {
      EXPECT_TRUE(obtest::logHasLine(c.message)) << c.message;
    }
  }
}

TEST_F(WorldManagerTest, ObjectsOfType_ActiveObjectsOnly) {
  Probe a("Fish"), b("Fish"), c("Junk");
  b.setActive(false);
  const ob::ObjectList fish = world().objectsOfType("Fish");
  // The inactive Fish is left out, so only one of the two is found.
  EXPECT_EQ(fish.getCount(), 1);
  EXPECT_TRUE(fish.contains(&a));
  EXPECT_TRUE(world().objectsOfType("Whale").isEmpty());
}

TEST_F(WorldManagerTest, RemovedObject_MarkedLater_IsDeletedQuietly) {
  auto* p_probe = new Probe;
  const int id = p_probe->getId();
  ASSERT_EQ(world().removeObject(p_probe), 0);
  EXPECT_FALSE(p_probe->isInWorld());
  EXPECT_FALSE(world().getSceneGraph().activeObjects().contains(p_probe));
  const std::string before = obtest::logText();
  // The probe is already out of the world, so its deletion must not attempt a second removal,
  // which would show up as new log text.
  world().markForDelete(p_probe);
  world().update();
  EXPECT_EQ(countInJournal(id, "destroyed"), 1);
  EXPECT_EQ(obtest::logText(), before);
}

// Why an object did not move, at the levels that say it; nothing below them.
class MoveTraceTest : public obtest::EngineTest {
 protected:
  // Builds the configuration from level(), so a subclass changes the log level by overriding that
  // alone.
  std::string config() const override { return "headless:true,log_level:" + std::to_string(level()); }
  virtual int level() const { return 10; }

  // A HARD mover onto a HARD wall, then onto a SOFT weed, then into the open.
  void moves() {
    p_mover = new Probe("Mover");
    p_wall = new Probe("Wall");
    p_weed = new Probe("Weed");
    p_mover->setPosition(Vector(5, 5));
    p_wall->setPosition(Vector(6, 5));
    p_weed->setSolidness(ob::SOFT);
    p_weed->setPosition(Vector(5, 6));
    // The wall refuses the first move, so the mover is still at (5,5) for the second. The soft
    // weed collides but lets it through to (5,6), and the last move meets nothing.
    world().moveObject(p_mover, Vector(6, 5));
    world().moveObject(p_mover, Vector(5, 6));
    world().moveObject(p_mover, Vector(4, 4));
  }
  // Has to match the log's own wording for an object, as whole lines are compared.
  static std::string name(const Probe* p_probe) {
    return "Object " + std::to_string(p_probe->getId()) + " (" + p_probe->getType() + ")";
  }

  Probe* p_mover = nullptr;
  Probe* p_wall = nullptr;
  Probe* p_weed = nullptr;
};

TEST_F(MoveTraceTest, LevelTen_CollisionsRefusalsAndMoves) {
  moves();
  const std::string prefix = "WorldManager::moveObject(): ";
  // Hitting the wall leaves two lines, the collision and the refusal. The weed also leaves two, a
  // collision and a completed move, and the free move leaves one.
  for (const std::string& line :
       {"collision of " + name(p_mover) + " at (6.00, 5.00), HARD " + name(p_wall),
        "refused: " + name(p_mover) + " at (6.00, 5.00), HARD " + name(p_wall),
        "collision of " + name(p_mover) + " at (5.00, 6.00), SOFT " + name(p_weed),
        "moved: " + name(p_mover) + " at (5.00, 6.00)", "moved: " + name(p_mover) + " at (4.00, 4.00)"}) {
    EXPECT_TRUE(obtest::logHasLine(prefix + line)) << line << "\n" << obtest::logText();
  }
}

class QuietMoveTraceTest : public MoveTraceTest {
 protected:
  int level() const override { return 4; }
};

TEST_F(QuietMoveTraceTest, BelowLevelFive_NothingOfMoves) {
  moves();
  // Searches for the prefix shared by the trace lines, so a trace of any kind would fail the test.
  EXPECT_EQ(obtest::logText().find("WorldManager::moveObject()"), std::string::npos);
}

// Starts and stops the engine itself, because the checks come after shut-down.
TEST(WorldShutDownTest, ShutDown_DeletesEveryObjectLeft) {
  ASSERT_EQ(obtest::startEngine(), 0);
  auto* p_active = new Probe;
  auto* p_inactive = new Probe;
  auto* p_removed = new Probe;
  p_inactive->setActive(false);
  world().removeObject(p_removed);
  // Once removed, the probe is in none of the world's sets, so this mark is what lets shut-down
  // find it. No update runs in between.
  world().markForDelete(p_removed);
  // The ids are collected first because stopEngine() destroys the probes behind the pointers.
  const std::vector<int> ids{p_active->getId(), p_inactive->getId(), p_removed->getId()};
  obtest::stopEngine();
  for (int id : ids) {
    EXPECT_EQ(countInJournal(id, "destroyed"), 1) << id;
  }
  EXPECT_FALSE(world().isStarted());
}

}  // namespace
