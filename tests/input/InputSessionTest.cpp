// One scripted session of real X input, step by step, and the exact events
// it must give: holds over several steps, a press and release within one
// step, two buttons held at once, the keyboard going to another window and
// coming back, and the window closing under a held key.
#include <SFML/Graphics/RenderWindow.hpp>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventText.h"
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
  static const char* const MOUSE_ACTIONS[] = {"click", "held", "move", "wheel"};
  std::string line = std::to_string(step) + " ";
  if (seen.type == ob::KEYBOARD_EVENT) {
    return line + ob::keyToString(static_cast<ob::Key>(seen.key)) + "(" + std::to_string(seen.key) + ") " +
           KEY_ACTIONS[seen.keyboard_action];
  }
  if (seen.type == ob::TEXT_EVENT) {
    return line + "text " + seen.text;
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

// What a test reads of the text, wheel and modifier events a listener gets.
struct Typed {
  std::string text;
  std::vector<float> wheel;
  std::vector<std::string> keys;

  void note(const ob::Event* p_event) {
    if (const auto* p_text = dynamic_cast<const ob::EventText*>(p_event)) {
      text += p_text->getText();
    } else if (const auto* p_mouse = dynamic_cast<const ob::EventMouse*>(p_event)) {
      if (p_mouse->getMouseAction() == ob::MOUSE_WHEEL) {
        wheel.push_back(p_mouse->getWheelDelta());
      }
    } else if (const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event)) {
      const bool a_or_b = p_key->getKey() == ob::KEY_A || p_key->getKey() == ob::KEY_B;
      if (p_key->getKeyboardAction() == ob::KEY_PRESS && a_or_b) {
        keys.push_back(ob::keyToString(static_cast<ob::Key>(p_key->getKey())) + (p_key->isShift() ? " shift" : "") +
                       (p_key->isControl() ? " control" : "") + (p_key->isAlt() ? " alt" : ""));
      }
    }
  }
};

// The session recorded as it is played.
class RecordedInputSessionTest : public InputSessionTest {
 protected:
  std::string config() const override { return obtest::windowConfig("record:" + obtest::tempPath("typed.txt")); }
};

// Typed text with accents, three wheel turns up and two down, and letters
// typed with Shift and with Control: as a player's real keyboard and mouse
// send them, and as the recording of that run plays them again.
TEST_F(RecordedInputSessionTest, TextWheelAndModifiers_AsRealInputSendsThemAndTheirReplay) {
  ASSERT_EQ(m_p_listener->registerInterest(ob::TEXT_EVENT), 0);
  Typed live;
  m_p_listener->on_event = [&live](obtest::Probe&, const ob::Event* p_event) { live.note(p_event); };
  // xdotool types a character missing from the keymap by mapping it onto a
  // spare key for a moment: the window's events are read while it types, as
  // a game's loop would, or the moment has passed.
  std::atomic<bool> typed = false;
  std::thread typist([&typed] {
    obtest::xdotool("type --delay 60 'Zo\xc3\xab J\xc3\xa9r\xc3\xb4me'");
    typed = true;
  });
  while (!typed) {
    ob::InputManager::getInstance().getInput();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  typist.join();
  step("");
  step("click 4 click 4 click 4");
  step("click 5 click 5");
  step("key shift+a");
  step("key ctrl+b");
  step("key a");
  EXPECT_EQ(live.text, "Zo\xc3\xab J\xc3\xa9r\xc3\xb4me" "A" "a");
  EXPECT_EQ(live.wheel, (std::vector<float>{1, 1, 1, -1, -1}));
  EXPECT_EQ(live.keys, (std::vector<std::string>{"A shift", "B control", "A"}));

  obtest::stopEngine();
  ASSERT_EQ(obtest::startEngine("headless:true,real_time:false,replay:" + obtest::tempPath("typed.txt")), 0);
  Typed replayed;
  auto* p_replayed = new obtest::Probe("Replayed");
  for (const std::string& type : {ob::KEYBOARD_EVENT, ob::MOUSE_EVENT, ob::TEXT_EVENT}) {
    p_replayed->registerInterest(type);
  }
  p_replayed->on_event = [&replayed](obtest::Probe&, const ob::Event* p_event) { replayed.note(p_event); };
  ob::GameManager::getInstance().run();
  EXPECT_EQ(replayed.text, live.text);
  EXPECT_EQ(replayed.wheel, live.wheel);
  EXPECT_EQ(replayed.keys, live.keys);
}

}  // namespace
