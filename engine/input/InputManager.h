#pragma once

#include <string>

#include "core/Manager.h"
#include "events/EventKeyboard.h"
#include "input/Key.h"

namespace sf {
class Event;
}

namespace ob {

/// Turns the window's keyboard and mouse activity into events for the objects
/// interested in "ob-keyboard" and "ob-mouse", and reports held keys and
/// buttons once per step.
class InputManager : public Manager {
 public:
  /// The one input manager.
  static InputManager& getInstance();

  bool isValid(const std::string& event_type) const override;
  ~InputManager() override;
  int startUp() override;
  void shutDown() override;

  /// Delivers this step's events.
  void getInput();

  /// The key of a key press or release, with its action still unset.
  EventKeyboard toEventKeyboard(const sf::Event& event) const;

 private:
  InputManager();

  void deliverHeldButtons() const;
  void deliverHeldKeys() const;
};

}  // namespace ob
