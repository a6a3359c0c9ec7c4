// What a terminal sends, turned into key, text and mouse events; keys held
// down are released when the terminal stops repeating them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/TerminalInput.h"

namespace {

using ob::TerminalEvent;
using ob::TerminalInput;

TerminalEvent down(ob::Key key, bool shift = false, bool control = false, bool alt = false) {
  TerminalEvent event;
  event.kind = TerminalEvent::KEY_DOWN;
  event.key = key;
  event.shift = shift;
  event.control = control;
  event.alt = alt;
  return event;
}

TerminalEvent text(char32_t code) {
  TerminalEvent event;
  event.kind = TerminalEvent::TEXT;
  event.text = code;
  return event;
}

TerminalEvent mouse(TerminalEvent::Kind kind, int column, int row, ob::MouseButton button = ob::NO_BUTTON,
                    int wheel = 0) {
  TerminalEvent event;
  event.kind = kind;
  event.column = column;
  event.row = row;
  event.button = button;
  event.wheel = wheel;
  return event;
}

std::string describe(const std::vector<TerminalEvent>& events) {
  std::string text;
  for (const TerminalEvent& e : events) {
    text += "{kind " + std::to_string(e.kind) + " key " + std::to_string(e.key) + " text " +
            std::to_string(static_cast<int>(e.text)) + " button " + std::to_string(e.button) + " at " +
            std::to_string(e.column) + "," + std::to_string(e.row) + " wheel " + std::to_string(e.wheel) +
            (e.shift ? " shift" : "") + (e.control ? " ctrl" : "") + (e.alt ? " alt" : "") + "} ";
  }
  return text;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<TerminalEvent> events;
};

TEST(TerminalInputTest, Bytes_BecomeTheEventsAWindowWouldGive) {
  const std::vector<Case> cases = {
      {"letter", "q", {down(ob::KEY_Q), text(U'q')}},
      {"capital", "Q", {down(ob::KEY_Q, true), text(U'Q')}},
      {"digit", "7", {down(ob::KEY_7), text(U'7')}},
      {"shifted digit", "!", {down(ob::KEY_1, true), text(U'!')}},
      {"space", " ", {down(ob::KEY_SPACE), text(U' ')}},
      {"enter", "\r", {down(ob::KEY_ENTER)}},
      {"backspace", "\x7f", {down(ob::KEY_BACKSPACE)}},
      {"tab", "\t", {down(ob::KEY_TAB)}},
      {"ctrl letter", "\x01", {down(ob::KEY_A, false, true)}},
      {"escape alone", "\x1b", {down(ob::KEY_ESCAPE)}},
      {"alt letter", "\x1bx", {down(ob::KEY_X, false, false, true)}},
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D",
       {down(ob::KEY_UP_ARROW), down(ob::KEY_DOWN_ARROW), down(ob::KEY_RIGHT_ARROW), down(ob::KEY_LEFT_ARROW)}},
      {"application arrow", "\x1bOA", {down(ob::KEY_UP_ARROW)}},
      {"ctrl shift arrow", "\x1b[1;6C", {down(ob::KEY_RIGHT_ARROW, true, true)}},
      {"F1 and F4 (SS3)", "\x1bOP\x1bOS", {down(ob::KEY_F1), down(ob::KEY_F4)}},
      {"F5 and F12", "\x1b[15~\x1b[24~", {down(ob::KEY_F5), down(ob::KEY_F12)}},
      {"shift tab", "\x1b[Z", {down(ob::KEY_TAB, true)}},
      {"keys the engine has none for", "\x1b[2~\x1b[H", {}},
      {"accented text", "\xc3\xa9", {text(U'\u00e9')}},
      {"click", "\x1b[<0;10;5M", {mouse(TerminalEvent::BUTTON_DOWN, 9, 4, ob::BUTTON_LEFT)}},
      {"right release", "\x1b[<2;1;1m", {mouse(TerminalEvent::BUTTON_UP, 0, 0, ob::BUTTON_RIGHT)}},
      {"move", "\x1b[<35;80;24M", {mouse(TerminalEvent::MOVE, 79, 23)}},
      {"wheel both ways", "\x1b[<64;3;4M\x1b[<65;3;4M",
       {mouse(TerminalEvent::WHEEL, 2, 3, ob::NO_BUTTON, 1), mouse(TerminalEvent::WHEEL, 2, 3, ob::NO_BUTTON, -1)}},
      {"sideways wheel", "\x1b[<66;3;4M", {}},
      {"mouse then key", "\x1b[<35;2;2Mz", {mouse(TerminalEvent::MOVE, 1, 1), down(ob::KEY_Z), text(U'z')}},
  };
  for (const Case& c : cases) {
    TerminalInput input;
    const std::vector<TerminalEvent> events = input.feed(c.bytes, 0);
    EXPECT_EQ(events, c.events) << c.name << ": " << describe(events);
  }
}

