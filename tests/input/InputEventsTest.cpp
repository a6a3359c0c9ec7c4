// Typed text, the wheel, modifier keys and joysticks, through the same
// conversion the window's events pass (InputManager::handleEvent), with the
// SFML events built here: these machines have no gamepad. Then the same
// events recorded and replayed.
#include <SFML/Window/Event.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "events/EventJoystick.h"
#include "events/EventText.h"
#include "input/InputManager.h"
#include "input/Recording.h"
#include "support/Probe.h"
#include "support/Window.h"

namespace {

using obtest::Probe;
using obtest::Received;

using obtest::input;

// A listener for every kind of input event, on a real window of 800 x 600
// pixels and cells of 10 x 25.
class InputEventsTest : public obtest::WindowTest {
 protected:
  // The window has to exist before input can be read, so the base class sets up first. The
  // listener registers before getInput() drains the opening events, and the clear then gives each
  // test an empty list to start from.
  void SetUp() override {
    obtest::WindowTest::SetUp();
    listener = new Probe("Listener");
    for (const std::string& type : {ob::KEYBOARD_EVENT, ob::MOUSE_EVENT, ob::TEXT_EVENT, ob::JOYSTICK_EVENT}) {
      ASSERT_EQ(listener->registerInterest(type), 0) << type;
    }
    // Whatever the window sent while it opened.
    input().getInput();
    listener->events.clear();
  }

  // The events delivered for these window events, then cleared.
  std::vector<Received> deliver(const std::vector<sf::Event>& events) {
    // Events go straight to handleEvent(), not through getInput(), so the reports of held keys and
    // buttons, which come once a step, do not mix with the result. The listener has received
    // everything by the time the loop ends.
    for (const sf::Event& event : events) {
      input().handleEvent(event);
    }
    // Copied before the clear, so the result stays valid while the next call starts from an empty
    // list.
    std::vector<Received> seen = listener->events;
    listener->events.clear();
    return seen;
  }

  Probe* listener = nullptr;
};

TEST_F(InputEventsTest, TextEntered_OneEventPerCharacterInUtf8) {
  struct Case {
    char32_t typed;
    std::string text;  // "" for none delivered
  };
  // The characters cover UTF-8 lengths of one to four bytes. U+00E9, for example, is binary
  // 11101001: its top two bits go into 0xc3 and its low six into 0xa9. Backspace, Enter, Tab,
  // Escape and Delete also arrive from the window as typed characters, but must not be delivered
  // as text.
  for (const Case& c : {Case{U'a', "a"}, Case{U'Z', "Z"}, Case{U'\u00e9', "\xc3\xa9"}, Case{U'\u20ac', "\xe2\x82\xac"},
                        Case{U'\U0001f41f', "\xf0\x9f\x90\x9f"}, Case{U' ', " "}, Case{U'\b', ""}, Case{U'\r', ""},
                        Case{U'\t', ""}, Case{U'\x1b', ""}, Case{U'\x7f', ""}}) {
    const std::vector<Received> seen = deliver({sf::Event::TextEntered{c.typed}});
    if (c.text.empty()) {
      EXPECT_TRUE(seen.empty()) << static_cast<unsigned>(c.typed);
      continue;
    }
    // Fatal on a wrong count, since seen[0] is read next.
    ASSERT_EQ(seen.size(), 1u) << static_cast<unsigned>(c.typed);
    EXPECT_EQ(seen[0].type, ob::TEXT_EVENT);
    EXPECT_EQ(seen[0].text, c.text);
  }
}

TEST_F(InputEventsTest, Wheel_ItsTurnAwayFromTheUserPositiveWithThePointersCell) {
  const std::vector<Received> seen =
      deliver({sf::Event::MouseWheelScrolled{sf::Mouse::Wheel::Vertical, 1.0f, {405, 310}},
               sf::Event::MouseWheelScrolled{sf::Mouse::Wheel::Vertical, -2.0f, {405, 310}},
               sf::Event::MouseWheelScrolled{sf::Mouse::Wheel::Horizontal, 1.0f, {405, 310}}});
  // Three turns go in and two come out: the horizontal wheel is not reported.
  ASSERT_EQ(seen.size(), 2u);
  for (const Received& wheel : seen) {
    EXPECT_EQ(wheel.mouse_action, ob::MOUSE_WHEEL);
    EXPECT_EQ(wheel.mouse_button, ob::NO_BUTTON);
    // Pixels divided by the cell size: 405 / 10 = 40.5 and 310 / 25 = 12.4. The fraction is kept,
    // not rounded to a whole cell.
    EXPECT_EQ(wheel.mouse_position, ob::Vector(40.5f, 12.4f));
  }
  EXPECT_EQ(seen[0].wheel_delta, 1.0f);
  EXPECT_EQ(seen[1].wheel_delta, -2.0f);
}

TEST_F(InputEventsTest, Modifiers_AsTheSystemSawThemAndOnHeldKeysAsTracked) {
  using Key = sf::Keyboard::Key;
  using Scan = sf::Keyboard::Scancode;
  // The four flags after the scancode are Alt, Control, Shift and System, in that order. They
  // alone decide the modifiers of a press or release: B's press carries Alt and System although no
  // such key was pressed here, and lacks Shift although Shift is still down.
  std::vector<Received> seen = deliver({
      sf::Event::KeyPressed{Key::LShift, Scan::LShift, false, false, false, false},
      sf::Event::KeyPressed{Key::A, Scan::A, false, true, true, false},
      sf::Event::KeyReleased{Key::A, Scan::A, false, true, true, false},
      sf::Event::KeyPressed{Key::B, Scan::B, true, false, false, true},
  });
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].modifiers, 0) << "Shift's own press: not down before it";
  EXPECT_EQ(seen[1].modifiers, ob::MODIFIER_SHIFT | ob::MODIFIER_CONTROL);
  EXPECT_EQ(seen[2].modifiers, ob::MODIFIER_SHIFT | ob::MODIFIER_CONTROL);
  EXPECT_EQ(seen[3].modifiers, ob::MODIFIER_ALT | ob::MODIFIER_SYSTEM);

  // Held each step, with the modifier keys down now: Shift.
  input().getInput();
  seen = listener->events;
  listener->events.clear();
  int held_b = 0;
  for (const Received& key : seen) {
    // Only B's held report matters here. B and Shift were pressed and not released, so the report
    // must carry Shift from the tracked keys, not the Alt and System that came with B's own press.
    if (key.keyboard_action == ob::KEY_HELD && key.key == ob::KEY_B) {
      held_b++;
      EXPECT_EQ(key.modifiers, ob::MODIFIER_SHIFT);
    }
  }
  EXPECT_EQ(held_b, 1);
}

