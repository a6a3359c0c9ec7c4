/*
 * Sorts event types by who delivers them, with a linear search through a fixed table of the
 * engine's own type names and a fallback for names it doesn't hold.
 */
#include "core/EventRouting.h"

#include <utility>

#include "events/EventCollision.h"
#include "events/EventJoystick.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventNetwork.h"
#include "events/EventOut.h"
#include "events/EventStep.h"
#include "events/EventText.h"

namespace ob {

Deliverer delivererOf(const std::string& event_type) {
  // Rows point at the type names, so building the table copies no string; the comparison below is
  // by text.
  static const std::pair<const std::string*, Deliverer> ROUTES[] = {
      {&STEP_EVENT, Deliverer::GAME},
      {&KEYBOARD_EVENT, Deliverer::INPUT},
      {&MOUSE_EVENT, Deliverer::INPUT},
      {&TEXT_EVENT, Deliverer::INPUT},
      {&JOYSTICK_EVENT, Deliverer::INPUT},
      {&NETWORK_EVENT, Deliverer::NETWORK},
      {&NETWORK_CREATE_EVENT, Deliverer::NETWORK},
      {&NETWORK_DELETE_EVENT, Deliverer::NETWORK},
      {&NETWORK_SYNC_EVENT, Deliverer::NETWORK},
      {&NETWORK_GAME_OVER_EVENT, Deliverer::NETWORK},
      {&KEYBOARD_NETWORK_EVENT, Deliverer::NETWORK},
      {&MOUSE_NETWORK_EVENT, Deliverer::NETWORK},
      {&CUSTOM_NETWORK_EVENT, Deliverer::NETWORK},
      {&OUT_EVENT, Deliverer::AUTOMATIC},
      {&COLLISION_EVENT, Deliverer::AUTOMATIC},
  };
  for (const auto& [p_type, deliverer] : ROUTES) {
    if (event_type == *p_type) {
      return deliverer;
    }
  }
  // A new engine type that another manager delivers needs a row above, or it ends up here.
  return Deliverer::WORLD;
}

}  // namespace ob
