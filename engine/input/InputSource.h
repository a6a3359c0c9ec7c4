#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "events/EventJoystick.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventText.h"
#include "input/Key.h"
#include "world/Vector.h"

namespace ob {

class HeldInput;

/// A key pressed or released, and which modifier key it is (0 to 7, as
/// HeldInput counts them), or -1: Alt and System have no key of the
/// engine's, yet their being held is reported.
struct KeyInput {
  EventKeyboard keyboard;  ///< The key, its action and the modifiers as the system saw them.
  int modifier_key = -1;   ///< Which modifier key, or -1.
};

/// A mouse button let go: no event of the engine's, but no longer held.
struct ButtonUp {
  int button = NO_BUTTON;  ///< BUTTON_LEFT, BUTTON_RIGHT or BUTTON_MIDDLE.
};

/// A key down again without a new press: a terminal's repeats that began
/// after a tap's release was already delivered.
struct KeyDownAgain {
  Key key = NO_KEY;  ///< The key.
};

/// What happened to the device itself.
enum class DeviceChange : std::uint8_t {
  CLOSED,        ///< The window closed.
  RESIZED,       ///< The window's size changed: the grid is fitted before any later position.
  FOCUS_LOST,    ///< Releases go elsewhere now: nothing may stay held.
  FOCUS_GAINED,  ///< What is held is read again.
};

/// One thing a device told, in the engine's terms.
using DeviceEvent = std::variant<KeyInput, EventMouse, EventText, EventJoystick, ButtonUp, KeyDownAgain, DeviceChange>;

/// Where the input manager's events come from: the window (WindowSource) or
/// the terminal (TerminalSource). A source turns what its device tells
/// into DeviceEvents and hands them back one at a time; the input manager
/// delivers them, records them and keeps what is held.
class InputSource {
 public:
  virtual ~InputSource();

  /// Takes in what the device told since the last step; next hands it out.
  virtual void read();
  /// The next thing the device told, or nothing once everything is handed
  /// out. The input manager handles each before asking for the next: a
  /// resize fits the grid before a later position is turned into cells.
  virtual std::optional<DeviceEvent> next() = 0;
  /// The next change to the device itself, dropping everything else it
  /// told: while a recording is replayed instead of the devices.
  virtual std::optional<DeviceChange> nextChange();
  /// While the game waits for its display: drops what the device told and
  /// lets go of what is held, as releases that next hands out.
  virtual void idle();
  /// Whether the player asked the device to stop the game (Ctrl+C in a
  /// terminal in raw mode); the request is taken.
  virtual bool takeStopRequest();
  /// What the device holds now, where it can be asked: at start-up and when
  /// the window gets the keyboard back.
  virtual void readHeld(HeldInput& held);
  /// Where the pointer is now, in view cells.
  [[nodiscard]] virtual Vector pointer() const = 0;
};

}  // namespace ob
