#include "input/TerminalInput.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/Utf8.h"

namespace ob {

namespace {

constexpr char ESC = '\x1b';
// A sequence longer than this without its end is noise: dropped.
constexpr std::size_t LONGEST_SEQUENCE = 64;

// The punctuation a US keyboard types, and the key (with Shift or not)
// that types it.
struct CharKey {
  char ch;
  Key key;
  bool shift;
};
constexpr CharKey PUNCTUATION[] = {
    {' ', KEY_SPACE, false},      {'-', KEY_MINUS, false},        {'+', KEY_PLUS, false},
    {'*', KEY_MULTIPLY, false},   {'=', KEY_EQUAL, false},        {'.', KEY_PERIOD, false},
    {',', KEY_COMMA, false},      {'/', KEY_SLASH, false},        {'\\', KEY_BACKSLASH, false},
    {'\'', KEY_QUOTE, false},     {';', KEY_SEMICOLON, false},    {'[', KEY_LEFT_BRACKET, false},
    {']', KEY_RIGHT_BRACKET, false}, {'`', KEY_BACKQUOTE, false}, {'~', KEY_TILDE, false},
    {'!', KEY_1, true},           {'@', KEY_2, true},             {'#', KEY_3, true},
    {'$', KEY_4, true},           {'%', KEY_5, true},             {'^', KEY_6, true},
    {'&', KEY_7, true},           {'(', KEY_9, true},             {')', KEY_0, true},
    {'_', KEY_MINUS, true},       {'"', KEY_QUOTE, true},         {':', KEY_SEMICOLON, true},
    {'<', KEY_COMMA, true},       {'>', KEY_PERIOD, true},        {'?', KEY_SLASH, true},
    {'{', KEY_LEFT_BRACKET, true}, {'}', KEY_RIGHT_BRACKET, true}, {'|', KEY_BACKSLASH, true},
};

// The key a printable ASCII character is typed with.
TerminalEvent charKey(char ch) {
  TerminalEvent press;
  press.text = static_cast<unsigned char>(ch);
  if (ch >= 'a' && ch <= 'z') {
    press.key = static_cast<Key>(KEY_A + (ch - 'a'));
  } else if (ch >= 'A' && ch <= 'Z') {
    press.key = static_cast<Key>(KEY_A + (ch - 'A'));
    press.shift = true;
  } else if (ch == '0') {
    press.key = KEY_0;
  } else if (ch >= '1' && ch <= '9') {
    press.key = static_cast<Key>(KEY_1 + (ch - '1'));
  } else {
    for (const CharKey& entry : PUNCTUATION) {
      if (entry.ch == ch) {
        press.key = entry.key;
        press.shift = entry.shift;
      }
    }
  }
  return press;
}

// A key with no text of its own.
TerminalEvent plainKey(Key key) {
  TerminalEvent press;
  press.key = key;
  return press;
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
void applyModifiers(TerminalEvent& press, int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  press.shift = press.shift || (bits & 1) != 0;
  press.alt = press.alt || (bits & 2) != 0;
  press.control = press.control || (bits & 4) != 0;
}

// The numbers of a control sequence's parameters ("1;5" gives 1 and 5);
// a missing one is 0.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    int number = 0;
    std::from_chars(text.data() + start, text.data() + end, number);
    numbers.push_back(number);
    start = end + 1;
  }
  return numbers;
}

// F1 to F12 by the number of their "CSI n ~" sequence.
std::optional<Key> functionKey(int number) {
  constexpr std::pair<int, Key> NUMBERED[] = {
      {11, KEY_F1}, {12, KEY_F2}, {13, KEY_F3},  {14, KEY_F4},  {15, KEY_F5},  {17, KEY_F6},
      {18, KEY_F7}, {19, KEY_F8}, {20, KEY_F9}, {21, KEY_F10}, {23, KEY_F11}, {24, KEY_F12},
  };
  for (const auto& [code, key] : NUMBERED) {
    if (code == number) {
      return key;
    }
  }
  return std::nullopt;
}

// The key a sequence's final byte names (arrows, and F1 to F4 as SS3 or
// xterm sends them).
std::optional<Key> finalKey(char final) {
  switch (final) {
    case 'A':
      return KEY_UP_ARROW;
    case 'B':
      return KEY_DOWN_ARROW;
    case 'C':
      return KEY_RIGHT_ARROW;
    case 'D':
      return KEY_LEFT_ARROW;
    case 'P':
      return KEY_F1;
    case 'Q':
      return KEY_F2;
    case 'R':
      return KEY_F3;
    case 'S':
      return KEY_F4;
    case 'M':
      return KEY_ENTER;
    default:
      return std::nullopt;
  }
}

// The key one byte gives, if it gives one: printable characters, Enter,
// Tab, Backspace, and Ctrl with a letter or space.
std::optional<TerminalEvent> pressFor(unsigned char byte) {
  if (byte >= 0x20 && byte < 0x7f) {
    return charKey(static_cast<char>(byte));
  }
  if (byte == '\r' || byte == '\n') {
    return plainKey(KEY_ENTER);
  }
  if (byte == '\t') {
    return plainKey(KEY_TAB);
  }
  if (byte == 0x7f || byte == 0x08) {
    return plainKey(KEY_BACKSPACE);
  }
  if (byte == 0x00 || (byte >= 0x01 && byte <= 0x1a)) {
    TerminalEvent press = plainKey(byte == 0x00 ? KEY_SPACE : static_cast<Key>(KEY_A + (byte - 0x01)));
    press.control = true;
    return press;
  }
  return std::nullopt;
}

}  // namespace

