/*
 * Checks how a Manager keeps the objects interested in each event type and delivers events to
 * them, mostly through the WorldManager singleton. A test registers Probes under a type name,
 * sends an event with onEvent(), and compares the returned count with what the probes recorded.
 * That count covers the objects that handled the event, which can be fewer than those that
 * received it. Where order matters, the journal shared by the probes gives the sequence of
 * deliveries. The last tests turn to refused event types and to the base class's own start and
 * stop.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "events/Event.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "world/WorldManager.h"

namespace {

using obtest::journal;
using obtest::Probe;

class ManagerTest : public obtest::EngineTest {};

// Delivery goes by the type string, so a bare Event with a made-up name is enough.
ob::Event eventOfType(const std::string& type) {
  ob::Event event;
  event.setType(type);
  return event;
}

// The journal spans several onEvent() calls, so one comparison can check the order within an event
// and between events.
std::vector<int> receiversInJournal() {
  std::vector<int> ids;
  for (const obtest::Received& seen : journal()) {
    ids.push_back(seen.receiver);
  }
  return ids;
}

TEST_F(ManagerTest, RegisterInterest_SameObjectTwice_KeepsOneEntry) {
  ob::WorldManager& wm = ob::WorldManager::getInstance();
  Probe probe;
  EXPECT_EQ(wm.registerInterest(&probe, "game-event"), 0);
  // A repeat counts as success but adds nothing: one event still gives one delivery.
  EXPECT_EQ(wm.registerInterest(&probe, "game-event"), 0);

  const ob::Event event = eventOfType("game-event");
  EXPECT_EQ(wm.onEvent(&event), 1);
  EXPECT_EQ(probe.events.size(), 1u);
}

TEST_F(ManagerTest, RegisterInterest_TableFull_RefusesNewTypeSilentlyButGrowsExistingOnes) {
  ob::WorldManager& wm = ob::WorldManager::getInstance();
  Probe first;
  // The limit is on types, not objects. Every registration here must succeed, so this also needs a
  // table that starts empty.
  for (int i = 0; i < ob::Manager::MAX_EVENTS; i++) {
    ASSERT_EQ(wm.registerInterest(&first, "type-" + std::to_string(i)), 0);
  }
  const std::string log_before = obtest::logText();

  EXPECT_EQ(wm.registerInterest(&first, "one-too-many"), -1);
  // Comparing the whole log shows that the refusal added no line of any kind.
  EXPECT_EQ(obtest::logText(), log_before);

  Probe second;
  // This type already has its slot, so a full table does not stop a second object from joining it.
  EXPECT_EQ(wm.registerInterest(&second, "type-42"), 0);
  const ob::Event event = eventOfType("type-42");
  EXPECT_EQ(wm.onEvent(&event), 2);
}

TEST_F(ManagerTest, UnregisterInterest_LastObjectOfFirstSlot_LaterSlotsKeepTheirOrder) {
  ob::WorldManager& wm = ob::WorldManager::getInstance();
  Probe a, b, c, d;
  wm.registerInterest(&a, "first");
  wm.registerInterest(&b, "second");
  wm.registerInterest(&c, "second");
  wm.registerInterest(&d, "third");

  // Taking out the only object empties the slot in front of two others. Those types must still
  // find their own objects, not a neighbour's.
  EXPECT_EQ(wm.unregisterInterest(&a, "first"), 0);

  const ob::Event second = eventOfType("second");
  const ob::Event third = eventOfType("third");
  const ob::Event first = eventOfType("first");
  EXPECT_EQ(wm.onEvent(&second), 2);
  EXPECT_EQ(wm.onEvent(&third), 1);
  EXPECT_EQ(wm.onEvent(&first), 0);
  // "second" reaches b and then c, "third" reaches d, and the emptied "first" adds nothing.
  EXPECT_EQ(receiversInJournal(), (std::vector<int>{b.getId(), c.getId(), d.getId()}));
}

TEST_F(ManagerTest, UnregisterInterest_UnknownTypeOrObject_Fails) {
  ob::WorldManager& wm = ob::WorldManager::getInstance();
  Probe registered, stranger;
  wm.registerInterest(&registered, "game-event");

  EXPECT_EQ(wm.unregisterInterest(&registered, "no-such-type"), -1);
  // Here the type exists but the object was never registered for it. Neither failure may disturb
  // the valid entry.
  EXPECT_EQ(wm.unregisterInterest(&stranger, "game-event"), -1);
  const ob::Event event = eventOfType("game-event");
  EXPECT_EQ(wm.onEvent(&event), 1);
}

TEST_F(ManagerTest, OnEvent_UndefinedType_ReachesNobody) {
  ob::WorldManager& wm = ob::WorldManager::getInstance();
  Probe probe;
  // Registering for the undefined type is accepted; it is the sending that reaches nobody.
  ASSERT_EQ(wm.registerInterest(&probe, ob::UNDEFINED_EVENT), 0);

  const ob::Event undefined;
  EXPECT_EQ(wm.onEvent(&undefined), 0);
  EXPECT_TRUE(probe.events.empty());
}

TEST_F(ManagerTest, OnEvent_InactiveObject_SkippedUntilReactivated) {
  ob::WorldManager& wm = ob::WorldManager::getInstance();
  Probe probe;
  wm.registerInterest(&probe, "game-event");
  const ob::Event event = eventOfType("game-event");

  // An inactive object keeps its registration, so it needs no second registerInterest() once
  // active again.
  probe.setActive(false);
  EXPECT_EQ(wm.onEvent(&event), 0);
  EXPECT_TRUE(probe.events.empty());

  probe.setActive(true);
  EXPECT_EQ(wm.onEvent(&event), 1);
  EXPECT_EQ(probe.events.size(), 1u);
}

TEST_F(ManagerTest, OnEvent_CountsOnlyHandlersThatHandled) {
  ob::WorldManager& wm = ob::WorldManager::getInstance();
  Probe handles, ignores;
  // The probe still receives the event but answers that it did not handle it, so the count is 1
  // for two deliveries.
  ignores.handled = 0;
  wm.registerInterest(&handles, "game-event");
  wm.registerInterest(&ignores, "game-event");

  const ob::Event event = eventOfType("game-event");
  EXPECT_EQ(wm.onEvent(&event), 1);
  EXPECT_EQ(ignores.events.size(), 1u);
}

TEST_F(ManagerTest, OnEvent_HandlerChangesInterests_OnlyLaterDeliveriesSeeIt) {
  ob::WorldManager& wm = ob::WorldManager::getInstance();
  Probe a, b;
  Probe late;
  wm.registerInterest(&a, "game-event");
  wm.registerInterest(&b, "game-event");
  // Both changes happen while the event is being delivered. The running delivery keeps to the
  // objects it began with, so b still gets it and late does not.
  a.on_event = [&](Probe&, const ob::Event*) {
    wm.unregisterInterest(&b, "game-event");
    wm.registerInterest(&late, "game-event");
  };

  const ob::Event event = eventOfType("game-event");
  EXPECT_EQ(wm.onEvent(&event), 2);
  EXPECT_EQ(late.events.size(), 0u);

  // Without its handler a leaves the interests alone, and the second delivery shows the changed
  // list: a and late.
  a.on_event = nullptr;
  EXPECT_EQ(wm.onEvent(&event), 2);
  EXPECT_EQ(receiversInJournal(),
            (std::vector<int>{a.getId(), b.getId(), a.getId(), late.getId()}));
}

TEST_F(ManagerTest, RegisterInterest_StepWithWorldManager_RefusedWithBothMessages) {
  Probe probe;
  // The refusal is logged twice, by isValid() and then by registerInterest(), which names the
  // manager's type.
  EXPECT_EQ(ob::WorldManager::getInstance().registerInterest(&probe, "ob-step"), -1);
  EXPECT_TRUE(obtest::logHasLine("WorldManager::isValid(): WorldManager does not handle ob-step"));
  EXPECT_TRUE(obtest::logHasLine(
      "Manager(WorldManager)::registerInterest(): Event 'ob-step' not valid for this Manager"));
}

TEST_F(ManagerTest, OnEvent_TypeTheManagerRefuses_ReachesNobody) {
  // Levelled messages are dropped at the starting level, so it is raised before the call whose
  // message is checked.
  ob::LogManager::getInstance().setLogLevel(1);
  const ob::Event event = eventOfType("game-event");
  EXPECT_EQ(ob::GameManager::getInstance().onEvent(&event), 0);
  EXPECT_TRUE(obtest::logHasLine(
      "Manager(GameManager)::onEvent(): Error! Event type game-event not valid."));
}

// Overrides nothing, so calls reach the base class's own startUp() and shutDown().
class PlainManager : public ob::Manager {};

TEST_F(ManagerTest, BaseStartUpAndShutDown_WarnOnRepeat) {
  ob::LogManager::getInstance().setLogLevel(1);
  PlainManager manager;
  EXPECT_EQ(manager.getType(), "Manager");
  EXPECT_EQ(manager.startUp(), 0);
  // A repeated start warns but still returns 0, unlike LogManager, which returns -1. The counts
  // below show that the first call of each pair gives no warning.
  EXPECT_EQ(manager.startUp(), 0);
  EXPECT_TRUE(manager.isStarted());
  manager.shutDown();
  manager.shutDown();
  EXPECT_FALSE(manager.isStarted());
  EXPECT_EQ(obtest::countLogLines("Manager::startUp(): Warning! Manager already started."), 1);
  EXPECT_EQ(obtest::countLogLines("Manager::shutDown(): Warning! Manager not started."), 1);
}

}  // namespace
