/*
 * Puts single game objects through their paces: defaults, checked setters, the mask of modified
 * attributes, event registration and path following. Tests call an object directly or let
 * WorldManager::update() take a step, then read back its state, the log or the count returned by
 * onEvent(). The object tests share an engine fixture, except the last, which needs a world that
 * has not started. Since a new object has every attribute marked as modified, tests of marking
 * clear the mask first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "events/EventPath.h"
#include "events/EventStep.h"
#include "events/EventView.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

using ob::Vector;
using obtest::Probe;

class ObjectTest : public obtest::EngineTest {};

// The literal ids hold only while the id counter starts afresh for this test and nothing created
// before it takes an id.
TEST_F(ObjectTest, NewObjects_HaveConsecutiveIdsStartingAtOne) {
  ob::Object first;
  ob::Object second;
  EXPECT_EQ(first.getId(), 1);
  EXPECT_EQ(second.getId(), 2);
}

TEST_F(ObjectTest, NewObject_Defaults) {
  ob::Object o;
  EXPECT_TRUE(o.isActive());
  EXPECT_TRUE(o.isVisible());
  EXPECT_EQ(o.getSolidness(), ob::HARD);
  EXPECT_EQ(o.getAltitude(), 2);
  EXPECT_EQ(o.getPosition(), Vector(1, 1));
  EXPECT_EQ(o.getType(), "(Undefined)");
  // The world box is the object's own box shifted by its position: (1,1) plus an own corner of
  // (-0.5,-0.5) gives (0.5,0.5). A side of 0.99 rather than 1 keeps objects one unit apart from
  // touching, as touching edges count as an intersection.
  EXPECT_EQ(ob::getWorldBox(&o), ob::Box(Vector(0.5f, 0.5f), 0.99f, 0.99f));
  EXPECT_EQ(o.getModified(), ob::ALL_OBJECT_ATTRIBUTES);
  EXPECT_TRUE(o.isInWorld());
}

TEST_F(ObjectTest, SetAltitude_RangeAndMarking) {
  ob::Object o;
  o.setModified(0);
  EXPECT_EQ(o.setAltitude(5), -1);
  EXPECT_EQ(o.setAltitude(-1), -1);
  EXPECT_EQ(o.getModified(), 0u);
  EXPECT_TRUE(obtest::logHasLine("Object::setAltitude(): Altitude 5 not in range [0,4].  Ignored."));
  EXPECT_TRUE(obtest::logHasLine("Object::setAltitude(): Altitude -1 not in range [0,4].  Ignored."));

  // Setting the altitude it already has succeeds but marks nothing; only the real change to 4 sets
  // the ALTITUDE bit.
  EXPECT_EQ(o.setAltitude(2), 0);
  EXPECT_EQ(o.getModified(), 0u);
  EXPECT_EQ(o.setAltitude(4), 0);
  EXPECT_EQ(o.getAltitude(), 4);
  EXPECT_EQ(o.getModified(), ob::attributeBit(ob::ALTITUDE));
}

TEST_F(ObjectTest, SetSolidness_OutOfRangeRefused) {
  ob::Object o;
  EXPECT_EQ(o.setSolidness(static_cast<ob::Solidness>(3)), -1);
  EXPECT_EQ(o.getSolidness(), ob::HARD);
  EXPECT_TRUE(obtest::logHasLine(
      "Object::setSolidness(): Solidness 3 not one of HARD, SOFT or SPECTRAL."));
  EXPECT_EQ(ob::solidnessToString(ob::SOFT), "soft");
  EXPECT_EQ(ob::solidnessToString(static_cast<ob::Solidness>(7)), "undefined");
}

TEST_F(ObjectTest, Setters_MarkWhatTheyChange) {
  ob::Object o;
  o.setModified(0);
  // setType() marks TYPE even when the value stays the same, unlike the three setters below, which
  // leave the mask at 0 when nothing changes.
  o.setType(o.getType());
  EXPECT_EQ(o.getModified(), ob::attributeBit(ob::TYPE));

  o.setModified(0);
  o.setPosition(o.getPosition());
  o.setActive(true);
  o.setDirection(Vector(1, 0));
  EXPECT_EQ(o.getModified(), 0u);

  // A new object points along (1,0) with no speed, so only the direction changes here, yet SPEED
  // and DIRECTION are both marked.
  o.setVelocity(Vector(0, 0));
  EXPECT_EQ(o.getModified(), ob::attributeBit(ob::SPEED) | ob::attributeBit(ob::DIRECTION));
  EXPECT_TRUE(o.isModified());
}

TEST_F(ObjectTest, SetVelocity_SplitsIntoSpeedAndDirection) {
  ob::Object o;
  o.setVelocity(Vector(3, 4));
  EXPECT_FLOAT_EQ(o.getSpeed(), 5.0f);
  EXPECT_FLOAT_EQ(o.getDirection().getX(), 0.6f);
  EXPECT_FLOAT_EQ(o.getDirection().getY(), 0.8f);
  EXPECT_FLOAT_EQ(o.getVelocity().getX(), 3.0f);
  EXPECT_FLOAT_EQ(o.getVelocity().getY(), 4.0f);
  // The prediction is the default position (1,1) plus one step of velocity (3,4).
  EXPECT_EQ(o.predictPosition(), Vector(4, 5));

  // Zero has no direction to normalise, so the direction becomes (0,0) and does not keep its old
  // value.
  o.setVelocity(Vector(0, 0));
  EXPECT_EQ(o.getSpeed(), 0.0f);
  EXPECT_EQ(o.getDirection(), Vector(0, 0));
}

TEST_F(ObjectTest, RegisterInterest_HundredAtMost) {
  ob::Object o;
  // Names event-0 to event-99 fill all 100 places, so the next registration is the first to be
  // refused.
  for (int i = 0; i < ob::MAX_OBJ_EVENTS; i++) {
    ASSERT_EQ(o.registerInterest("event-" + std::to_string(i)), 0);
  }
  EXPECT_EQ(o.registerInterest("event-100"), -1);
  EXPECT_TRUE(obtest::logHasLine(
      "Object::registerInterest(): maximum (100) reached, cannot register for event 'event-100'"));
  // Giving up one registration frees exactly one place, which event-100 then takes.
  EXPECT_EQ(o.unregisterInterest("event-7"), 0);
  EXPECT_EQ(o.registerInterest("event-100"), 0);
  EXPECT_EQ(o.getEventCount(), 100);
}

TEST_F(ObjectTest, UnregisterInterest_TwiceRegisteredTypeLosesFirstEntryOnly) {
  Probe p;
  p.registerInterest("game-event");
  p.registerInterest("other-event");
  p.registerInterest("game-event");
  EXPECT_EQ(p.getEventCount(), 3);

  // Duplicates count as separate entries. Removal takes the first match and keeps the order of the
  // rest, so other-event moves from index 1 to 0.
  EXPECT_EQ(p.unregisterInterest("game-event"), 0);
  EXPECT_EQ(p.getEventCount(), 2);
  EXPECT_EQ(p.getEventName(0), "other-event");
  EXPECT_EQ(p.getEventName(1), "game-event");

  // The manager kept the object once, so the second entry no longer reaches it.
  EXPECT_EQ(p.unregisterInterest("game-event"), -1);
  EXPECT_EQ(p.unregisterInterest("never"), -1);
  EXPECT_TRUE(obtest::logHasLine("Object::unregisterInterest(): event 'never' not previously registered"));
}

TEST_F(ObjectTest, Destructor_LeavesEveryManagersInterestList) {
  // On the heap because the world deletes it: markForDelete() only queues the probe, and update()
  // carries out the deletion.
  auto* p_probe = new Probe;
  Probe watcher;
  p_probe->registerInterest(ob::STEP_EVENT);
  p_probe->registerInterest(ob::VIEW_EVENT);
  watcher.registerInterest(ob::VIEW_EVENT);
  ob::WorldManager::getInstance().markForDelete(p_probe);
  ob::WorldManager::getInstance().update();

  const ob::EventStep step(0);
  const ob::EventView view("x", 1, true);
  // onEvent() returns how many objects it reached. Nobody is left for the step event, and only the
  // watcher for the view event.
  EXPECT_EQ(ob::GameManager::getInstance().onEvent(&step), 0);
  EXPECT_EQ(ob::WorldManager::getInstance().onEvent(&view), 1);
}

// One distance to try: waypoint_x is the offset from the object's starting x of 10, not an
// absolute coordinate.
struct FollowCase {
  const char* name;
  float waypoint_x;
  bool snaps;
};

class FollowPathTest : public obtest::EngineTest,
                       public ::testing::WithParamInterface<FollowCase> {};

// At speed 1 the offsets 0.7 and 0.8 lie on either side of the snapping distance. A snap puts the
// object on the waypoint and moves the index to 1; otherwise both stay. Both waypoints lie to the
// right on the same row, so the direction is (1,0) in either case.
TEST_P(FollowPathTest, SnapsOntoCloseWaypointsOnly) {
  ob::Object o;
  o.setPosition(Vector(10, 10));
  o.setVelocity(Vector(1, 0));
  ob::Path path;
  // Kept in a variable so that the expected position is the very same float sum; Vector equality
  // is exact.
  const Vector waypoint(10 + GetParam().waypoint_x, 10);
  path.addWaypoint(waypoint);
  path.addWaypoint(Vector(20, 10));
  o.setPath(path);
  o.setFollowPath(true);

  o.followPath();
  EXPECT_EQ(o.getPosition(), GetParam().snaps ? waypoint : Vector(10, 10));
  EXPECT_EQ(o.getPath().getIndex(), GetParam().snaps ? 1 : 0);
  EXPECT_TRUE(o.getFollowPath());
  EXPECT_EQ(o.getDirection(), Vector(1, 0));
}

INSTANTIATE_TEST_SUITE_P(Distances, FollowPathTest,
                         ::testing::Values(FollowCase{"Close", 0.7f, true},
                                           FollowCase{"Far", 0.8f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The waypoint is 1 away and is reached at speed 2, though 0.8 was too far at speed 1 above. With
// no waypoint left, following ends and the direction is zeroed, which halts the object while its
// speed of 2 is kept for later use.
TEST_F(ObjectTest, FollowPath_LastWaypointStopsButKeepsSpeed) {
  ob::Object o;
  o.setPosition(Vector(5, 5));
  o.setVelocity(Vector(0, 2));
  ob::Path path;
  path.addWaypoint(Vector(5, 6));
  o.setPath(path);
  o.setFollowPath(true);
  o.followPath();

  EXPECT_EQ(o.getPosition(), Vector(5, 6));
  EXPECT_FALSE(o.getFollowPath());
  EXPECT_EQ(o.getDirection(), Vector(0, 0));
  EXPECT_FLOAT_EQ(o.getSpeed(), 2.0f);
}

TEST_F(ObjectTest, ObjectFollowsAFoundPath_ToItsEnd) {
  Probe walker;
  walker.setPosition(Vector(2, 2));
  walker.setVelocity(Vector(1, 0));
  ob::Path path;
  for (const Vector& waypoint : {Vector(3, 2), Vector(4, 3), Vector(4, 4)}) {
    path.addWaypoint(waypoint);
  }
  ob::EventPath found;
  found.setResult(2);
  found.setPath(path);
  // Handling the event hands the object its path and turns following on; no setPath() or
  // setFollowPath() call is needed.
  EXPECT_EQ(walker.eventHandler(&found), 1);
  ASSERT_TRUE(walker.getFollowPath());

  // The limit of 10 steps makes a walker that never arrives fail the checks below instead of
  // looping forever.
  for (int step = 0; step < 10 && walker.getFollowPath(); step++) {
    ob::WorldManager::getInstance().update();
  }
  EXPECT_EQ(walker.getPosition(), Vector(4, 4));
  EXPECT_FALSE(walker.getFollowPath());
}

TEST_F(ObjectTest, PathEventWithoutPath_DoesNotFollow) {
  ob::Object o;
  ob::EventPath none;
  none.setResult(0);
  // An event without waypoints still counts as handled, but does not start following.
  EXPECT_EQ(o.eventHandler(&none), 1);
  EXPECT_FALSE(o.getFollowPath());

  // The type string claims a path event while the object is a plain Event, so the handler's
  // dynamic cast fails and it returns 0.
  ob::Event fake;
  fake.setType(ob::PATH_EVENT);
  EXPECT_EQ(o.eventHandler(&fake), 0);
  EXPECT_TRUE(obtest::logHasLine("Object::eventHandler(): Error! Dynamic cast to EventPath failed."));
}

TEST_F(ObjectTest, Acceleration_AddsToVelocityEachStep) {
  ob::Object o;
  o.setSolidness(ob::SPECTRAL);
  o.setPosition(Vector(10, 10));
  o.setAcceleration(Vector(0, 0.5f));
  // A step moves by the old velocity before adding the acceleration: the first update leaves the
  // object at y 10 with velocity 0.5, and the second takes it to 10.5.
  ob::WorldManager::getInstance().update();
  EXPECT_EQ(o.getPosition(), Vector(10, 10));
  EXPECT_EQ(o.getVelocity(), Vector(0, 0.5f));
  ob::WorldManager::getInstance().update();
  EXPECT_EQ(o.getPosition(), Vector(10, 10.5f));
}

// Uses plain TEST because the engine fixture would start the world.
TEST(ObjectOutsideWorldTest, ConstructedBeforeWorldStarts_StaysOutsideQuietlyOnDelete) {
  ob::LogManager::getInstance().setLogLevel(2);
  ::testing::internal::CaptureStderr();
  {
    // The inner scope runs the destructor while stderr is still captured, so the last check covers
    // deletion too: an object that never entered the world must not try to leave it.
    ob::Object o;
    EXPECT_FALSE(o.isInWorld());
  }
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("WorldManager::insertObject(): Warning! Not adding Object 1\n"),
            std::string::npos);
  EXPECT_NE(errors.find("                              because WorldManager not started.\n"),
            std::string::npos);
  EXPECT_NE(errors.find("Object::Object(): Error! Unable to add "), std::string::npos);
  EXPECT_EQ(errors.find("Unable to remove"), std::string::npos);
}

}  // namespace
