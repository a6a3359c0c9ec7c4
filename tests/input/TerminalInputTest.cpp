// What a terminal sends, turned into key, text and mouse events: a tap is
// released at the next step, a held key once the terminal stops repeating
// it, and where the terminal speaks the kitty keyboard protocol, keys are
// released when it says so.
#include <algorithm>
#include <cstdint>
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

// Each case's bytes through a decoder of its own.
void expectEvents(const std::vector<Case>& cases, bool protocol = false) {
  for (const Case& c : cases) {
    TerminalInput input;
    input.setKeyboardProtocol(protocol);
    const std::vector<TerminalEvent> events = input.feed(c.bytes, 0);
    EXPECT_EQ(events, c.events) << c.name << ": " << describe(events);
  }
}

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
      {"escape twice", "\x1b\x1b", {down(ob::KEY_ESCAPE)}},
      {"alt letter", "\x1bx", {down(ob::KEY_X, false, false, true)}},
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D",
       {down(ob::KEY_UP_ARROW), down(ob::KEY_DOWN_ARROW), down(ob::KEY_RIGHT_ARROW), down(ob::KEY_LEFT_ARROW)}},
      {"application arrow", "\x1bOA", {down(ob::KEY_UP_ARROW)}},
      {"ctrl shift arrow", "\x1b[1;6C", {down(ob::KEY_RIGHT_ARROW, true, true)}},
      {"F1 and F4 (SS3)", "\x1bOP\x1bOS", {down(ob::KEY_F1), down(ob::KEY_F4)}},
      {"F5 and F12", "\x1b[15~\x1b[24~", {down(ob::KEY_F5), down(ob::KEY_F12)}},
      {"shift tab", "\x1b[Z", {down(ob::KEY_TAB, true)}},
      {"editing keys", "\x1b[2~\x1b[H\x1b[3~\x1b[5~\x1b[6~\x1b[F",
       {down(ob::KEY_INSERT), down(ob::KEY_HOME), down(ob::KEY_DELETE), down(ob::KEY_PAGE_UP),
        down(ob::KEY_PAGE_DOWN), down(ob::KEY_END)}},
      {"backquote, as a window gives it", "`", {down(ob::KEY_TILDE), text(U'`')}},
      {"tilde", "~", {down(ob::KEY_TILDE, true), text(U'~')}},
      {"home and end, as other terminals send them", "\x1b[1~\x1b[4~", {down(ob::KEY_HOME), down(ob::KEY_END)}},
      {"replies to the terminal's queries", "\x1b[?1u\x1b[?62;22cz", {down(ob::KEY_Z), text(U'z')}},
      {"ctrl letter as xterm's modifyOtherKeys sends it", "\x1b[97;5u", {down(ob::KEY_A, false, true)}},
      {"accented text", "\xc3\xa9", {text(U'\u00e9')}},
      {"click", "\x1b[<0;10;5M", {mouse(TerminalEvent::BUTTON_DOWN, 9, 4, ob::BUTTON_LEFT)}},
      {"right release", "\x1b[<2;1;1m", {mouse(TerminalEvent::BUTTON_UP, 0, 0, ob::BUTTON_RIGHT)}},
      {"move", "\x1b[<35;80;24M", {mouse(TerminalEvent::MOVE, 79, 23)}},
      {"wheel both ways", "\x1b[<64;3;4M\x1b[<65;3;4M",
       {mouse(TerminalEvent::WHEEL, 2, 3, ob::NO_BUTTON, 1), mouse(TerminalEvent::WHEEL, 2, 3, ob::NO_BUTTON, -1)}},
      {"sideways wheel", "\x1b[<66;3;4M", {}},
      {"mouse then key", "\x1b[<35;2;2Mz", {mouse(TerminalEvent::MOVE, 1, 1), down(ob::KEY_Z), text(U'z')}},
  };
  expectEvents(cases);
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
  expectEvents(cases);
}