std::vector<TerminalEvent> TerminalInput::feed(std::string_view bytes, std::int64_t now_ms) {
  m_pending.append(bytes);
  std::vector<TerminalEvent> events = releasesDue(now_ms);
  std::size_t done = 0;
  while (done < m_pending.size()) {
    const std::size_t used = decodeOne(std::string_view(m_pending).substr(done), now_ms, events);
    if (used == 0) {
      break;
    }
    done += used;
  }
  m_pending.erase(0, done);
  if (m_pending.size() > LONGEST_SEQUENCE) {
    m_pending.clear();
  }
  return events;
}

std::size_t TerminalInput::decodeOne(std::string_view bytes, std::int64_t now_ms,
                                     std::vector<TerminalEvent>& events) {
  const auto byte = static_cast<unsigned char>(bytes[0]);
  if (byte == static_cast<unsigned char>(ESC)) {
    return decodeEscape(bytes, now_ms, events);
  }
  if (const std::optional<TerminalEvent> press = pressFor(byte)) {
    keyFromTerminal(*press, now_ms, events);
  } else if (byte >= 0x80) {
    // Only well-formed UTF-8 is text: no overlong forms, surrogates or
    // code points past U+10FFFF. A character cut short waits for the rest.
    const Utf8Step step = nextUtf8(bytes);
    if (step.length < 0) {
      return 0;
    }
    if (step.length > 0) {
      TerminalEvent text;
      text.kind = TerminalEvent::TEXT;
      text.text = step.code;
      events.push_back(text);
      return static_cast<std::size_t>(step.length);
    }
  }
  // Other control bytes, and bytes that start no character: nothing.
  return 1;
}

std::size_t TerminalInput::decodeEscape(std::string_view bytes, std::int64_t now_ms,
                                        std::vector<TerminalEvent>& events) {
  // Escape alone: sequences arrive whole, so nothing after it is the key.
  if (bytes.size() == 1 || bytes[1] == ESC) {
    keyFromTerminal(plainKey(KEY_ESCAPE), now_ms, events);
    return 1;
  }
  if (bytes[1] == 'O') {
    if (bytes.size() < 3) {
      return 0;
    }
    if (const std::optional<Key> key = finalKey(bytes[2])) {
      keyFromTerminal(plainKey(*key), now_ms, events);
    }
    return 3;
  }
  if (bytes[1] != '[') {
    // Alt and the key the next byte gives; Escape, when it gives none.
    std::optional<TerminalEvent> press = pressFor(static_cast<unsigned char>(bytes[1]));
    if (!press) {
      keyFromTerminal(plainKey(KEY_ESCAPE), now_ms, events);
      return 1;
    }
    press->alt = true;
    keyFromTerminal(*press, now_ms, events);
    return 2;
  }
  if (bytes.size() > 2 && bytes[2] == '<') {
    return decodeMouse(bytes, events);
  }
  // A control sequence: parameters, then one final byte.
  std::size_t end = 2;
  while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) {
    end++;
  }
  if (end == bytes.size()) {
    return 0;
  }
  const std::vector<int> numbers = parameters(bytes.substr(2, end - 2));
  const char final = bytes[end];
  std::optional<Key> key;
  if (final == '~') {
    key = functionKey(numbers[0]);
  } else if (final == 'Z') {
    key = KEY_TAB;
  } else {
    key = finalKey(final);
  }
  if (key && final != 'M') {
    TerminalEvent press = plainKey(*key);
    press.shift = final == 'Z';
    applyModifiers(press, numbers.size() > 1 ? numbers[1] : 0);
    keyFromTerminal(press, now_ms, events);
  }
  return end + 1;
}

