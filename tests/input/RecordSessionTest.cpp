// The two conversions of a delivered event, into a recording and back, kept
// beside each other: what a replay delivers is what was delivered.
#include <variant>

#include <gtest/gtest.h>

#include "input/Key.h"
#include "input/RecordSession.h"

namespace {

ob::EventKeyboard keyboard(int action, ob::Key key, int modifiers) {
  ob::EventKeyboard event;
  event.setKeyboardAction(action);
  event.setKey(key);
  event.setModifiers(modifiers);
  return event;
}

// Takes all four fields for every action, so a click passes a wheel turn of 0.
ob::EventMouse mouse(int action, int button, ob::Vector position, float wheel) {
  ob::EventMouse event;
  event.setMouseAction(action);
  event.setMouseButton(button);
  event.setMousePosition(position);
  event.setWheelDelta(wheel);
  return event;
}

ob::EventJoystick joystick(int device, int action, int code, float position) {
  ob::EventJoystick event;
  event.setJoystick(device);
  event.setJoystickAction(action);
  if (action == ob::JOYSTICK_AXIS) {
    event.setAxis(code);
    event.setPosition(position);
  } else if (code >= 0) {
    // A negative code leaves the button as a new event has it, which is what a connection needs,
    // as it concerns no button.
    event.setButton(code);
  }
  return event;
}

// One overload for each kind of event in the variant: the generic lambda in the test below
// compiles only if all of them exist. Floats are compared exactly, since a replay must not round
// them.
bool same(const ob::EventKeyboard& a, const ob::EventKeyboard& b) {
  return a.getKey() == b.getKey() && a.getKeyboardAction() == b.getKeyboardAction() &&
         a.getModifiers() == b.getModifiers();
}
bool same(const ob::EventMouse& a, const ob::EventMouse& b) {
  return a.getMouseAction() == b.getMouseAction() && a.getMouseButton() == b.getMouseButton() &&
         a.getMousePosition() == b.getMousePosition() && a.getWheelDelta() == b.getWheelDelta();
}
bool same(const ob::EventText& a, const ob::EventText& b) { return a.getCodePoint() == b.getCodePoint(); }
bool same(const ob::EventJoystick& a, const ob::EventJoystick& b) {
  return a.getJoystick() == b.getJoystick() && a.getJoystickAction() == b.getJoystickAction() &&
         a.getButton() == b.getButton() && a.getAxis() == b.getAxis() && a.getPosition() == b.getPosition();
}

TEST(RecordSessionTest, EveryDeliveredKind_ComesBackFromItsRecordingAsItWent) {
  const std::vector<ob::ReplayedEvent> delivered = {
      keyboard(ob::KEY_PRESS, ob::KEY_Q, ob::MODIFIER_SHIFT | ob::MODIFIER_ALT),
      keyboard(ob::KEY_HELD, ob::KEY_BACKQUOTE, 0),
      mouse(ob::MOUSE_WHEEL, ob::NO_BUTTON, ob::Vector(3.5f, 7.0f), -1.5f),
      mouse(ob::MOUSE_CLICK, ob::BUTTON_RIGHT, ob::Vector(0.0f, 23.0f), 0.0f),
      ob::EventText(0xebu),
      joystick(3, ob::JOYSTICK_AXIS, 2, -55.0f),
      joystick(0, ob::JOYSTICK_PRESS, 7, 0.0f),
      joystick(7, ob::JOYSTICK_CONNECTED, -1, 0.0f),
  };
  for (const ob::ReplayedEvent& event : delivered) {
    // The visit selects the toRecorded() overload for the kind held. The step comes from the
    // argument, not the event, hence the 41 expected back.
    const ob::RecordedEvent recorded = std::visit([](const auto& e) { return ob::toRecorded(e, 41); }, event);
    EXPECT_EQ(recorded.step, 41);
    const std::optional<ob::ReplayedEvent> replayed = ob::fromRecorded(recorded);
    ASSERT_TRUE(replayed.has_value());
    // Must hold before std::get below, which throws if the replayed variant holds another kind.
    ASSERT_EQ(replayed->index(), event.index());
    EXPECT_TRUE(std::visit(
        [&replayed](const auto& e) { return same(e, std::get<std::decay_t<decltype(e)>>(*replayed)); }, event))
        << "kind " << event.index();
  }
}

TEST(RecordSessionTest, WindowClosing_RecordedAtItsStepAndNotDeliveredAgain) {
  // A close is recorded with its step but has no event to deliver, so fromRecorded() returns an
  // empty optional. Callers have to test for that before using the result.
  const ob::RecordedEvent recorded = ob::closeRecorded(12);
  EXPECT_EQ(recorded.kind, ob::RecordedEvent::CLOSE);
  EXPECT_EQ(recorded.step, 12);
  EXPECT_FALSE(ob::fromRecorded(recorded).has_value());
}

}  // namespace
