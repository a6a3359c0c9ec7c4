/*
 * Checks what the world does with a requested move: whether it happens, which objects hear of it,
 * and how the view follows. Probes record the events they receive, both for themselves and in a
 * journal shared by all of them, which gives the order across objects. setPosition() places probes
 * without collision events, while moveObject() applies the solidness rules, slides objects that
 * avoid collisions and reports leaving the world. The results 0 and -1 tell a completed move from
 * a refused one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LogManager.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "world/WorldManager.h"

namespace {

using ob::Vector;
using obtest::journal;
using obtest::Probe;

using obtest::world;

// Reduces an event to "id type", so one comparison covers who was told, of what and in which
// order.
std::vector<std::string> journalEntries() {
  std::vector<std::string> entries;
  for (const obtest::Received& seen : journal()) {
    entries.push_back(std::to_string(seen.receiver) + " " + seen.type);
  }
  return entries;
}

// The two flags are independent: a move can succeed and still send events, as it does onto a soft
// object.
struct SolidnessCase {
  const char* name;
  ob::Solidness mover, other;
  bool moves;
  bool events;
};

// Just hard onto hard blocks the move. Where either side is spectral, nobody is told of the
// contact.
const SolidnessCase SOLIDNESS_CASES[] = {
    {"HardOntoHard", ob::HARD, ob::HARD, false, true},
    {"HardOntoSoft", ob::HARD, ob::SOFT, true, true},
    {"SoftOntoHard", ob::SOFT, ob::HARD, true, true},
    {"SoftOntoSoft", ob::SOFT, ob::SOFT, true, true},
    {"HardOntoSpectral", ob::HARD, ob::SPECTRAL, true, false},
    {"SpectralOntoHard", ob::SPECTRAL, ob::HARD, true, false},
};

class SolidnessTest : public obtest::EngineTest,
                      public ::testing::WithParamInterface<SolidnessCase> {};

TEST_P(SolidnessTest, MoveObject_FollowsTheSolidnessRules) {
  const SolidnessCase& c = GetParam();
  Probe mover, other;
  mover.setSolidness(c.mover);
  other.setSolidness(c.other);
  // The boxes span 9.5 to 10.49 and 10.5 to 11.49 here, so there is no contact until the mover is
  // sent onto the other.
  mover.setPosition(Vector(10, 10));
  other.setPosition(Vector(11, 10));

  EXPECT_EQ(world().moveObject(&mover, Vector(11, 10)), c.moves ? 0 : -1);
  EXPECT_EQ(mover.getPosition(), c.moves ? Vector(11, 10) : Vector(10, 10));
  if (c.events) {
    const std::string m = std::to_string(mover.getId());
    const std::string o = std::to_string(other.getId());
    // Both sides get the event, the mover first, and that holds for the blocked move as well.
    EXPECT_EQ(journalEntries(), (std::vector<std::string>{m + " ob-collision", o + " ob-collision"}));
    // The event names the mover as its first object and the one it met as its second, also in the
    // copy that the other receives.
    EXPECT_EQ(other.events[0].p_obj1, &mover);
    EXPECT_EQ(other.events[0].p_obj2, &other);
  } else {
    EXPECT_TRUE(journal().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SolidnessTest, ::testing::ValuesIn(SOLIDNESS_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

class MovementTest : public obtest::EngineTest {};

TEST_F(MovementTest, MoveObject_TouchingBoxesCollide) {
  Probe mover, other;
  other.setPosition(Vector(12, 10));
  mover.setPosition(Vector(10, 10));
  // Boxes 0.99 wide: at 11.01 the right edge meets the other's left edge.
  EXPECT_EQ(world().moveObject(&mover, Vector(11.01f, 10)), -1);
  // At 11 the right edge lies at 11.49, short of the other's 11.5 by 0.01, so the move goes
  // through.
  EXPECT_EQ(world().moveObject(&mover, Vector(11, 10)), 0);
}

TEST_F(MovementTest, MoveObject_EveryObjectMetGetsItsEvent) {
  Probe mover, a, b;
  mover.setSolidness(ob::SOFT);
  // At x 20 this box spans 18 to 22 and meets both a (18.5 to 19.49) and b (20.5 to 21.49). The
  // mover gets one event for each of them, hence its count of 2.
  mover.setBox(ob::Box(Vector(-2, -0.5f), 4, 0.99f));
  a.setPosition(Vector(19, 10));
  b.setPosition(Vector(21, 10));
  EXPECT_EQ(world().moveObject(&mover, Vector(20, 10)), 0);
  EXPECT_EQ(mover.count("ob-collision"), 2);
  EXPECT_EQ(a.count("ob-collision"), 1);
  EXPECT_EQ(b.count("ob-collision"), 1);
}

TEST_F(MovementTest, MoveObject_HandlerThatMovesTheMoverCancelsTheMove) {
  Probe mover, other;
  mover.setSolidness(ob::SOFT);
  other.setPosition(Vector(11, 10));
  mover.setPosition(Vector(10, 10));
  // The handler runs in the middle of moveObject(). The position it sets must win, so the pending
  // move to (11,10) is dropped and reported as -1.
  mover.on_event = [](Probe& self, const ob::Event*) { self.setPosition(Vector(5, 5)); };
  EXPECT_EQ(world().moveObject(&mover, Vector(11, 10)), -1);
  EXPECT_EQ(mover.getPosition(), Vector(5, 5));
}

// A tall wall at x 19.5 to 20.49, rows 5 to 15, and a mover free just left of it.
class SlideTest : public MovementTest {
 protected:
  // The base SetUp() has to run first, as it starts the engine that the probes register with. The
  // mover's right edge is at 19.49, which leaves 0.01 to the wall.
  void SetUp() override {
    MovementTest::SetUp();
    wall = new Probe("Wall");
    wall->setBox(ob::Box(Vector(-0.5f, -5), 0.99f, 10));
    wall->setPosition(Vector(20, 10));
    mover = new Probe("Mover");
    mover->setPosition(Vector(19, 10));
    mover->setAvoidCollisions(true);
  }
  Probe* wall = nullptr;
  Probe* mover = nullptr;
};

TEST_F(SlideTest, StraightIntoTheFace_StaysWithoutEvents) {
  mover->setVelocity(Vector(1, 0));
  // The normal points from the wall back to the mover. Taking the part along it out of the
  // velocity (1,0) leaves nothing to slide with, so the mover stays, and the call still returns 0.
  EXPECT_EQ(ob::getNormal(mover, wall), Vector(-1, 0));
  EXPECT_EQ(world().moveObject(mover, Vector(20, 10)), 0);
  EXPECT_EQ(mover->getPosition(), Vector(19, 10));
  EXPECT_TRUE(journal().empty());
}

TEST_F(SlideTest, AtAnAngle_SlidesAlongTheFaceByItsSpeed) {
  // The velocity has length 1. The wall takes away its x part, but the slide covers the full speed
  // along the face and not just the remaining 0.8, so y goes from 10 to 11.
  mover->setVelocity(Vector(0.6f, 0.8f));
  EXPECT_EQ(world().moveObject(mover, mover->predictPosition()), 0);
  EXPECT_EQ(mover->getPosition(), Vector(19, 11));
  EXPECT_TRUE(journal().empty());
}

TEST_F(SlideTest, SlideBlockedToo_DoubleCollision) {
  ob::LogManager::getInstance().setLogLevel(5);
  Probe block;
  // The block spans y 11.4 to 12.39. It is clear of the mover at y 10, but overlaps the slide's
  // destination, where the mover would reach down to 11.49.
  block.setPosition(Vector(19, 11.9f));
  mover->setVelocity(Vector(0.6f, 0.8f));
  EXPECT_EQ(world().moveObject(mover, mover->predictPosition()), -1);
  EXPECT_EQ(mover->getPosition(), Vector(19, 10));
  // Neither the wall nor the block is told: for an object that avoids collisions, a failed slide
  // ends in a log line and the result -1.
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(obtest::logHasLine(
      "WorldManager::moveObject(): Double collision. Object (avoid obstacles) cannot move."));
}

TEST_F(SlideTest, SoftObstacleAtSlideDestination_StillGetsItsEvent) {
  Probe weed;
  weed.setSolidness(ob::SOFT);
  // Stands where the hard block stood in the test before. Being soft it does not stop the slide,
  // but it is met at the destination and gets its event, while the avoided wall gets none.
  weed.setPosition(Vector(19, 11.9f));
  mover->setVelocity(Vector(0.6f, 0.8f));
  EXPECT_EQ(world().moveObject(mover, mover->predictPosition()), 0);
  EXPECT_EQ(mover->getPosition(), Vector(19, 11));
  EXPECT_EQ(weed.count("ob-collision"), 1);
  EXPECT_EQ(wall->count("ob-collision"), 0);
}

TEST_F(MovementTest, GetNormal_FarApartLogsAndGivesZero) {
  ob::LogManager::getInstance().setLogLevel(1);
  Probe a, b;
  b.setPosition(Vector(50, 20));
  a.setVelocity(Vector(1, 0));
  // The zero vector stands for "no normal", so a caller has to expect it when the objects are not
  // near each other.
  EXPECT_EQ(ob::getNormal(&a, &b), Vector(0, 0));
  EXPECT_TRUE(obtest::logHasLine("getNormal(): No collision detected. Returning (0,0)."));
}

TEST_F(MovementTest, GetNormal_SidesWinOverCorners) {
  Probe mover, block;
  block.setPosition(Vector(10, 10));
  struct Case {
    Vector from, velocity, normal;
  };
  // The normal points back towards where the mover came from. Straight approaches give a normal
  // along one axis, although corners of the block are near as well; just the diagonal one gives a
  // corner normal, (-1,-1), which is not scaled to length 1.
  const Case cases[] = {
      {Vector(10, 8), Vector(0, 1), Vector(0, -1)},
      {Vector(10, 12), Vector(0, -1), Vector(0, 1)},
      {Vector(12, 10), Vector(-1, 0), Vector(1, 0)},
      {Vector(8, 8), Vector(1, 1), Vector(-1, -1)},
  };
  for (const Case& c : cases) {
    mover.setPosition(c.from);
    mover.setVelocity(c.velocity);
    EXPECT_EQ(ob::getNormal(&mover, &block), c.normal) << c.from.toString();
  }
}

TEST_F(MovementTest, LeavingTheWorld_OneOutEventPerExit) {
  Probe p;
  p.setSolidness(ob::SPECTRAL);
  p.setPosition(Vector(79, 10));
  std::vector<int> outs;
  // At 80 the box spans 79.5 to 80.49 and is still partly inside, so no event comes. 81 is the
  // first exit, 82 is still the same one, and the return to 79 makes the second 81 count again.
  for (float x : {80.0f, 81.0f, 82.0f, 79.0f, 81.0f}) {
    world().moveObject(&p, Vector(x, 10));
    outs.push_back(p.count("ob-out"));
  }
  EXPECT_EQ(outs, (std::vector<int>{0, 1, 1, 1, 2}));
}

TEST_F(MovementTest, FollowedObject_MovesTheViewOutOfTheSlack) {
  world().setBoundary(ob::Box(Vector(0, 0), 200, 50));
  world().setView(ob::Box(Vector(0, 0), 80, 24));
  // Half the view's width is free movement around its centre: x 20 to 60 while the corner is at 0.
  world().setViewSlack(Vector(0.5f, 0.5f));
  Probe p;
  p.setPosition(Vector(40, 12));
  world().setViewFollowing(&p);
  EXPECT_EQ(world().getView().getCorner(), Vector(0, 0));
  // 61 is one past the free range, so the view shifts by exactly 1. The range is then 21 to 61,
  // which is why the move back to 50 leaves the view alone.
  world().moveObject(&p, Vector(61, 12));
  EXPECT_EQ(world().getView().getCorner(), Vector(1, 0));
  world().moveObject(&p, Vector(50, 12));
  EXPECT_EQ(world().getView().getCorner(), Vector(1, 0));

  world().setViewFollowing(nullptr);
  world().moveObject(&p, Vector(150, 12));
  EXPECT_EQ(world().getView().getCorner(), Vector(1, 0));
}

TEST_F(MovementTest, FollowedObjectLeavingTheWorld_StopsBeingFollowed) {
  // Created with new because the world deletes it during update(). After that the pointer is not
  // used again, and the view must have dropped its own copy.
  auto* p_probe = new Probe;
  world().setViewFollowing(p_probe);
  world().markForDelete(p_probe);
  world().update();
  EXPECT_EQ(world().getViewFollowing(), nullptr);
}

}  // namespace