// Sequences can arrive in pieces: the start waits for the rest.
TEST(TerminalInputTest, SequenceCutShort_WaitsForTheRest) {
  TerminalInput input;
  EXPECT_TRUE(input.feed("\x1b[<0;1", 0).empty());
  EXPECT_TRUE(input.feed("2;3", 0).empty());
  EXPECT_EQ(input.feed("M", 0), std::vector<TerminalEvent>{mouse(TerminalEvent::BUTTON_DOWN, 11, 2, ob::BUTTON_LEFT)});
  EXPECT_TRUE(input.feed("\xe2\x82", 0).empty());
  EXPECT_EQ(input.feed("\xac", 0), std::vector<TerminalEvent>{text(U'\u20ac')});
}

// Only well-formed UTF-8 is text: each bad sequence is dropped, and what
// follows it is still read.
TEST(TerminalInputTest, MalformedUtf8_DroppedNeverPassedOnAsText) {
  const std::vector<Case> cases = {
      {"surrogate", "\xed\xad\xa8z", {down(ob::KEY_Z), text(U'z')}},
      {"past U+10FFFF", "\xf4\xb4\xb4\xb4z", {down(ob::KEY_Z), text(U'z')}},
      {"overlong A", "\xe0\x81\x81z", {down(ob::KEY_Z), text(U'z')}},
      {"stray continuation", "\x80\xbf\xc3\xabz", {text(U'\u00eb'), down(ob::KEY_Z), text(U'z')}},
      {"lead without its rest", "\xc3z", {down(ob::KEY_Z), text(U'z')}},
  };
  for (const Case& c : cases) {
    TerminalInput input;
    const std::vector<TerminalEvent> events = input.feed(c.bytes, 0);
    EXPECT_EQ(events, c.events) << c.name << ": " << describe(events);
  }
}

TEST(TerminalInputTest, Garbage_IsDroppedAndWhatFollowsStillRead) {
  TerminalInput input;
  input.feed("\x1b[" + std::string(100, '1'), 0);
  EXPECT_EQ(input.feed("a", 0), (std::vector<TerminalEvent>{down(ob::KEY_A), text(U'a')}));
}

TerminalEvent up(ob::Key key) {
  TerminalEvent event = down(key);
  event.kind = TerminalEvent::KEY_UP;
  return event;
}

// A tap is released once the terminal's pause before repeating has passed.
TEST(TerminalInputTest, Tap_ReleasedAfterTheFirstRepeatPause) {
  TerminalInput input;
  input.feed("a", 1000);
  EXPECT_TRUE(input.releasesDue(1000 + TerminalInput::FIRST_REPEAT_MS - 1).empty());
  EXPECT_EQ(input.releasesDue(1000 + TerminalInput::FIRST_REPEAT_MS), std::vector<TerminalEvent>{up(ob::KEY_A)});
  EXPECT_TRUE(input.releasesDue(5000).empty());
}

// Held down, a key repeats quickly: one press, no text for the repeats, and
// the release once the repeats stop.
TEST(TerminalInputTest, HeldKey_OnePressThenReleasedWhenRepeatsStop) {
  TerminalInput input;
  std::vector<TerminalEvent> events = input.feed("\x1b[A", 0);
  // The terminal's own pause, then repeats 30 ms apart.
  for (std::int64_t t = 500; t <= 1400; t += 30) {
    for (const TerminalEvent& e : input.feed("\x1b[A", t)) {
      events.push_back(e);
    }
  }
  // The first repeat comes as slowly as a second press would: let go and
  // pressed again, then quiet while it repeats.
  EXPECT_EQ(events, (std::vector<TerminalEvent>{down(ob::KEY_UP_ARROW), up(ob::KEY_UP_ARROW), down(ob::KEY_UP_ARROW)}));
  EXPECT_TRUE(input.releasesDue(1400 + TerminalInput::REPEAT_GAP_MS - 1).empty());
  EXPECT_EQ(input.releasesDue(1400 + TerminalInput::REPEAT_GAP_MS),
            std::vector<TerminalEvent>{up(ob::KEY_UP_ARROW)});
}

TEST(TerminalInputTest, TappedTwice_TwoPressesAndTwoTexts) {
  TerminalInput input;
  input.feed("b", 0);
  const std::vector<TerminalEvent> second = input.feed("b", 200);
  EXPECT_EQ(second, (std::vector<TerminalEvent>{up(ob::KEY_B), down(ob::KEY_B), text(U'b')}));
  EXPECT_EQ(input.releaseAll(), std::vector<TerminalEvent>{up(ob::KEY_B)});
}

}  // namespace