// "ESC [ < b ; column ; row" and M (pressed, or moved) or m (released),
// counted from 1. The button's number: 0 left, 1 middle, 2 right, 3 none,
// plus 4 Shift, 8 Alt, 16 Ctrl, 32 moving, 64 the wheel.
std::size_t TerminalInput::decodeMouse(std::string_view bytes, std::vector<TerminalEvent>& events) const {
  std::size_t end = 3;
  while (end < bytes.size() && bytes[end] != 'M' && bytes[end] != 'm') {
    if (!((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) {
      return end;
    }
    end++;
  }
  if (end == bytes.size()) {
    return 0;
  }
  const std::vector<int> numbers = parameters(bytes.substr(3, end - 3));
  if (numbers.size() != 3) {
    return end + 1;
  }
  const int code = numbers[0];
  TerminalEvent event;
  event.column = std::max(numbers[1], 1) - 1;
  event.row = std::max(numbers[2], 1) - 1;
  event.shift = (code & 4) != 0;
  event.alt = (code & 8) != 0;
  event.control = (code & 16) != 0;
  if ((code & 64) != 0) {
    // Up and down only: a sideways wheel is not reported, as in a window.
    if ((code & 3) > 1) {
      return end + 1;
    }
    event.kind = TerminalEvent::WHEEL;
    event.wheel = (code & 3) == 0 ? 1 : -1;
  } else if ((code & 32) != 0) {
    event.kind = TerminalEvent::MOVE;
  } else {
    constexpr MouseButton BUTTONS[] = {BUTTON_LEFT, BUTTON_MIDDLE, BUTTON_RIGHT, NO_BUTTON};
    event.button = BUTTONS[code & 3];
    if (event.button == NO_BUTTON) {
      return end + 1;
    }
    event.kind = bytes[end] == 'M' ? TerminalEvent::BUTTON_DOWN : TerminalEvent::BUTTON_UP;
  }
  events.push_back(event);
  return end + 1;
}

void TerminalInput::keyFromTerminal(TerminalEvent press, std::int64_t now_ms, std::vector<TerminalEvent>& events) {
  if (press.key == NO_KEY) {
    return;
  }
  press.kind = TerminalEvent::KEY_DOWN;
  const auto held = std::find_if(m_held.begin(), m_held.end(), [&](const Held& h) { return h.press.key == press.key; });
  if (held != m_held.end()) {
    if (now_ms - held->last_ms <= REPEAT_GAP_MS) {
      // The terminal repeating a key held down.
      held->last_ms = now_ms;
      held->repeating = true;
      return;
    }
    // Slower than repeats: let go and pressed again.
    TerminalEvent release = held->press;
    release.kind = TerminalEvent::KEY_UP;
    release.text = 0;
    events.push_back(release);
    m_held.erase(held);
  }
  m_held.push_back(Held{press, now_ms, false});
  TerminalEvent down = press;
  down.text = 0;
  events.push_back(down);
  if (press.text != 0 && !press.control && !press.alt) {
    TerminalEvent text;
    text.kind = TerminalEvent::TEXT;
    text.text = press.text;
    events.push_back(text);
  }
}

std::vector<TerminalEvent> TerminalInput::releasesDue(std::int64_t now_ms) {
  std::vector<TerminalEvent> events;
  std::erase_if(m_held, [&](const Held& held) {
    const std::int64_t wait = held.repeating ? REPEAT_GAP_MS : FIRST_REPEAT_MS;
    if (now_ms - held.last_ms < wait) {
      return false;
    }
    TerminalEvent release = held.press;
    release.kind = TerminalEvent::KEY_UP;
    release.text = 0;
    events.push_back(release);
    return true;
  });
  return events;
}

std::vector<TerminalEvent> TerminalInput::releaseAll() { return releasesDue(INT64_MAX / 2); }

}  // namespace ob