// An Escape with nothing after it may be a sequence cut in two: it waits a
// moment for the rest, then is the key.
TEST(TerminalInputTest, EscapeAlone_WaitsForTheRestThenIsTheKey) {
  TerminalInput input;
  EXPECT_TRUE(input.feed("\x1b", 0).empty());
  EXPECT_EQ(input.feed("[A", 10), std::vector<TerminalEvent>{down(ob::KEY_UP_ARROW)});
  TerminalInput alone;
  EXPECT_TRUE(alone.feed("\x1b", 0).empty());
  EXPECT_TRUE(alone.feed("", TerminalInput::ESCAPE_WAIT_MS - 1).empty());
  EXPECT_EQ(alone.feed("", TerminalInput::ESCAPE_WAIT_MS), std::vector<TerminalEvent>{down(ob::KEY_ESCAPE)});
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

TerminalEvent hold(ob::Key key) {
  TerminalEvent event = down(key);
  event.kind = TerminalEvent::KEY_HOLD;
  return event;
}

// The game's steps, 33 ms apart from `from` to `to`: each step feeds what
// arrived since the last one. Every event, in order.
struct Arrival {
  std::int64_t ms;
  std::string bytes;
};
std::vector<TerminalEvent> play(TerminalInput& input, const std::vector<Arrival>& arrivals, std::int64_t to) {
  std::vector<TerminalEvent> events;
  std::size_t next = 0;
  for (std::int64_t now = 0; now <= to; now += 33) {
    std::string bytes;
    for (; next < arrivals.size() && arrivals[next].ms <= now; next++) {
      bytes += arrivals[next].bytes;
    }
    for (const TerminalEvent& e : input.feed(bytes, now)) {
      events.push_back(e);
    }
  }
  return events;
}

// A key the terminal repeats from `first` every `every` ms until `last`.
std::vector<Arrival> heldDown(const std::string& bytes, std::int64_t first, std::int64_t every, std::int64_t last) {
  std::vector<Arrival> arrivals = {{0, bytes}};
  for (std::int64_t t = first; t <= last; t += every) {
    arrivals.push_back({t, bytes});
  }
  return arrivals;
}

TEST(TerminalInputTest, Tap_ReleasedAtTheNextStep) {
  TerminalInput input;
  EXPECT_EQ(input.feed("a", 1000), (std::vector<TerminalEvent>{down(ob::KEY_A), text(U'a')}));
  EXPECT_EQ(input.releasesDue(1033), std::vector<TerminalEvent>{up(ob::KEY_A)});
  EXPECT_TRUE(input.releasesDue(5000).empty());
}

// Held down, whatever the terminal's pause before repeating: one press, the
// release a tap gets, then held without a second press while it repeats,
// and released once the repeats stop.
TEST(TerminalInputTest, HeldKey_OnePressThenHeldWhileItRepeats) {
  for (const std::int64_t pause : {250, 500, 660}) {
    TerminalInput input;
    const std::vector<TerminalEvent> events = play(input, heldDown("\x1b[A", pause, 30, 1400), 2000);
    EXPECT_EQ(events, (std::vector<TerminalEvent>{down(ob::KEY_UP_ARROW), up(ob::KEY_UP_ARROW),
                                                  hold(ob::KEY_UP_ARROW), up(ob::KEY_UP_ARROW)}))
        << "pause " << pause << ": " << describe(events);
  }
}

// Q held 0.8 s: one press, one text; the repeats never press it again.
TEST(TerminalInputTest, LetterHeld_OnePressAndOneText) {
  TerminalInput input;
  const std::vector<TerminalEvent> events = play(input, heldDown("q", 500, 33, 800), 1500);
  EXPECT_EQ(std::count(events.begin(), events.end(), down(ob::KEY_Q)), 1) << describe(events);
  EXPECT_EQ(std::count(events.begin(), events.end(), text(U'q')), 1) << describe(events);
  EXPECT_EQ(events.back(), up(ob::KEY_Q));
}

TEST(TerminalInputTest, TappedTwice_TwoPressesAndTwoTexts) {
  TerminalInput input;
  input.feed("b", 0);
  EXPECT_EQ(input.feed("b", 60), (std::vector<TerminalEvent>{up(ob::KEY_B), down(ob::KEY_B), text(U'b')}));
  EXPECT_EQ(input.releaseAll(), std::vector<TerminalEvent>{up(ob::KEY_B)});
}

// Typed at 60 to 150 ms a key, doubled letters included, every letter
// arrives, in order: a press and a text each.
TEST(TerminalInputTest, WordTypedQuickly_ArrivesWhole) {
  for (const std::int64_t gap : {60, 75, 90, 120, 150}) {
    TerminalInput input;
    std::vector<Arrival> arrivals;
    const std::string word = "bookkeeper";
    for (std::size_t i = 0; i < word.size(); i++) {
      arrivals.push_back({static_cast<std::int64_t>(i) * gap, std::string(1, word[i])});
    }
    std::u32string typed;
    int presses = 0;
    for (const TerminalEvent& e : play(input, arrivals, 2000)) {
      typed += e.kind == TerminalEvent::TEXT ? std::u32string(1, e.text) : U"";
      presses += e.kind == TerminalEvent::KEY_DOWN ? 1 : 0;
    }
    EXPECT_EQ(typed, U"bookkeeper") << "every " << gap << " ms";
    EXPECT_EQ(presses, 10) << "every " << gap << " ms";
  }
}

// The same key again after a pause as long as a terminal's, but alone: not
// a repeat after all, so a second press, a little late.
TEST(TerminalInputTest, SlowSecondTap_PressedOnceItIsPlainlyNoRepeat) {
  TerminalInput input;
  const std::vector<TerminalEvent> events = play(input, {{0, "b"}, {400, "b"}}, 1000);
  EXPECT_EQ(events, (std::vector<TerminalEvent>{down(ob::KEY_B), text(U'b'), up(ob::KEY_B), down(ob::KEY_B),
                                                text(U'b'), up(ob::KEY_B)}))
      << describe(events);
}

// The kitty keyboard protocol: presses, repeats and releases as the
// terminal tells them, every key as a sequence.
TEST(TerminalInputTest, KeyboardProtocol_PressesRepeatsAndReleasesAsTold) {
  const std::vector<Case> cases = {
      {"letter", "\x1b[97u", {down(ob::KEY_A), text(U'a')}},
      {"repeat", "\x1b[97;1:2u", {}},
      {"release", "\x1b[97;1:3u", {up(ob::KEY_A)}},
      {"shifted, with its text", "\x1b[97:65;2;65u", {down(ob::KEY_A, true), text(U'A')}},
      {"shifted digit", "\x1b[49:33;2u", {down(ob::KEY_1, true), text(U'!')}},
      {"ctrl letter: no text", "\x1b[99;5u", {down(ob::KEY_C, false, true)}},
      {"enter, its release", "\x1b[13u\x1b[13;1:3u", {down(ob::KEY_ENTER), up(ob::KEY_ENTER)}},
      {"tab and backspace", "\x1b[9u\x1b[127u", {down(ob::KEY_TAB), down(ob::KEY_BACKSPACE)}},
      {"escape", "\x1b[27u", {down(ob::KEY_ESCAPE)}},
      {"arrow released", "\x1b[1;1:3A", {up(ob::KEY_UP_ARROW)}},
      {"ctrl arrow", "\x1b[1;5C", {down(ob::KEY_RIGHT_ARROW, false, true)}},
      {"page down released", "\x1b[6;1:3~", {up(ob::KEY_PAGE_DOWN)}},
      {"left shift", "\x1b[57441;2u", {down(ob::KEY_LEFT_SHIFT, true)}},
      {"the protocol's own reply", "\x1b[?31u", {}},
      {"text that is no character", "\x1b[35:6515141;2u\x1b[97;1;1u", {down(ob::KEY_3, true), down(ob::KEY_A)}},
  };
  expectEvents(cases, true);
}

// With releases told, a key held a second is one press and one release,
// whatever comes between.
TEST(TerminalInputTest, KeyboardProtocol_KeyHeldIsOnePressAndOneRelease) {
  TerminalInput input;
  input.setKeyboardProtocol(true);
  std::vector<Arrival> arrivals = {{0, "\x1b[32u"}};
  for (std::int64_t t = 500; t < 1000; t += 33) {
    arrivals.push_back({t, "\x1b[32;1:2u"});
  }
  arrivals.push_back({1000, "\x1b[32;1:3u"});
  EXPECT_EQ(play(input, arrivals, 1500), (std::vector<TerminalEvent>{down(ob::KEY_SPACE), text(U' '), up(ob::KEY_SPACE)}));
}

}  // namespace