TEST_F(InputEventsTest, Joystick_ConnectedButtonsAsKeysAxesPastTheDeadZone) {
  using Axis = sf::Joystick::Axis;
  // Nine window events give five deliveries. X at 4.0 lies within the dead zone while the axis is
  // already at rest, so nothing is sent. After -57.5, the move to 3.0 is sent as exactly 0, and
  // -2.0 then adds nothing because the axis already counts as 0.
  std::vector<Received> seen = deliver({
      sf::Event::JoystickConnected{2},
      sf::Event::JoystickButtonPressed{2, 3},
      sf::Event::JoystickMoved{2, Axis::X, 4.0f},    // resting: nothing
      sf::Event::JoystickMoved{2, Axis::X, -57.5f},  // a push left
      sf::Event::JoystickMoved{2, Axis::X, -57.5f},  // no change: nothing
      sf::Event::JoystickMoved{2, Axis::PovY, 100.0f},
      sf::Event::JoystickMoved{2, Axis::X, 3.0f},  // back to rest: the middle, once
      sf::Event::JoystickMoved{2, Axis::X, -2.0f},
      sf::Event::JoystickConnected{9},  // beyond the joysticks reported
  });
  struct Expected {
    int action, button, axis;
    float position;
  };
  // An event that concerns no button has -1 there, and one that concerns no axis has NO_AXIS, so a
  // reader can tell which of the two applies.
  const std::vector<Expected> expected = {{ob::JOYSTICK_CONNECTED, -1, ob::NO_AXIS, 0},
                                          {ob::JOYSTICK_PRESS, 3, ob::NO_AXIS, 0},
                                          {ob::JOYSTICK_AXIS, -1, ob::AXIS_X, -57.5f},
                                          {ob::JOYSTICK_AXIS, -1, ob::AXIS_POV_Y, 100.0f},
                                          {ob::JOYSTICK_AXIS, -1, ob::AXIS_X, 0.0f}};
  // Must stop the test on a mismatch, as the loop indexes both lists by the same i.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); i++) {
    EXPECT_EQ(seen[i].type, ob::JOYSTICK_EVENT) << i;
    EXPECT_EQ(seen[i].joystick, 2) << i;
    EXPECT_EQ(seen[i].joystick_action, expected[i].action) << i;
    EXPECT_EQ(seen[i].joystick_button, expected[i].button) << i;
    EXPECT_EQ(seen[i].joystick_axis, expected[i].axis) << i;
    EXPECT_EQ(seen[i].joystick_position, expected[i].position) << i;
  }

  // Held once a step until released, as keys are.
  for (int step = 0; step < 2; step++) {
    input().getInput();
    // Exactly one event a step: button 3 repeats, while the POV axis, still at 100, does not. An
    // axis is reported on change alone.
    ASSERT_EQ(listener->events.size(), 1u);
    EXPECT_EQ(listener->events[0].joystick_action, ob::JOYSTICK_HELD);
    EXPECT_EQ(listener->events[0].joystick_button, 3);
    listener->events.clear();
  }
  // The release is delivered once, and the step after it must be silent.
  seen = deliver({sf::Event::JoystickButtonReleased{2, 3}});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].joystick_action, ob::JOYSTICK_RELEASE);
  input().getInput();
  EXPECT_TRUE(listener->events.empty());

  // Unplugged with a button down: nothing stays held.
  deliver({sf::Event::JoystickButtonPressed{2, 5}, sf::Event::JoystickDisconnected{2}});
  // Button 5 got no release event, so the disconnect itself has to drop it; otherwise it would be
  // reported as held at every later step.
  input().getInput();
  EXPECT_TRUE(listener->events.empty());
}

