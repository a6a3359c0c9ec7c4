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
    {']', KEY_RIGHT_BRACKET, false}, {'`', KEY_TILDE, false},      {'~', KEY_TILDE, true},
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

// The release of a key as it was pressed.
TerminalEvent releaseOf(const TerminalEvent& press) {
  TerminalEvent release = press;
  release.kind = TerminalEvent::KEY_UP;
  release.text = 0;
  return release;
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

// The editing keys and F1 to F12 by the number of their "CSI n ~"
// sequence (Home and End have two each, as terminals differ).
std::optional<Key> functionKey(int number) {
  constexpr std::pair<int, Key> NUMBERED[] = {
      {1, KEY_HOME},      {2, KEY_INSERT},      {3, KEY_DELETE}, {4, KEY_END},    {5, KEY_PAGE_UP},
      {6, KEY_PAGE_DOWN}, {7, KEY_HOME},        {8, KEY_END},    {11, KEY_F1},    {12, KEY_F2},
      {13, KEY_F3},       {14, KEY_F4},         {15, KEY_F5},    {17, KEY_F6},    {18, KEY_F7},
      {19, KEY_F8},       {20, KEY_F9},         {21, KEY_F10},   {23, KEY_F11},   {24, KEY_F12},
  };
  for (const auto& [code, key] : NUMBERED) {
    if (code == number) {
      return key;
    }
  }
  return std::nullopt;
}

// The key a sequence's final byte names (arrows, Home and End, and F1 to
// F4 as SS3 or xterm sends them).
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
    case 'H':
      return KEY_HOME;
    case 'F':
      return KEY_END;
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
  std::vector<TerminalEvent> events;
  for (Tracked& key : m_keys) {
    key.came_this_step = false;
  }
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
  settle(now_ms, events);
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
  // Escape alone, or the start of a sequence whose rest is on its way: it
  // waits ESCAPE_WAIT_MS for more, and is the key after that.
  if (bytes.size() == 1) {
    if (m_escape_since < 0) {
      m_escape_since = now_ms;
    }
    if (now_ms - m_escape_since < ESCAPE_WAIT_MS) {
      return 0;
    }
  }
  m_escape_since = -1;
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
  const std::string_view body = bytes.substr(2, end - 2);
  const char final = bytes[end];
  // Replies to the terminal's queries, however late: never keys.
  if (!body.empty() && body[0] == '?') {
    return end + 1;
  }
  if (m_protocol || final == 'u') {
    decodeKitty(final, body, now_ms, events);
    return end + 1;
  }
  const std::vector<int> numbers = parameters(body);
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

// The kitty keyboard protocol: "CSI key[:shifted[:base]] ; modifiers[:event]
// ; text u", or the legacy final bytes with the same fields. Events: 1 a
// press, 2 a repeat, 3 a release.
void TerminalInput::decodeKitty(char final, std::string_view body, std::int64_t now_ms,
                                std::vector<TerminalEvent>& events) {
  std::vector<std::vector<int>> fields;
  std::size_t start = 0;
  while (start <= body.size()) {
    const std::size_t stop = std::min(body.find(';', start), body.size());
    std::vector<int> parts;
    std::size_t part = start;
    while (part <= stop) {
      const std::size_t part_end = std::min(body.find(':', part), stop);
      int number = 0;
      std::from_chars(body.data() + part, body.data() + part_end, number);
      parts.push_back(number);
      part = part_end + 1;
    }
    fields.push_back(parts);
    start = stop + 1;
  }
  const auto field = [&fields](std::size_t index, std::size_t part) {
    return index < fields.size() && part < fields[index].size() ? fields[index][part] : 0;
  };
  const int code = field(0, 0);
  TerminalEvent press;
  if (final == 'u') {
    // The protocol's codes for keys with no character of their own.
    constexpr std::pair<int, Key> CODED[] = {
        {9, KEY_TAB},           {13, KEY_ENTER},        {27, KEY_ESCAPE},        {127, KEY_BACKSPACE},
        {57441, KEY_LEFT_SHIFT}, {57442, KEY_LEFT_CONTROL}, {57447, KEY_RIGHT_SHIFT}, {57448, KEY_RIGHT_CONTROL},
    };
    for (const auto& [number, key] : CODED) {
      if (number == code) {
        press = plainKey(key);
      }
    }
    if (press.key == NO_KEY && code >= 0x20 && code < 0x7f) {
      press = charKey(static_cast<char>(code));
      press.shift = false;
    }
  } else if (const std::optional<Key> key = final == '~' ? functionKey(code) : finalKey(final)) {
    press = plainKey(*key);
  }
  if (press.key == NO_KEY) {
    return;
  }
  applyModifiers(press, field(1, 0));
  // The text the key types: as the terminal tells it, else the shifted key.
  press.text = 0;
  if (fields.size() > 2 && field(2, 0) > 0) {
    press.text = static_cast<char32_t>(field(2, 0));
  } else if (final == 'u' && code >= 0x20 && code < 0x7f) {
    const int shifted = field(0, 1);
    press.text = static_cast<char32_t>(press.shift && shifted > 0 ? shifted
                                       : press.shift && code >= 'a' && code <= 'z' ? code - 'a' + 'A'
                                                                                    : code);
  }
  // Only a character is text: no controls, surrogates or numbers past Unicode.
  if (!isScalarValue(press.text) || press.text < 0x20 || press.text == 0x7f) {
    press.text = 0;
  }
  const int event = field(1, 1);
  if (!m_protocol) {
    // The same form from a terminal not asked for it (xterm's modifyOtherKeys
    // sends "CSI 97;5u" for Ctrl+A): a key as the terminal types it, with no
    // releases told.
    if (event != 3) {
      keyFromTerminal(press, now_ms, events);
    }
    return;
  }
  if (event == 3) {
    events.push_back(releaseOf(press));
  } else if (event != 2) {
    pressed(press, events);
  }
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

// A press, and the text it types.
void TerminalInput::pressed(const TerminalEvent& press, std::vector<TerminalEvent>& events) {
  TerminalEvent down = press;
  down.kind = TerminalEvent::KEY_DOWN;
  down.text = 0;
  events.push_back(down);
  if (press.text != 0 && !press.control && !press.alt) {
    TerminalEvent text;
    text.kind = TerminalEvent::TEXT;
    text.text = press.text;
    events.push_back(text);
  }
}

void TerminalInput::keyFromTerminal(TerminalEvent press, std::int64_t now_ms, std::vector<TerminalEvent>& events) {
  if (press.key == NO_KEY) {
    return;
  }
  press.kind = TerminalEvent::KEY_DOWN;
  // Another key: a terminal repeats only the last key pressed, so a key
  // that came again after a pause was typed again, and is typed first.
  for (Tracked& other : m_keys) {
    if (other.phase == Tracked::MAYBE_REPEAT && other.press.key != press.key) {
      pressed(other.press, events);
      other.phase = Tracked::TAPPED;
      other.came_this_step = true;
    }
  }
  const auto tracked =
      std::find_if(m_keys.begin(), m_keys.end(), [&](const Tracked& t) { return t.press.key == press.key; });
  if (tracked == m_keys.end()) {
    pressed(press, events);
    m_keys.push_back(Tracked{press, now_ms, Tracked::TAPPED, true});
    return;
  }
  Tracked& key = *tracked;
  const std::int64_t since = now_ms - key.last_ms;
  key.last_ms = now_ms;
  key.came_this_step = true;
  switch (key.phase) {
    case Tracked::TAPPED:
    case Tracked::RELEASED:
      if (since < FIRST_REPEAT_MIN_MS) {
        // Typed again: sooner than any terminal repeats a key.
        if (key.phase == Tracked::TAPPED) {
          events.push_back(releaseOf(key.press));
        }
        key.press = press;
        key.phase = Tracked::TAPPED;
        pressed(press, events);
      } else if (key.phase == Tracked::TAPPED) {
        key.phase = Tracked::HOLDING;  // still down: its repeats began
      } else {
        key.press = press;
        key.phase = Tracked::MAYBE_REPEAT;
      }
      return;
    case Tracked::MAYBE_REPEAT: {
      key.phase = Tracked::HOLDING;
      TerminalEvent hold = key.press;
      hold.kind = TerminalEvent::KEY_HOLD;
      hold.text = 0;
      events.push_back(hold);
      return;
    }
    case Tracked::HOLDING:
      return;
  }
}

// What the step's end decides: taps let go, repeats that stopped, a pause
// that was a second tap after all.
void TerminalInput::settle(std::int64_t now_ms, std::vector<TerminalEvent>& events) {
  for (Tracked& key : m_keys) {
    const std::int64_t quiet = now_ms - key.last_ms;
    switch (key.phase) {
      case Tracked::TAPPED:
        if (!key.came_this_step) {
          events.push_back(releaseOf(key.press));
          key.phase = Tracked::RELEASED;
        }
        break;
      case Tracked::MAYBE_REPEAT:
        if (quiet > REPEAT_GAP_MS) {
          pressed(key.press, events);
          key.phase = Tracked::TAPPED;
          key.came_this_step = true;
        }
        break;
      case Tracked::HOLDING:
        if (quiet > REPEAT_GAP_MS) {
          events.push_back(releaseOf(key.press));
          key.phase = Tracked::RELEASED;
        }
        break;
      case Tracked::RELEASED:
        break;
    }
  }
  // A key let go long ago tells nothing about the next one.
  std::erase_if(m_keys, [now_ms](const Tracked& key) {
    return key.phase == Tracked::RELEASED && now_ms - key.last_ms > 10 * FIRST_REPEAT_MIN_MS;
  });
}

std::vector<TerminalEvent> TerminalInput::releasesDue(std::int64_t now_ms) { return feed("", now_ms); }

std::vector<TerminalEvent> TerminalInput::releaseAll() {
  std::vector<TerminalEvent> events;
  for (const Tracked& key : m_keys) {
    if (key.phase == Tracked::TAPPED || key.phase == Tracked::HOLDING) {
      events.push_back(releaseOf(key.press));
    }
  }
  m_keys.clear();
  return events;
}

void TerminalInput::setKeyboardProtocol(bool on) { m_protocol = on; }

}  // namespace ob
