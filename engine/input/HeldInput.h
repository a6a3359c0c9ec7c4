#pragma once

#include <array>
#include <bitset>
#include <cstddef>

#include "events/EventJoystick.h"
#include "input/Key.h"

namespace ob {

/// What the player holds down now: keys, mouse buttons, modifier keys and
/// joystick buttons, and where each joystick axis was last told to be. The
/// input manager keeps it from the presses and releases it delivers,
/// whichever device they came from; the input manager reports what is held
/// once per step from it.
class HeldInput {
 public:
  /// The modifier keys tracked: left and right Shift, Control, Alt and System.
  static constexpr std::size_t MODIFIER_KEY_COUNT = 8;

  /// A key down or up; keys that are not reported held are not kept.
  void setKey(Key key, bool down);
  /// A modifier key down or up, by its index: 0 and 1 Shift, 2 and 3
  /// Control, 4 and 5 Alt, 6 and 7 System (left, then right).
  void setModifierKey(int index, bool down);
  /// A mouse button down or up; NO_BUTTON is ignored.
  void setButton(int button, bool down);
  /// A joystick's button down or up.
  void setJoystickButton(int joystick, int button, bool down);
  /// An axis's new position; false when it is where it was last (nothing to tell).
  [[nodiscard]] bool moveAxis(int joystick, int axis, float position);
  /// Keeps what a joystick event tells: its buttons, its axes, its going;
  /// false when it tells nothing new (an axis where it was last).
  [[nodiscard]] bool take(const EventJoystick& joystick);
  /// A joystick gone: its buttons up, its axes in the middle.
  void forgetJoystick(int joystick);
  /// Keys, buttons and modifiers let go: releases now go elsewhere.
  void forgetKeysAndButtons();

  /// Whether the key at this place among the held keys (keyTable) is down.
  [[nodiscard]] bool isKeyDown(std::size_t held_index) const { return m_keys[held_index]; }
  /// Whether any key is down.
  [[nodiscard]] bool anyKey() const { return m_keys.any(); }
  /// Whether BUTTON_LEFT, BUTTON_RIGHT or BUTTON_MIDDLE is down.
  [[nodiscard]] bool isButtonDown(int button) const;
  /// Whether any mouse button is down.
  [[nodiscard]] bool anyButton() const { return m_buttons.any(); }
  /// Whether this joystick's button is down.
  [[nodiscard]] bool isJoystickButtonDown(int joystick, int button) const;
  /// Whether any joystick's button is down.
  [[nodiscard]] bool anyJoystickButton() const { return m_joystick_buttons.any(); }
  /// The KeyModifier bits of the modifier keys down now.
  [[nodiscard]] int modifiers() const;

 private:
  // Indexed by the order in which held keys are reported.
  std::bitset<128> m_keys;
  // Left, right, middle.
  std::bitset<3> m_buttons;
  std::bitset<MODIFIER_KEY_COUNT> m_modifier_keys;
  // Indexed by joystick, then button or axis.
  std::bitset<JOYSTICK_COUNT * JOYSTICK_BUTTON_COUNT> m_joystick_buttons;
  std::array<float, JOYSTICK_COUNT * JOYSTICK_AXIS_COUNT> m_axes{};
};

/// The KeyModifier bits for these modifiers being down.
[[nodiscard]] int modifierBits(bool shift, bool control, bool alt, bool system);

}  // namespace ob
