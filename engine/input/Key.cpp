#include "input/Key.h"

#include <iterator>

namespace ob {

namespace {

// Every key of the engine: its one-character name, and whether it is
// reported held each step. Held keys come first, in the order they are
// reported; F11, F12 and the backquote are reported by their press and
// release only.
constexpr KeyInfo KEY_TABLE[] = {
    {KEY_UP_ARROW, "", true},
    {KEY_DOWN_ARROW, "", true},
    {KEY_LEFT_ARROW, "", true},
    {KEY_RIGHT_ARROW, "", true},
    {KEY_SPACE, " ", true},
    {KEY_ENTER, "", true},
    {KEY_TAB, "", true},
    {KEY_ESCAPE, "", true},
    {KEY_PAUSE, "", true},
    {KEY_MINUS, "-", true},
    {KEY_PLUS, "+", true},
    {KEY_TILDE, "~", true},
    {KEY_PERIOD, ".", true},
    {KEY_COMMA, ",", true},
    {KEY_SLASH, "/", true},
    {KEY_EQUAL, "=", true},
    {KEY_BACKSLASH, "\\", true},
    {KEY_MULTIPLY, "*", true},
    {KEY_QUOTE, "'", true},
    {KEY_LEFT_BRACKET, "[", true},
    {KEY_RIGHT_BRACKET, "]", true},
    {KEY_SEMICOLON, ";", true},
    {KEY_LEFT_CONTROL, "", true},
    {KEY_RIGHT_CONTROL, "", true},
    {KEY_LEFT_SHIFT, "", true},
    {KEY_RIGHT_SHIFT, "", true},
    {KEY_F1, "", true},
    {KEY_F2, "", true},
    {KEY_F3, "", true},
    {KEY_F4, "", true},
    {KEY_F5, "", true},
    {KEY_F6, "", true},
    {KEY_F7, "", true},
    {KEY_F8, "", true},
    {KEY_F9, "", true},
    {KEY_F10, "", true},
    {KEY_A, "A", true},
    {KEY_B, "B", true},
    {KEY_C, "C", true},
    {KEY_D, "D", true},
    {KEY_E, "E", true},
    {KEY_F, "F", true},
    {KEY_G, "G", true},
    {KEY_H, "H", true},
    {KEY_I, "I", true},
    {KEY_J, "J", true},
    {KEY_K, "K", true},
    {KEY_L, "L", true},
    {KEY_M, "M", true},
    {KEY_N, "N", true},
    {KEY_O, "O", true},
    {KEY_P, "P", true},
    {KEY_Q, "Q", true},
    {KEY_R, "R", true},
    {KEY_S, "S", true},
    {KEY_T, "T", true},
    {KEY_U, "U", true},
    {KEY_V, "V", true},
    {KEY_W, "W", true},
    {KEY_X, "X", true},
    {KEY_Y, "Y", true},
    {KEY_Z, "Z", true},
    {KEY_1, "1", true},
    {KEY_2, "2", true},
    {KEY_3, "3", true},
    {KEY_4, "4", true},
    {KEY_5, "5", true},
    {KEY_6, "6", true},
    {KEY_7, "7", true},
    {KEY_8, "8", true},
    {KEY_9, "9", true},
    {KEY_0, "0", true},
    {KEY_BACKSPACE, "", true},
    {KEY_HOME, "", true},
    {KEY_END, "", true},
    {KEY_INSERT, "", true},
    {KEY_DELETE, "", true},
    {KEY_PAGE_UP, "", true},
    {KEY_PAGE_DOWN, "", true},
    {KEY_F11, "", false},
    {KEY_F12, "", false},
    {KEY_BACKQUOTE, "`", false},
};

// Each key once, from KEY_SPACE to KEY_PAGE_DOWN (the last) past the gap
// before KEY_LEFT_BRACKET: a new key in the enumeration needs its row here.
static_assert(
    [] {
      int seen[KEY_PAGE_DOWN + 1] = {};
      for (const KeyInfo& info : KEY_TABLE) {
        seen[info.key]++;
      }
      for (int key = KEY_SPACE; key <= KEY_PAGE_DOWN; key++) {
        const bool declared = key <= KEY_BACKSPACE || key >= KEY_LEFT_BRACKET;
        if (seen[key] != (declared ? 1 : 0)) {
          return false;
        }
      }
      return true;
    }(),
    "every key is in the key table exactly once");

// A held key's place in the table is its place among the held keys: none
// may follow a key that is not held.
constexpr std::size_t HELD_COUNT = [] {
  std::size_t count = 0;
  while (count < std::size(KEY_TABLE) && KEY_TABLE[count].held) {
    count++;
  }
  return count;
}();
static_assert(
    [] {
      for (std::size_t i = HELD_COUNT; i < std::size(KEY_TABLE); i++) {
        if (KEY_TABLE[i].held) {
          return false;
        }
      }
      return true;
    }(),
    "held keys come first in the key table");

}  // namespace

std::span<const KeyInfo> keyTable() { return KEY_TABLE; }

std::size_t heldKeyCount() { return HELD_COUNT; }

int heldKeyIndex(Key key) {
  for (std::size_t i = 0; i < HELD_COUNT; i++) {
    if (KEY_TABLE[i].key == key) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string keyToString(Key key) {
  for (const KeyInfo& info : KEY_TABLE) {
    if (info.key == key) {
      return info.name;
    }
  }
  return "";
}

bool isKey(int code) {
  for (const KeyInfo& info : KEY_TABLE) {
    if (info.key == code) {
      return true;
    }
  }
  return false;
}

}  // namespace ob