// What these conversions deliver is recorded and read back as it was.
TEST_F(InputEventsTest, NewKinds_RecordedAsLinesAReplayReads) {
  const std::string path = obtest::tempPath("kinds.txt");
  ob::Recording written;
  ASSERT_EQ(written.create(path), 0);
  ASSERT_EQ(written.writeHeader(program_invocation_short_name, 5, {}), 0);
  // The fields are step, kind, action, code, x, y, value, modifiers and device; those left out
  // keep their defaults. The code is a key, a button, an axis or a text's code point, depending on
  // the kind. The value holds the wheel's turn or the axis position. Steps do not go backwards,
  // and finish() below gets a step after the last one.
  const std::vector<ob::Recording::Event> events = {
      {3, ob::Recording::KEYBOARD, ob::KEY_PRESS, ob::KEY_A, 0, 0, 0, ob::MODIFIER_SHIFT | ob::MODIFIER_SYSTEM},
      {3, ob::Recording::TEXT, -1, 0xe9, 0, 0},
      {4, ob::Recording::MOUSE, ob::MOUSE_WHEEL, ob::NO_BUTTON, 40.5f, 12.4f, -0.25f},
      {5, ob::Recording::JOYSTICK, ob::JOYSTICK_CONNECTED, -1, 0, 0, 0, 0, 7},
      {5, ob::Recording::JOYSTICK, ob::JOYSTICK_HELD, 31, 0, 0, 0, 0, 7},
      {6, ob::Recording::JOYSTICK, ob::JOYSTICK_AXIS, ob::AXIS_V, 0, 0, -100.0f, 0, 0},
  };
  for (const ob::Recording::Event& event : events) {
    ASSERT_EQ(written.write(event), 0);
  }
  ASSERT_EQ(written.finish(9), 0);
  const std::string text = obtest::readFile(path);
  // 12.4f is written as 12.3999996, nine significant digits, which is enough to read back the
  // identical float. The text event's 0xe9 appears as decimal 233. The newline ending each
  // expected line proves that nothing follows: a connected gamepad, for instance, has no button
  // after it.
  for (const char* line : {"event 3 keyboard press 36 shift system\n", "event 3 text 233\n",
                           "event 4 mouse wheel -1 40.5 12.3999996 -0.25\n", "event 5 gamepad 7 connected\n",
                           "event 5 gamepad 7 held 31\n", "event 6 gamepad 0 axis v -100\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
  }
  ob::Recording read;
  // Given the same program name and empty list that writeHeader() got above.
  ASSERT_EQ(read.load(path, program_invocation_short_name, {}), 0) << read.getError();
  ASSERT_EQ(read.getEvents().size(), events.size());
  for (std::size_t i = 0; i < events.size(); i++) {
    // Every field is compared, also those a kind does not write, so reading must give them the
    // same defaults as the events above. The floats are compared exactly.
    const ob::Recording::Event& got = read.getEvents()[i];
    EXPECT_EQ(got.step, events[i].step) << i;
    EXPECT_EQ(got.kind, events[i].kind) << i;
    EXPECT_EQ(got.action, events[i].action) << i;
    EXPECT_EQ(got.code, events[i].code) << i;
    EXPECT_EQ(got.x, events[i].x) << i;
    EXPECT_EQ(got.y, events[i].y) << i;
    EXPECT_EQ(got.value, events[i].value) << i;
    EXPECT_EQ(got.modifiers, events[i].modifiers) << i;
    EXPECT_EQ(got.device, events[i].device) << i;
  }
}

}  // namespace
