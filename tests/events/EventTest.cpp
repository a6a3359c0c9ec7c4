/*
 * Checks the values events carry when new, the types their getters return, and which event types
 * an object may register for. Most tests only build an event and read it back; the last sends one
 * through the WorldManager to a probe that records what it receives.
 */
#include <string>

#include <gtest/gtest.h>

#include "events/Event.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventNetwork.h"
#include "events/EventView.h"
#include "input/Key.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "world/WorldManager.h"

namespace {

class EventTest : public obtest::EngineTest {};

TEST_F(EventTest, NewEvents_CarryTheirTypeAndUndefinedFields) {
  EXPECT_EQ(ob::Event().getType(), "ob-undefined");

  const ob::EventKeyboard key;
  EXPECT_EQ(key.getType(), "ob-keyboard");
  EXPECT_EQ(key.getKey(), -1);
  EXPECT_EQ(key.getKeyboardAction(), -1);

  const ob::EventMouse mouse;
  EXPECT_EQ(mouse.getType(), "ob-mouse");
  EXPECT_EQ(mouse.getMouseAction(), -1);
  EXPECT_EQ(mouse.getMouseButton(), -1);
  // Unlike the action and button, the position has no undefined value: a new event reads the same
  // as one at the top left corner.
  EXPECT_EQ(mouse.getMousePosition(), ob::Vector(0, 0));

  const ob::EventNetwork network(0);
  EXPECT_EQ(network.getType(), "ob-network");
  EXPECT_EQ(network.getSocketIndex(), -1);
  EXPECT_EQ(network.getValue(), 0);
}

// What a game writes first: the value straight into its enum, no cast.
// Set as ints, as the input manager and a recording set them.
TEST_F(EventTest, EnumeratedGetters_GiveTheirEnumTypes) {
  ob::EventKeyboard key;
  key.setKey(ob::KEY_Q);
  key.setKeyboardAction(ob::KEY_PRESS);
  const ob::Key k = key.getKey();
  const ob::KeyboardAction action = key.getKeyboardAction();
  EXPECT_EQ(k, ob::KEY_Q);
  EXPECT_EQ(action, ob::KEY_PRESS);
  // The getter's result must convert to int without a cast, as well as initialise the enum above.
  const int as_int = key.getKey();  // still an int where one is wanted
  EXPECT_EQ(as_int, static_cast<int>(ob::KEY_Q));

  ob::EventMouse mouse;
  mouse.setMouseAction(ob::MOUSE_CLICK);
  mouse.setMouseButton(ob::BUTTON_RIGHT);
  const ob::MouseAction mouse_action = mouse.getMouseAction();
  const ob::MouseButton button = mouse.getMouseButton();
  EXPECT_EQ(mouse_action, ob::MOUSE_CLICK);
  EXPECT_EQ(button, ob::BUTTON_RIGHT);

  const ob::NetworkLabel label = ob::EventNetwork(ob::NETWORK_CLOSE).getLabel();
  EXPECT_EQ(label, ob::NETWORK_CLOSE);
}

TEST_F(EventTest, EventNetwork_LabelOutsideMinusOneToThree_BecomesMinusOne) {
  for (int label : {-1, 0, 1, 2, 3}) {
    EXPECT_EQ(ob::EventNetwork(label).getLabel(), label);
  }
  // 4 and -2 are the nearest labels outside the accepted range. Both fall back to -1, so the log
  // line is what tells a refused label from a given -1.
  EXPECT_EQ(ob::EventNetwork(4).getLabel(), -1);
  EXPECT_EQ(ob::EventNetwork(-2).getLabel(), -1);
  EXPECT_TRUE(obtest::logHasLine("EventNetwork::setLabel(): Undefined type (4)."));
  EXPECT_TRUE(obtest::logHasLine("EventNetwork::setLabel(): Undefined type (-2)."));
}

TEST_F(EventTest, GameEventType_DeliveredByWorldManagerButCollisionRefused) {
  obtest::Probe probe;
  EXPECT_EQ(probe.registerInterest(ob::VIEW_EVENT), 0);
  EXPECT_EQ(probe.registerInterest("ob-collision"), -1);
  EXPECT_TRUE(obtest::logHasLine("WorldManager::isValid(): Event ob-collision handled automatically."));

  const ob::EventView view("Points", 5, true);
  // The result counts the objects that handled the event, here just the probe.
  EXPECT_EQ(ob::WorldManager::getInstance().onEvent(&view), 1);
  // Stops the test if nothing arrived, since the next line reads the first element.
  ASSERT_EQ(probe.events.size(), 1u);
  EXPECT_EQ(probe.events[0].type, "ob-view");
}

}  // namespace
