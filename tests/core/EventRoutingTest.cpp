// One answer to who delivers an event type: Object's registerInterest goes
// to the manager the table names, and that manager alone calls the type
// valid.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventRouting.h"
#include "core/GameManager.h"
#include "events/EventCollision.h"
#include "events/EventJoystick.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventNetwork.h"
#include "events/EventOut.h"
#include "events/EventPath.h"
#include "events/EventStep.h"
#include "events/EventText.h"
#include "events/EventView.h"
#include "input/InputManager.h"
#include "network/NetworkManager.h"
#include "world/WorldManager.h"

namespace {

// Checks the routing table from both sides: each type must map to its expected deliverer, and the
// managers' own isValid must agree with that answer.
TEST(EventRoutingTest, EveryTypeHasOneDelivererAndOnlyItCallsItValid) {
  struct Case {
    std::string type;
    ob::Deliverer deliverer;
  };
  // The last entry is a name the engine does not define, which shows that a game's own event types
  // fall to the world.
  const std::vector<Case> cases = {
      {ob::STEP_EVENT, ob::Deliverer::GAME},
      {ob::KEYBOARD_EVENT, ob::Deliverer::INPUT},
      {ob::MOUSE_EVENT, ob::Deliverer::INPUT},
      {ob::TEXT_EVENT, ob::Deliverer::INPUT},
      {ob::JOYSTICK_EVENT, ob::Deliverer::INPUT},
      {ob::NETWORK_EVENT, ob::Deliverer::NETWORK},
      {ob::NETWORK_CREATE_EVENT, ob::Deliverer::NETWORK},
      {ob::NETWORK_DELETE_EVENT, ob::Deliverer::NETWORK},
      {ob::NETWORK_SYNC_EVENT, ob::Deliverer::NETWORK},
      {ob::NETWORK_GAME_OVER_EVENT, ob::Deliverer::NETWORK},
      {ob::KEYBOARD_NETWORK_EVENT, ob::Deliverer::NETWORK},
      {ob::MOUSE_NETWORK_EVENT, ob::Deliverer::NETWORK},
      {ob::CUSTOM_NETWORK_EVENT, ob::Deliverer::NETWORK},
      {ob::OUT_EVENT, ob::Deliverer::AUTOMATIC},
      {ob::COLLISION_EVENT, ob::Deliverer::AUTOMATIC},
      {ob::VIEW_EVENT, ob::Deliverer::WORLD},
      {ob::PATH_EVENT, ob::Deliverer::WORLD},
      {"my-game-event", ob::Deliverer::WORLD},
  };
  // AUTOMATIC has no row, because no manager accepts those types. For a collision event all four
  // managers must therefore answer false.
  const std::vector<std::pair<ob::Deliverer, const ob::Manager*>> managers = {
      {ob::Deliverer::GAME, &ob::GameManager::getInstance()},
      {ob::Deliverer::INPUT, &ob::InputManager::getInstance()},
      {ob::Deliverer::NETWORK, &ob::NetworkManager::getInstance()},
      {ob::Deliverer::WORLD, &ob::WorldManager::getInstance()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ob::delivererOf(c.type), c.deliverer) << c.type;
    for (const auto& [deliverer, p_manager] : managers) {
      // Asked of every manager, not just the right one: for a keyboard event input must say true
      // and the other three false.
      EXPECT_EQ(p_manager->isValid(c.type), deliverer == c.deliverer) << c.type << " at " << p_manager->getType();
    }
    // Automatic types go to the world, which refuses them with its reason.
    const ob::Deliverer routed_to = c.deliverer == ob::Deliverer::AUTOMATIC ? ob::Deliverer::WORLD : c.deliverer;
    // Stays null if no row matches, and then the address comparison below fails instead of passing
    // by accident.
    const ob::Manager* p_expected = nullptr;
    for (const auto& [deliverer, p_manager] : managers) {
      if (deliverer == routed_to) {
        p_expected = p_manager;
      }
    }
    // Compares addresses, so the result must be the very manager object and not merely one of the
    // same kind.
    EXPECT_EQ(&ob::managerFor(c.type), p_expected)
        << c.type;
  }
}

}  // namespace
