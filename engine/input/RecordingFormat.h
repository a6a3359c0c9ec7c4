#pragma once

#include <cstddef>
#include <string>

#include "events/EventJoystick.h"
#include "events/EventKeyboard.h"
#include "input/Key.h"

namespace ob {

// The words of the recording format, shared by its reader and its writer:
// each list is in the order of the values it names.

/// The first word of a recording.
inline constexpr const char* FORMAT_NAME = "orbane-recording";
/// The version of the format that follows it.
inline constexpr const char* FORMAT_VERSION = "1";

/// The keyboard actions, by KeyboardAction.
inline constexpr const char* KEY_ACTIONS[] = {"press", "release", "held"};
/// The mouse actions, by MouseAction.
inline constexpr const char* MOUSE_ACTIONS[] = {"click", "held", "move", "wheel"};
/// The modifier keys, by their bit in KeyModifier, lowest first.
inline constexpr const char* MODIFIERS[] = {"shift", "control", "alt", "system"};
/// The joystick actions, by JoystickAction.
inline constexpr const char* JOYSTICK_ACTIONS[] = {"connected", "disconnected", "press", "release", "held", "axis"};
/// The joystick axes, by JoystickAxis.
inline constexpr const char* JOYSTICK_AXES[] = {"x", "y", "z", "r", "u", "v", "povx", "povy"};

static_assert(std::size(KEY_ACTIONS) == KEY_HELD + 1);
static_assert(std::size(MOUSE_ACTIONS) == MOUSE_WHEEL + 1);
static_assert(1 << (std::size(MODIFIERS) - 1) == MODIFIER_SYSTEM && MODIFIER_CONTROL == 1 << 1 &&
              MODIFIER_ALT == 1 << 2);
static_assert(std::size(JOYSTICK_ACTIONS) == JOYSTICK_AXIS + 1);
static_assert(std::size(JOYSTICK_AXES) == JOYSTICK_AXIS_COUNT && AXIS_POV_Y + 1 == JOYSTICK_AXIS_COUNT);

/// The index of the word in the list, or -1.
template <std::size_t N>
int indexOf(const char* const (&words)[N], const std::string& word) {
  for (std::size_t i = 0; i < N; i++) {
    if (word == words[i]) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

/// The engine's version as a recording gives it ("4.25").
std::string engineVersion();

}  // namespace ob
