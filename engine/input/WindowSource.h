#pragma once

#include <optional>

#include "input/DeviceQuery.h"
#include "input/InputSource.h"

namespace sf {
class Event;
}

namespace ob {

/// The window's keyboard, mouse, typed text and joysticks, from SFML's
/// events. The only place of the input manager's that knows SFML. While it
/// is open, keys do not repeat: a key held is reported held, once a step.
class WindowSource : public InputSource {
 public:
  /// Takes the display's window's events; key repeat is off until the
  /// source ends.
  WindowSource();
  ~WindowSource() override;
  WindowSource(const WindowSource&) = delete;
  WindowSource& operator=(const WindowSource&) = delete;

  std::optional<DeviceEvent> next() override;
  std::optional<DeviceChange> nextChange() override;
  void readHeld(HeldInput& held) override;
  [[nodiscard]] Vector pointer() const override;

  /// What one of the window's events tells, if anything the engine reports.
  std::optional<DeviceEvent> translate(const sf::Event& event);
  /// The key of a key press or release, with its action still unset; NO_KEY
  /// for any other event (said in the log).
  [[nodiscard]] static EventKeyboard toEventKeyboard(const sf::Event& event);

 private:
  std::optional<DeviceEvent> key(const sf::Event& event) const;
  std::optional<DeviceEvent> mouse(const sf::Event& event);
  static std::optional<DeviceEvent> joystick(const sf::Event& event);
  [[nodiscard]] Vector windowToSpaces(int x, int y) const;

  // The pointer's last position in the window's pixels: a held button is
  // reported where the pointer is in the grid as it is fitted now.
  int m_pointer_x = 0;
  int m_pointer_y = 0;
  // What is down, asked of the display at once rather than key by key.
  DeviceQuery m_devices;
};

}  // namespace ob
