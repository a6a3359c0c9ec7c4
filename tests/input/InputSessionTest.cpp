// One scripted session of real X input, step by step, and the exact events
// it must give: holds over several steps, a press and release within one
// step, two buttons held at once, the keyboard going to another window and
// coming back, and the window closing under a held key.
#include <SFML/Graphics/RenderWindow.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "input/InputManager.h"
#include "input/Key.h"
#include "support/Probe.h"
#include "support/Window.h"
#include "support/XInput.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/Xlib.h>

namespace {

// An event as a line: the step, then what it was.
std::string describe(int step, const obtest::Received& seen) {
  static const char* const KEY_ACTIONS[] = {"press", "release", "held"};
  static const char* const MOUSE_ACTIONS[] = {"click", "held", "move"};
  std::string line = std::to_string(step) + " ";
  if (seen.type == ob::KEYBOARD_EVENT) {
    return line + ob::keyToString(static_cast<ob::Key>(seen.key)) + "(" + std::to_string(seen.key) + ") " +
           KEY_ACTIONS[seen.keyboard_action];
  }
  return line + "mouse " + MOUSE_ACTIONS[seen.mouse_action] + " " + std::to_string(seen.mouse_button) + " " +
         seen.mouse_position.toString();
}

// Another top-level window, to take the keyboard away from the engine's.
class OtherWindow {
 public:
  OtherWindow() : m_p_display(XOpenDisplay(nullptr)) {
    m_window = XCreateSimpleWindow(m_p_display, DefaultRootWindow(m_p_display), 900, 700, 100, 100, 0, 0, 0);
    XMapWindow(m_p_display, m_window);
    XSync(m_p_display, False);
  }
  ~OtherWindow() {
    XDestroyWindow(m_p_display, m_window);
    XCloseDisplay(m_p_display);
  }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  std::string id() const { return std::to_string(m_window); }

 private:
  Display* m_p_display;
  Window m_window;
};

class InputSessionTest : public obtest::WindowTest {
 protected:
  void SetUp() override {
    obtest::WindowTest::SetUp();
    m_p_listener = new obtest::Probe("Listener");
    m_p_listener->registerInterest(ob::KEYBOARD_EVENT);
    m_p_listener->registerInterest(ob::MOUSE_EVENT);
    obtest::focusWindow();
    m_p_listener->events.clear();
  }

  // Sends the input, lets the server deliver it, then runs one step of input.
  void step(const std::string& xdotool_args) {
    if (!xdotool_args.empty()) {
      ASSERT_TRUE(obtest::xdotool(xdotool_args)) << xdotool_args;
    }
    obtest::settle();
    ob::InputManager::getInstance().getInput();
    for (const obtest::Received& seen : m_p_listener->events) {
      // xdotool may wrap keys in modifiers of its own: those arrive as NO_KEY.
      if (seen.type != ob::KEYBOARD_EVENT || seen.key != ob::NO_KEY) {
        m_lines.push_back(describe(m_step, seen));
      }
    }
    m_p_listener->events.clear();
    m_step++;
  }

  obtest::Probe* m_p_listener = nullptr;
  std::vector<std::string> m_lines;
  int m_step = 0;
};

TEST_F(InputSessionTest, ScriptedSession_TheEventsOfTheRules) {
  const std::string window = obtest::windowId();
  step("keydown b");
  step("");
  step("keydown Up");
  step("keyup b");
  step("key a");
  step("mousemove --window " + window + " 105 130 mousedown 3");
  step("mousedown 1");
  step("mousemove --window " + window + " 205 255");
  step("mouseup 3 mouseup 1");
  step("keyup Up");
  step("keydown c");
  {
    // The keyboard goes to another window while C is down, and C comes up there.
    const OtherWindow other;
    step("windowfocus --sync " + other.id());
    step("keyup c");
    step("windowfocus --sync " + window);
  }
  step("keydown d");
  obtest::requestClose();
  step("");
  obtest::xdotool("keyup d");

  const std::vector<std::string> expected = {
      "0 B(37) press", "0 B(37) held",
      "1 B(37) held",
      "2 (6) press", "2 (6) held", "2 B(37) held",
      "3 B(37) release", "3 (6) held",
      "4 A(36) press", "4 A(36) release", "4 (6) held",
      "5 mouse move -1 (10.5,5.2)", "5 mouse click 1 (10.5,5.2)", "5 mouse held 1 (10.5,5.2)", "5 (6) held",
      "6 mouse click 0 (10.5,5.2)", "6 mouse held 0 (10.5,5.2)", "6 mouse held 1 (10.5,5.2)", "6 (6) held",
      "7 mouse move -1 (20.5,10.2)", "7 mouse held 0 (20.5,10.2)", "7 mouse held 1 (20.5,10.2)", "7 (6) held",
      "8 (6) held",
      "9 (6) release",
      "10 C(38) press", "10 C(38) held",
      // Steps 11 to 13: the keyboard is elsewhere; nothing is held.
      "14 D(39) press", "14 D(39) held",
      // Step 15: the window closed; nothing more.
  };
  EXPECT_EQ(m_lines, expected);
  EXPECT_TRUE(ob::GameManager::getInstance().getGameOver());
}

}  // namespace
