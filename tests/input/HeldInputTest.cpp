// What is held, kept from presses and releases whatever device they came
// from.
#include <gtest/gtest.h>

#include "events/EventKeyboard.h"
#include "input/HeldInput.h"

namespace {

// The meaning of code depends on action: an axis number for JOYSTICK_AXIS, a button number
// otherwise. Position is used for an axis alone, and a disconnect passes -1 as its button.
ob::EventJoystick joystickEvent(int joystick, int action, int code, float position = 0.0f) {
  ob::EventJoystick event;
  event.setJoystick(joystick);
  event.setJoystickAction(action);
  if (action == ob::JOYSTICK_AXIS) {
    event.setAxis(code);
    event.setPosition(position);
  } else {
    event.setButton(code);
  }
  return event;
}

TEST(HeldInputTest, Modifiers_EitherSideCountsAndAltAndSystemWithoutKeysOfTheirOwn) {
  ob::HeldInput held;
  held.setModifierKey(1, true);  // right Shift
  held.setModifierKey(4, true);  // left Alt
  held.setModifierKey(7, true);  // right System
  EXPECT_EQ(held.modifiers(), ob::MODIFIER_SHIFT | ob::MODIFIER_ALT | ob::MODIFIER_SYSTEM);
  held.setModifierKey(4, false);
  // Index 9 matches no modifier key, so it must change nothing. Alt's bit goes because its left
  // key was the one held.
  held.setModifierKey(9, true);  // no such key: ignored
  EXPECT_EQ(held.modifiers(), ob::MODIFIER_SHIFT | ob::MODIFIER_SYSTEM);
  held.forgetKeysAndButtons();
  EXPECT_EQ(held.modifiers(), 0);
}

TEST(HeldInputTest, KeysAndButtons_OnlyThoseReportedHeldAndAllLetGoOnFocusLost) {
  ob::HeldInput held;
  held.setKey(ob::KEY_A, true);
  held.setKey(ob::NO_KEY, true);
  held.setButton(ob::BUTTON_MIDDLE, true);
  held.setButton(ob::NO_BUTTON, true);
  const int a = ob::heldKeyIndex(ob::KEY_A);
  // Checked before the cast below: a negative index would turn into a huge std::size_t.
  ASSERT_GE(a, 0);
  EXPECT_TRUE(held.isKeyDown(static_cast<std::size_t>(a)));
  EXPECT_TRUE(held.isButtonDown(ob::BUTTON_MIDDLE));
  EXPECT_FALSE(held.isButtonDown(ob::BUTTON_LEFT));
  held.forgetKeysAndButtons();
  EXPECT_FALSE(held.anyKey());
  EXPECT_FALSE(held.anyButton());
}

TEST(HeldInputTest, Joystick_AxisNewsOnlyWhenItMovesAndGoneWhenDisconnected) {
  ob::HeldInput held;
  EXPECT_TRUE(held.take(joystickEvent(2, ob::JOYSTICK_PRESS, 5)));
  EXPECT_TRUE(held.isJoystickButtonDown(2, 5));
  // take() answers whether the event changed something. 40 differs from the resting 0, so it is
  // news; the same 40 again is not, and neither is JOYSTICK_AXIS_COUNT, one past the last axis.
  EXPECT_TRUE(held.take(joystickEvent(2, ob::JOYSTICK_AXIS, 1, 40.0f)));
  EXPECT_FALSE(held.take(joystickEvent(2, ob::JOYSTICK_AXIS, 1, 40.0f)));
  EXPECT_FALSE(held.take(joystickEvent(2, ob::JOYSTICK_AXIS, ob::JOYSTICK_AXIS_COUNT, 10.0f)));
  // Disconnecting must clear both the button pressed above and the stored 40 of axis 1.
  EXPECT_TRUE(held.take(joystickEvent(2, ob::JOYSTICK_DISCONNECTED, -1)));
  EXPECT_FALSE(held.anyJoystickButton());
  // Back in the middle: the same position again is news once more.
  EXPECT_TRUE(held.take(joystickEvent(2, ob::JOYSTICK_AXIS, 1, 40.0f)));
  EXPECT_FALSE(held.isJoystickButtonDown(ob::JOYSTICK_COUNT, 0));
}

}  // namespace
