#pragma once

#include <string>

namespace ob {

/// Who delivers an event type to the objects registered for it.
enum class Deliverer {
  GAME,       ///< The game manager: "ob-step".
  INPUT,      ///< The input manager: keys, the mouse, typed text, joysticks.
  NETWORK,    ///< The network manager: its eight types.
  AUTOMATIC,  ///< Nobody: sent straight to the objects concerned ("ob-out", "ob-collision").
  WORLD,      ///< The world manager: every other type, the game's own included.
};

/// The one answer to "who delivers this type", from one ordered table of
/// the engine's types (a type in no row is the world's). Object's
/// registerInterest asks it through managerFor, and every manager's isValid
/// answers from it, so the two never disagree.
[[nodiscard]] Deliverer delivererOf(const std::string& event_type);

}  // namespace ob
