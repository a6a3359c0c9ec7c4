/*
 * Sends real X input to an engine window and checks which keyboard and mouse events reach a
 * listener. Most tests follow one path: xdotool acts, settle() gives the input time to arrive,
 * step() has the input manager read and deliver it, and keys() or mouse() picks the wanted reports
 * from the listener's list. Without settle() a step could run before its input is there. Whatever
 * a test presses it also releases, because the X server's key and button state outlives the test's
 * window. The last two tests need no window: one checks key names, the other a headless engine.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "events/EventStep.h"
#include "input/InputManager.h"
#include "support/Probe.h"
#include "support/Window.h"
#include "support/XInput.h"

namespace {

using obtest::Probe;
using obtest::Received;

using obtest::input;

// Records every keyboard and mouse event, with the step it arrived in.
class InputTest : public obtest::WindowTest {
 protected:
  // Focus comes after registration, and the clear comes last, so events caused by gaining the
  // focus are not counted in a test.
  void SetUp() override {
    obtest::WindowTest::SetUp();
    listener = new Probe("Listener");
    listener->registerInterest("ob-keyboard");
    listener->registerInterest("ob-mouse");
    obtest::focusWindow();
    listener->events.clear();
  }

  // One game-loop step's worth of input.
  void step() {
    input().getInput();
    steps++;
  }

  // Returns copies in order of arrival, from all steps since the list was last cleared. Presses of
  // NO_KEY are included, so a test that counts must allow for them.
  std::vector<Received> keys(int action) const {
    std::vector<Received> found;
    for (const Received& seen : listener->events) {
      if (seen.type == "ob-keyboard" && seen.keyboard_action == action) {
        found.push_back(seen);
      }
    }
    return found;
  }

  std::vector<Received> mouse(int action) const {
    std::vector<Received> found;
    for (const Received& seen : listener->events) {
      if (seen.type == "ob-mouse" && seen.mouse_action == action) {
        found.push_back(seen);
      }
    }
    return found;
  }

  Probe* listener = nullptr;
  int steps = 0;
};

TEST_F(InputTest, KeyPressedAndReleasedWithinAStep_NoHeldReport) {
  // Press and release both happen before the one step that reads them. The key is up again by the
  // time held keys are reported, so no held report may follow.
  ASSERT_TRUE(obtest::xdotool("key a"));
  obtest::settle();
  step();
  ASSERT_EQ(keys(ob::KEY_PRESS).size(), 1u);
  ASSERT_EQ(keys(ob::KEY_RELEASE).size(), 1u);
  EXPECT_EQ(keys(ob::KEY_PRESS)[0].key, ob::KEY_A);
  // The bare number pins the value of KEY_A: recordings store keys by number, so a renumbered key
  // would change what they mean.
  EXPECT_EQ(keys(ob::KEY_RELEASE)[0].key, 36);
  EXPECT_TRUE(keys(ob::KEY_HELD).empty());
}

TEST_F(InputTest, KeyHeldForSteps_OnePressHeldEveryStepOneRelease) {
  ASSERT_TRUE(obtest::xdotool("keydown b"));
  obtest::settle();
  // The first step delivers the press and already a held report, so three steps give three. The
  // fourth reads the release and adds none.
  step();
  step();
  step();
  ASSERT_TRUE(obtest::xdotool("keyup b"));
  obtest::settle();
  step();
  EXPECT_EQ(keys(ob::KEY_PRESS).size(), 1u);
  EXPECT_EQ(keys(ob::KEY_HELD).size(), 3u);
  EXPECT_EQ(keys(ob::KEY_RELEASE).size(), 1u);
  for (const Received& held : keys(ob::KEY_HELD)) {
    EXPECT_EQ(held.key, ob::KEY_B);
  }
}

TEST_F(InputTest, RightButtonHeldThreeSteps_OneClickThreeHeld) {
  // X numbers the buttons 1 left, 2 middle and 3 right.
  ASSERT_TRUE(obtest::xdotool("mousedown 3"));
  obtest::settle();
  step();
  step();
  step();
  ASSERT_TRUE(obtest::xdotool("mouseup 3"));
  obtest::settle();
  step();
  ASSERT_EQ(mouse(ob::MOUSE_CLICK).size(), 1u);
  EXPECT_EQ(mouse(ob::MOUSE_CLICK)[0].mouse_button, ob::BUTTON_RIGHT);
  ASSERT_EQ(mouse(ob::MOUSE_HELD).size(), 3u);
  for (const Received& held : mouse(ob::MOUSE_HELD)) {
    EXPECT_EQ(held.mouse_button, ob::BUTTON_RIGHT);
  }
}

TEST_F(InputTest, LeftAndMiddleHeld_TwoReportsPerStepLeftFirst) {
  ASSERT_TRUE(obtest::xdotool("mousedown 1 mousedown 2"));
  obtest::settle();
  listener->events.clear();
  input().getInput();
  const std::vector<Received> held = mouse(ob::MOUSE_HELD);
  // The held reports are copied first and the buttons released before the checks, so a failing
  // ASSERT cannot leave them down for the next test.
  ASSERT_TRUE(obtest::xdotool("mouseup 1 mouseup 2"));
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].mouse_button, ob::BUTTON_LEFT);
  EXPECT_EQ(held[1].mouse_button, ob::BUTTON_MIDDLE);
  EXPECT_EQ(held[0].mouse_position, held[1].mouse_position);
}

TEST_F(InputTest, MouseMove_PositionInCells) {
  // With cells of 10 x 25 pixels, 105 / 10 = 10.5 and 130 / 25 = 5.2.
  ASSERT_TRUE(obtest::xdotool("mousemove --window " + obtest::windowId() + " 105 130"));
  obtest::settle();
  step();
  const std::vector<Received> moves = mouse(ob::MOUSE_MOVE);
  // One move may arrive as several events, so only the last position is compared.
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().mouse_button, ob::NO_BUTTON);
  EXPECT_EQ(moves.back().mouse_position, ob::Vector(10.5f, 5.2f));
}

TEST_F(InputTest, LeftClick_ReportsTheButtonAndPosition) {
  ASSERT_TRUE(obtest::xdotool("mousemove --window " + obtest::windowId() + " 205 255 click 1"));
  obtest::settle();
  step();
  const std::vector<Received> clicks = mouse(ob::MOUSE_CLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].mouse_button, ob::BUTTON_LEFT);
  EXPECT_EQ(clicks[0].mouse_position, ob::Vector(20.5f, 10.2f));
}

TEST_F(InputTest, HyphenIsNoKeyButKeypadMinusIsMinus) {
  // Set before the key press, for the sake of the warning looked up in the log at the end.
  ob::LogManager::getInstance().setLogLevel(1);
  ASSERT_TRUE(obtest::xdotool("key minus KP_Subtract"));
  obtest::settle();
  step();
  // xdotool may press a modifier around the keypad key; those arrive as NO_KEY too.
  const std::vector<Received> presses = keys(ob::KEY_PRESS);
  ASSERT_GE(presses.size(), 2u);
  // The hyphen is sent first, so it is at the front whatever modifiers xdotool adds around the
  // keypad key. The keypad minus is then the last press.
  EXPECT_EQ(presses.front().key, ob::NO_KEY);
  EXPECT_EQ(presses.back().key, ob::KEY_MINUS);
  EXPECT_TRUE(obtest::logHasLine("InputManager::toEventKeyboard(): Warning key '-' not handled."));
}

TEST_F(InputTest, F12_ReportedButNotPolled) {
  ASSERT_TRUE(obtest::xdotool("keydown F12"));
  obtest::settle();
  // Two steps with F12 down: a key that is polled would give two held reports here, where none is
  // expected.
  step();
  step();
  ASSERT_TRUE(obtest::xdotool("keyup F12"));
  obtest::settle();
  step();
  // xdotool may hold a modifier with F12; only F12's own reports count here.
  auto f12 = [this](int action) {
    int count = 0;
    for (const Received& seen : keys(action)) {
      count += seen.key == ob::KEY_F12 ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(ob::KEY_F12, 35);
  EXPECT_EQ(f12(ob::KEY_PRESS), 1);
  EXPECT_EQ(f12(ob::KEY_HELD), 0);
  EXPECT_EQ(f12(ob::KEY_RELEASE), 1);
}

TEST_F(InputTest, WindowClosedWhileKeyHeld_GameOverAndNothingMore) {
  ASSERT_TRUE(obtest::xdotool("keydown c"));
  obtest::settle();
  step();
  ASSERT_FALSE(keys(ob::KEY_HELD).empty());
  // C is still down, so a further step would normally report it as held. With the list emptied,
  // whatever arrives after the close request shows up in the check below.
  listener->events.clear();

  obtest::requestClose();
  step();
  EXPECT_TRUE(listener->events.empty());
  EXPECT_TRUE(ob::GameManager::getInstance().getGameOver());
  obtest::xdotool("keyup c");
}

TEST_F(InputTest, WindowClosed_EndsTheGameLoop) {
  Probe stepper;
  stepper.registerInterest(ob::STEP_EVENT);
  stepper.on_event = [](Probe&, const ob::Event* p_event) {
    // The request is made from inside the running loop, so run() returns only if the loop itself
    // notices the closed window and ends the game.
    if (dynamic_cast<const ob::EventStep*>(p_event)->getStepCount() == 3) {
      obtest::requestClose();
    }
  };
  ob::GameManager::getInstance().run();
  EXPECT_EQ(stepper.count(ob::STEP_EVENT), 4);
}

TEST(InputKeyNamesTest, KeyToString) {
  EXPECT_EQ(ob::keyToString(ob::KEY_ENTER), "");
  // A number cast to a key without a printable name gives an empty string, as Enter does.
  EXPECT_EQ(ob::keyToString(static_cast<ob::Key>(73)), "");
  EXPECT_EQ(ob::keyToString(ob::KEY_TILDE), "~");
  EXPECT_EQ(ob::keyToString(ob::KEY_SPACE), " ");
  EXPECT_EQ(ob::keyToString(ob::KEY_Q), "Q");
  EXPECT_EQ(ob::keyToString(ob::KEY_0), "0");
  EXPECT_EQ(ob::keyToString(ob::KEY_7), "7");
  EXPECT_EQ(ob::keyToString(ob::KEY_BACKQUOTE), "`");
  EXPECT_EQ(ob::keyToString(ob::KEY_BACKSLASH), "\\");
}

TEST(HeadlessInputTest, Headless_StartsAndDeliversNothing) {
  // A plain TEST has no fixture to start the engine, so this one starts and stops it itself.
  ASSERT_EQ(obtest::startEngine("headless:true"), 0);
  EXPECT_TRUE(input().isStarted());
  auto* p_listener = new Probe;
  p_listener->registerInterest("ob-keyboard");
  input().getInput();
  EXPECT_TRUE(p_listener->events.empty());
  // Step events are not the input manager's to deliver, so it must refuse interest in them.
  EXPECT_FALSE(input().isValid("ob-step"));
  obtest::stopEngine();
}

}  // namespace
