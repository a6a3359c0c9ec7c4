// What is down, asked of the X server at once: keys pressed and buttons held
// through its test extension (xdotool) are read back as the keys they are.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "input/DeviceQuery.h"
#include "input/InputManager.h"
#include "support/Probe.h"
#include "support/Window.h"
#include "support/XInput.h"

namespace {

// An X key and what the engine calls it: a key it reports held, a modifier
// (in HeldInput's order), or both.
struct XKey {
  const char* name;
  ob::Key key;
  int modifier;
};

constexpr int NONE = -1;

const std::vector<XKey> X_KEYS = {
    {"space", ob::KEY_SPACE, NONE},
    {"Return", ob::KEY_ENTER, NONE},
    {"Escape", ob::KEY_ESCAPE, NONE},
    {"Tab", ob::KEY_TAB, NONE},
    {"Left", ob::KEY_LEFT_ARROW, NONE},
    {"Right", ob::KEY_RIGHT_ARROW, NONE},
    {"Up", ob::KEY_UP_ARROW, NONE},
    {"Down", ob::KEY_DOWN_ARROW, NONE},
    {"Pause", ob::KEY_PAUSE, NONE},
    {"KP_Subtract", ob::KEY_MINUS, NONE},
    {"KP_Add", ob::KEY_PLUS, NONE},
    {"grave", ob::KEY_TILDE, NONE},
    {"period", ob::KEY_PERIOD, NONE},
    {"comma", ob::KEY_COMMA, NONE},
    {"slash", ob::KEY_SLASH, NONE},
    {"equal", ob::KEY_EQUAL, NONE},
    {"backslash", ob::KEY_BACKSLASH, NONE},
    {"KP_Multiply", ob::KEY_MULTIPLY, NONE},
    {"apostrophe", ob::KEY_QUOTE, NONE},
    {"semicolon", ob::KEY_SEMICOLON, NONE},
    {"bracketleft", ob::KEY_LEFT_BRACKET, NONE},
    {"bracketright", ob::KEY_RIGHT_BRACKET, NONE},
    {"BackSpace", ob::KEY_BACKSPACE, NONE},
    {"Home", ob::KEY_HOME, NONE},
    {"End", ob::KEY_END, NONE},
    {"Insert", ob::KEY_INSERT, NONE},
    {"Delete", ob::KEY_DELETE, NONE},
    {"Prior", ob::KEY_PAGE_UP, NONE},
    {"Next", ob::KEY_PAGE_DOWN, NONE},
    {"F1", ob::KEY_F1, NONE},
    {"F2", ob::KEY_F2, NONE},
    {"F3", ob::KEY_F3, NONE},
    {"F4", ob::KEY_F4, NONE},
    {"F5", ob::KEY_F5, NONE},
    {"F6", ob::KEY_F6, NONE},
    {"F7", ob::KEY_F7, NONE},
    {"F8", ob::KEY_F8, NONE},
    {"F9", ob::KEY_F9, NONE},
    {"F10", ob::KEY_F10, NONE},
    {"a", ob::KEY_A, NONE},
    {"b", ob::KEY_B, NONE},
    {"c", ob::KEY_C, NONE},
    {"d", ob::KEY_D, NONE},
    {"e", ob::KEY_E, NONE},
    {"f", ob::KEY_F, NONE},
    {"g", ob::KEY_G, NONE},
    {"h", ob::KEY_H, NONE},
    {"i", ob::KEY_I, NONE},
    {"j", ob::KEY_J, NONE},
    {"k", ob::KEY_K, NONE},
    {"l", ob::KEY_L, NONE},
    {"m", ob::KEY_M, NONE},
    {"n", ob::KEY_N, NONE},
    {"o", ob::KEY_O, NONE},
    {"p", ob::KEY_P, NONE},
    {"q", ob::KEY_Q, NONE},
    {"r", ob::KEY_R, NONE},
    {"s", ob::KEY_S, NONE},
    {"t", ob::KEY_T, NONE},
    {"u", ob::KEY_U, NONE},
    {"v", ob::KEY_V, NONE},
    {"w", ob::KEY_W, NONE},
    {"x", ob::KEY_X, NONE},
    {"y", ob::KEY_Y, NONE},
    {"z", ob::KEY_Z, NONE},
    {"1", ob::KEY_1, NONE},
    {"2", ob::KEY_2, NONE},
    {"3", ob::KEY_3, NONE},
    {"4", ob::KEY_4, NONE},
    {"5", ob::KEY_5, NONE},
    {"6", ob::KEY_6, NONE},
    {"7", ob::KEY_7, NONE},
    {"8", ob::KEY_8, NONE},
    {"9", ob::KEY_9, NONE},
    {"0", ob::KEY_0, NONE},
    {"Shift_L", ob::KEY_LEFT_SHIFT, 0},
    {"Shift_R", ob::KEY_RIGHT_SHIFT, 1},
    {"Control_L", ob::KEY_LEFT_CONTROL, 2},
    {"Control_R", ob::KEY_RIGHT_CONTROL, 3},
    {"Alt_L", ob::NO_KEY, 4},
    {"Alt_R", ob::NO_KEY, 5},
    {"Super_L", ob::NO_KEY, 6},
    {"Super_R", ob::NO_KEY, 7},
};

// The key codes of the keys whose index has this bit set (all of them for a
// negative bit): over the rounds, any two keys are once apart, so a key read
// as another is caught. Pressed by code: by name, xdotool holds modifiers too
// for some (Alt for the keypad's plus, the left Control for the right).
std::string keysWithBit(int bit) {
  std::string list;
  for (std::size_t i = 0; i < X_KEYS.size(); i++) {
    if (bit < 0 || ((i >> bit) & 1u) != 0) {
      // xdotool reads a single digit as a key's name.
      const int code = obtest::keycodeOf(X_KEYS[i].name);
      list += " " + (code > 9 ? std::to_string(code) : X_KEYS[i].name);
    }
  }
  return list;
}

class DeviceQueryTest : public obtest::WindowTest {
 protected:
  void TearDown() override {
    // Nothing stays down for the next test, whatever failed.
    obtest::xdotool("keyup --delay 0" + keysWithBit(-1) + " mouseup 1 mouseup 2 mouseup 3");
    obtest::WindowTest::TearDown();
  }
};

TEST_F(DeviceQueryTest, EveryHeldKeyAndModifier_ReadAsTheKeyItIs) {
  ASSERT_LT(X_KEYS.size(), 128u);
  ob::DeviceQuery query;
  const auto window = std::stoul(obtest::windowId());
  for (int bit = 0; bit < 7; bit++) {
    ASSERT_TRUE(obtest::xdotool("keydown --delay 0" + keysWithBit(bit)));
    // The server's keyboard, not a window's events: a round trip is enough.
    obtest::settle(0);
    ASSERT_TRUE(query.read(window));
    for (std::size_t i = 0; i < X_KEYS.size(); i++) {
      const XKey& x_key = X_KEYS[i];
      const bool down = ((i >> bit) & 1u) != 0;
      if (x_key.key != ob::NO_KEY) {
        EXPECT_EQ(query.isKeyDown(x_key.key), std::optional<bool>(down)) << x_key.name << " in round " << bit;
      }
      if (x_key.modifier != NONE) {
        EXPECT_EQ(query.isModifierKeyDown(x_key.modifier), std::optional<bool>(down))
            << x_key.name << " in round " << bit;
      }
    }
    ASSERT_TRUE(obtest::xdotool("keyup --delay 0" + keysWithBit(bit)));
    obtest::settle(0);
  }
  ASSERT_TRUE(query.read(window));
  EXPECT_EQ(query.isKeyDown(ob::KEY_A), std::optional<bool>(false));
}

TEST_F(DeviceQueryTest, ButtonsAndPointer_ReadInTheWindow) {
  ob::DeviceQuery query;
  EXPECT_FALSE(query.isKeyDown(ob::KEY_A).has_value()) << "nothing is known before a read";
  ASSERT_TRUE(obtest::xdotool("mousemove --sync --window " + obtest::windowId() + " 123 45 mousedown 1 mousedown 3"));
  obtest::settle();
  ASSERT_TRUE(query.read(std::stoul(obtest::windowId())));
  EXPECT_EQ(query.isButtonDown(ob::BUTTON_LEFT), std::optional<bool>(true));
  EXPECT_EQ(query.isButtonDown(ob::BUTTON_RIGHT), std::optional<bool>(true));
  EXPECT_EQ(query.isButtonDown(ob::BUTTON_MIDDLE), std::optional<bool>(false));
  ASSERT_TRUE(query.pointer().has_value());
  EXPECT_EQ(query.pointer()->x, 123);
  EXPECT_EQ(query.pointer()->y, 45);
}

// A key and a button already down when the window opens send it no press:
// the first step reports them held all the same.
TEST(HeldAtStartUpTest, KeyAndButtonDownBeforeTheWindow_HeldFromTheFirstStep) {
  ASSERT_TRUE(obtest::xdotool("keydown b keydown Shift_L mousedown 2"));
  obtest::settle();
  ASSERT_EQ(obtest::startEngine(obtest::windowConfig()), 0);
  auto* p_listener = new obtest::Probe("Listener");
  p_listener->registerInterest("ob-keyboard");
  p_listener->registerInterest("ob-mouse");
  ob::InputManager::getInstance().getInput();
  obtest::xdotool("keyup b keyup Shift_L mouseup 2");
  std::set<std::pair<std::string, int>> held;
  for (const obtest::Received& seen : p_listener->events) {
    if (seen.type == "ob-keyboard" && seen.keyboard_action == ob::KEY_HELD) {
      held.emplace(seen.type, seen.key);
    } else if (seen.type == "ob-mouse" && seen.mouse_action == ob::MOUSE_HELD) {
      held.emplace(seen.type, seen.mouse_button);
    }
  }
  const std::set<std::pair<std::string, int>> expected = {
      {"ob-keyboard", ob::KEY_B}, {"ob-keyboard", ob::KEY_LEFT_SHIFT}, {"ob-mouse", ob::BUTTON_MIDDLE}};
  EXPECT_EQ(held, expected);
  obtest::stopEngine();
}

}  // namespace
