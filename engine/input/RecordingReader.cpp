/*
 * Turns a recording's text into a RecordedRun, stopping at the first line it refuses. The file's
 * text is cut into lines and words, and each line that is neither blank nor a comment goes to a
 * LineParser. Its first word picks a method from LINE_KINDS, and an event's third word one from
 * EVENT_KINDS; the method checks the words and stores the values in the caller's run. Between
 * these methods an empty string means accepted and anything else is the reason for refusal. The
 * format line must come first, and no other line may follow the end line.
 */
#include "input/RecordingReader.h"

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/RegularFile.h"
#include "events/EventJoystick.h"
#include "events/EventKeyboard.h"
#include "input/Key.h"
#include "input/RecordingFormat.h"

namespace ob {

namespace {

// Centuries of steps: larger numbers are typing errors.
constexpr long MAX_STEP = 1L << 40;
// Far beyond what a run writes (a line is some 40 characters, a step at most
// a few lines), and small enough to hold in memory whole.
constexpr std::size_t MAX_LINE = 4096;
constexpr std::size_t MAX_FILE = std::size_t{64} << 20;
// How much of a refused line a message quotes.
constexpr std::size_t QUOTED = 60;

// A bounded prefix of outside text for a message, with anything but
// printable ASCII escaped: a line may hold terminal control sequences.
std::string quote(const std::string& text) {
  // An escaped byte takes four characters, so the result is at most 60 * 4 + 3 = 243 long, the
  // dots included. A backslash is printable and stays as it is.
  std::string quoted;
  for (std::size_t i = 0; i < text.size() && i < QUOTED; i++) {
    // Where char is signed, a byte such as 0xe9 would be negative and print as ffffffe9; as an
    // unsigned char it gives \xe9.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      quoted += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
      quoted += escaped;
    }
  }
  if (text.size() > QUOTED) {
    quoted += "...";
  }
  return quoted;
}

// A whole word as a number within the limits, or false.
bool toLong(const std::string& word, long low, long high, long& value) {
  // strtoll converts nothing in an empty word and leaves p_end on the terminator, which the test
  // below would take for a whole word with the value 0.
  if (word.empty()) {
    return false;
  }
  char* p_end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would refuse a good number.
  errno = 0;
  const long long read = std::strtoll(word.c_str(), &p_end, 10);
  // The terminator test refuses a number with something after it, such as "12x". The caller's
  // value is written only once all tests pass.
  if (errno != 0 || *p_end != '\0' || read < low || read > high) {
    return false;
  }
  value = static_cast<long>(read);
  return true;
}

// Takes a whole word as a finite number. A number too large for a float, such as 1e50, comes back
// infinite, so isfinite refuses it together with the words "inf" and "nan", which strtof accepts.
bool toFloat(const std::string& word, float& value) {
  if (word.empty()) {
    return false;
  }
  char* p_end = nullptr;
  const float read = std::strtof(word.c_str(), &p_end);
  if (*p_end != '\0' || !std::isfinite(read)) {
    return false;
  }
  value = read;
  return true;
}

using Words = std::vector<std::string>;

// One recording being read: what it has said so far.
class LineParser {
 public:
  LineParser(const std::string& game, const RecordingReader::Settings& settings, RecordedRun& run)
      : m_game(game), m_settings(settings), m_run(run) {}

  // One line's words; "" or the reason it is refused.
  std::string line(const std::string& line, const Words& words);
  // What the whole file must have had.
  std::string missing() const;

 private:
  // The lines that must come, each once at least: their bits in m_seen.
  enum Seen { FORMAT, ENGINE, GAME, SEED, SEEN_COUNT };

  std::string engine(const Words& words);
  std::string game(const Words& words);
  std::string seed(const Words& words);
  std::string setting(const Words& words);
  std::string event(const Words& words);
  std::string end(const Words& words);

  std::string keyboard(const Words& words, RecordedEvent& event);
  std::string mouse(const Words& words, RecordedEvent& event);
  std::string close(const Words& words, RecordedEvent& event);
  std::string text(const Words& words, RecordedEvent& event);
  std::string gamepad(const Words& words, RecordedEvent& event);

  // Pairs a line's first word with the method that reads it. A new kind of line needs a method and
  // an entry in LINE_KINDS; the format line has none because it is handled before the lookup.
  struct LineKind {
    const char* keyword;
    std::string (LineParser::*read)(const Words&);
  };
  static constexpr LineKind LINE_KINDS[] = {
      {"engine", &LineParser::engine}, {"game", &LineParser::game}, {"seed", &LineParser::seed},
      {"setting", &LineParser::setting}, {"event", &LineParser::event}, {"end", &LineParser::end},
  };
  // The same for an event's third word. These methods also get the event to fill in, whose step is
  // already set and checked.
  struct EventKind {
    const char* keyword;
    std::string (LineParser::*read)(const Words&, RecordedEvent&);
  };
  static constexpr EventKind EVENT_KINDS[] = {
      {"keyboard", &LineParser::keyboard}, {"mouse", &LineParser::mouse},     {"close", &LineParser::close},
      {"text", &LineParser::text},         {"gamepad", &LineParser::gamepad},
  };

  // References, not copies: the caller's objects must outlive the parser, and what it accepts
  // lands in the caller's run at once.
  const std::string& m_game;
  const RecordingReader::Settings& m_settings;
  RecordedRun& m_run;
  // Settings, events and the end have no bit, as a recording may lack them. A repeated engine,
  // game or seed line sets its bit again and is not refused for that.
  std::bitset<SEEN_COUNT> m_seen;
};

// Needs at least one word, since words[0] is read without a test; parse passes on no blank line.
std::string LineParser::line(const std::string& line, const Words& words) {
  if (!m_seen[FORMAT]) {
    // The right name with another version gets its own message: "orbane-recording 2" is told as a
    // format this engine does not read, while any other first line is told as not being a
    // recording.
    if (words[0] == FORMAT_NAME && words.size() == 2 && words[1] != FORMAT_VERSION) {
      return "recording format " + quote(words[1]) + ", this engine reads format " + FORMAT_VERSION;
    }
    if (words.size() != 2 || words[0] != FORMAT_NAME) {
      return "not an Orbane recording (it starts '" + quote(line) + "')";
    }
    m_seen[FORMAT] = true;
    return "";
  }
  // The end stored in the run doubles as the mark that reading is over, so a second end line is
  // refused here too.
  if (m_run.hasEnd()) {
    return "'" + quote(line) + "' after the end";
  }
  for (const LineKind& kind : LINE_KINDS) {
    if (words[0] == kind.keyword) {
      return (this->*kind.read)(words);
    }
  }
  return "unknown line '" + quote(line) + "'";
}

// Called after the last line. Text with nothing but blank lines and comments never reaches the
// format line, so it counts as empty too.
std::string LineParser::missing() const {
  if (!m_seen[FORMAT]) {
    return "it is empty";
  }
  for (const auto& [seen, name] : {std::pair{ENGINE, "engine"}, std::pair{GAME, "game"}, std::pair{SEED, "seed"}}) {
    if (!m_seen[seen]) {
      return std::string("it has no '") + name + "' line";
    }
  }
  return "";
}

std::string LineParser::engine(const Words& words) {
  // The versions are compared as text, so "4.250" does not match "4.25". The message tests the
  // word count again because the keyword may stand alone.
  if (words.size() != 2 || words[1] != engineVersion()) {
    return "made by engine " + (words.size() > 1 ? quote(words[1]) : "?") + ", this is engine " + engineVersion();
  }
  m_seen[ENGINE] = true;
  return "";
}

std::string LineParser::game(const Words& words) {
  // The name must be a single word: one with a blank in it splits into more than two words and is
  // refused.
  if (words.size() != 2 || words[1] != m_game) {
    return "made by the game '" + (words.size() > 1 ? quote(words[1]) : "") + "', this is '" + m_game + "'";
  }
  m_seen[GAME] = true;
  return "";
}

std::string LineParser::seed(const Words& words) {
  // toLong fills a long; the 32-bit limits passed to it are what keeps the cast to int below from
  // changing the value.
  long seed = 0;
  if (words.size() != 2 || !toLong(words[1], INT32_MIN, INT32_MAX, seed)) {
    return "a seed is one whole number";
  }
  m_run.seed = static_cast<int>(seed);
  m_seen[SEED] = true;
  return "";
}

std::string LineParser::setting(const Words& words) {
  // Settings hold no blanks; an empty one is a name alone.
  if (words.size() != 2 && words.size() != 3) {
    return "a setting is a name and a value";
  }
  const std::string recorded = words.size() == 3 ? words[2] : "";
  // A name that is not in m_settings is accepted without a comparison, so a recording can hold
  // every setting while just the given ones must match. With a given width of 80, a recorded 100
  // is refused.
  for (const auto& [name, value] : m_settings) {
    if (name == words[1] && value != recorded) {
      return "recorded with " + name + " " + quote(recorded) + ", this game has " + value;
    }
  }
  return "";
}

std::string LineParser::event(const Words& words) {
  // Action and code start at -1 and the position at 0, and keep these values where a kind has no
  // such word: a close event has none of them, a text event sets the code alone.
  RecordedEvent event{0, 0, -1, -1, 0, 0};
  if (words.size() < 3 || !toLong(words[1], 0, MAX_STEP, event.step)) {
    return "an event starts with its step, a whole number from 0";
  }
  // Equal steps pass, since one step can deliver several events: 12, 12, 13 is accepted, 13, 12 is
  // not. This keeps the events sorted by step, so the last one holds the highest step, which the
  // end line relies on.
  if (!m_run.events.empty() && event.step < m_run.events.back().step) {
    return "step " + quote(words[1]) + " comes before the step of the line above";
  }
  for (const EventKind& kind : EVENT_KINDS) {
    if (words[2] == kind.keyword) {
      // The event joins the run only after its method accepted it, so a refused line adds nothing.
      if (std::string refused = (this->*kind.read)(words, event); !refused.empty()) {
        return refused;
      }
      m_run.events.push_back(event);
      return "";
    }
  }
  return "unknown event '" + quote(words[2]) + "'";
}

std::string LineParser::end(const Words& words) {
  long steps = 0;
  // Steps count from 0, so a last event in step 12 means at least 13 steps were taken: "end 12" is
  // refused and "end 13" accepted. Without events even 0 will do, and it still differs from
  // NO_END.
  if (words.size() != 2 || !toLong(words[1], 0, MAX_STEP, steps) ||
      (!m_run.events.empty() && steps <= m_run.events.back().step)) {
    return "the end is the number of steps taken, past the last event's step";
  }
  m_run.end = steps;
  return "";
}

// event STEP keyboard ACTION KEY [shift] [control] [alt] [system]
std::string LineParser::keyboard(const Words& words, RecordedEvent& event) {
  const std::string usage = "a keyboard event is 'press', 'release' or 'held' and a key from " +
                            std::to_string(NO_KEY) + " to " + std::to_string(KEY_BACKQUOTE);
  long code = -1;
  event.kind = RecordedEvent::KEYBOARD;
  // Too few words and an unknown action both give -1, and the next test stops at that before it
  // reads words[4].
  event.action = words.size() >= 5 ? indexOf(KEY_ACTIONS, words[3]) : -1;
  if (event.action < 0 || !toLong(words[4], NO_KEY, KEY_BACKQUOTE, code)) {
    return usage;
  }
  // Being within the range is not enough, as isKey can refuse numbers inside it. NO_KEY is let
  // through without asking.
  if (code != NO_KEY && !isKey(static_cast<int>(code))) {
    return usage + "; " + words[4] + " is no key";
  }
  event.code = static_cast<int>(code);
  for (std::size_t i = 5; i < words.size(); i++) {
    const int modifier = indexOf(MODIFIERS, words[i]);
    // The sign is tested first because a shift by -1 is undefined. The modifiers may come in any
    // order: "shift control" gives 1 | 2 = 3, and a second "shift" finds its bit set and is
    // refused.
    if (modifier < 0 || (event.modifiers & (1 << modifier)) != 0) {
      return usage + ", then the modifiers down: 'shift', 'control', 'alt', 'system', each once";
    }
    event.modifiers |= 1 << modifier;
  }
  return "";
}

// event STEP mouse ACTION BUTTON X Y, and for the wheel its turn after them.
std::string LineParser::mouse(const Words& words, RecordedEvent& event) {
  long code = -1;
  event.kind = RecordedEvent::MOUSE;
  event.action = words.size() == 7 || words.size() == 8 ? indexOf(MOUSE_ACTIONS, words[3]) : -1;
  const bool wheel = event.action == MOUSE_WHEEL;
  // The action decides the word count: 8 for the wheel, whose turn comes last, and 7 for the
  // others. The count is tested before words[5] to words[7] are read, so the order of these
  // conditions matters.
  if (event.action < 0 || words.size() != (wheel ? 8u : 7u) || !toLong(words[4], NO_BUTTON, BUTTON_MIDDLE, code) ||
      !toFloat(words[5], event.x) || !toFloat(words[6], event.y) || (wheel && !toFloat(words[7], event.value))) {
    return wheel ? "a mouse wheel event is 'wheel', a button from -1 to 2, a position and the wheel's turn"
                 : "a mouse event is 'move', 'click' or 'held', a button from -1 to 2 and a position";
  }
  event.code = static_cast<int>(code);
  return "";
}

// event STEP close
std::string LineParser::close(const Words& words, RecordedEvent& event) {
  if (words.size() != 3) {
    return "unknown event 'close'";
  }
  event.kind = RecordedEvent::CLOSE;
  return "";
}

// event STEP text CODE_POINT
std::string LineParser::text(const Words& words, RecordedEvent& event) {
  long code = 0;
  // Besides the control characters below 0x20, this leaves out 0x7f, the delete character, and
  // 0xd800 to 0xdfff, the surrogates, which are no characters by themselves.
  if (words.size() != 4 || !toLong(words[3], 0x20, 0x10ffff, code) || (code >= 0xd800 && code <= 0xdfff) ||
      code == 0x7f) {
    return "a text event is one character's Unicode code point, from 32";
  }
  event.kind = RecordedEvent::TEXT;
  event.code = static_cast<int>(code);
  return "";
}

// event STEP gamepad ID connected|disconnected
// event STEP gamepad ID press|release|held BUTTON
// event STEP gamepad ID axis AXIS POSITION
std::string LineParser::gamepad(const Words& words, RecordedEvent& event) {
  const std::string usage = "a gamepad event is a joystick from 0 to " + std::to_string(JOYSTICK_COUNT - 1) +
                            ", then 'connected', 'disconnected', 'press', 'release' or 'held' and a button "
                            "from 0 to " +
                            std::to_string(JOYSTICK_BUTTON_COUNT - 1) +
                            ", or 'axis', an axis (x, y, z, r, u, v, povx, povy) and a position from -100 to 100";
  long device = 0;
  event.kind = RecordedEvent::JOYSTICK;
  event.action = words.size() >= 5 ? indexOf(JOYSTICK_ACTIONS, words[4]) : -1;
  if (event.action < 0 || !toLong(words[3], 0, JOYSTICK_COUNT - 1, device)) {
    return usage;
  }
  event.device = static_cast<int>(device);
  long button = 0;
  // The word count depends on the action: 5 when a joystick comes or goes, 7 for an axis and 6 for
  // a button. Each case tests its own count before it reads further words.
  switch (event.action) {
    case JOYSTICK_CONNECTED:
    case JOYSTICK_DISCONNECTED:
      return words.size() == 5 ? "" : usage;
    case JOYSTICK_AXIS:
      // A wrong count gives -1 like an unknown axis, which keeps words[6] from being read when it
      // is not there. Both -100 and 100 are accepted.
      event.code = words.size() == 7 ? indexOf(JOYSTICK_AXES, words[5]) : -1;
      if (event.code < 0 || !toFloat(words[6], event.value) || std::fabs(event.value) > 100.0f) {
        return usage;
      }
      return "";
    default:
      // The actions left here are press, release and held, since indexOf gives no index outside
      // JOYSTICK_ACTIONS.
      if (words.size() != 6 || !toLong(words[5], 0, JOYSTICK_BUTTON_COUNT - 1, button)) {
        return usage;
      }
      event.code = static_cast<int>(button);
      return "";
  }
}

}  // namespace

int RecordingReader::read(const std::string& filename, const std::string& game, const Settings& settings,
                          RecordedRun& run) {
  std::string text;
  // A failure here leaves run untouched and has no line to name.
  if (const std::string reason = readRegularFile(filename, MAX_FILE, text); !reason.empty()) {
    m_error = reason;
    return -1;
  }
  return parse(text, game, settings, run);
}

int RecordingReader::parse(const std::string& text, const std::string& game, const Settings& settings,
                           RecordedRun& run) {
  // The parser judges order and end by what the run already holds, so events or an end from an
  // earlier recording would make it refuse good lines. After a refusal the run keeps what was
  // accepted up to then.
  run = RecordedRun();
  LineParser parse(game, settings, run);
  long line_number = 0;
  // The loop ends once start reaches the text's size, so a final newline adds no empty line, and a
  // last line without one is still read.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string::npos) {
      stop = text.size();
    }
    // One character over the limit is enough to see that a line is too long, without copying all
    // of it. A '\r' counts here: 4096 characters and a '\r' make 4097 and are refused.
    std::string line = text.substr(start, std::min(stop - start, MAX_LINE + 1));
    start = stop + 1;
    line_number++;
    std::string refused;
    if (line.size() > MAX_LINE) {
      refused = "a line of more than " + std::to_string(MAX_LINE) + " characters (it starts '" + quote(line) + "')";
    } else {
      // Splitting into words would drop the '\r' anyway; taking it off here keeps \x0d out of the
      // line a message quotes.
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      // A '#' makes a comment only as the line's very first character. After a blank it is an
      // ordinary word, and the line is refused as unknown or as no recording.
      Words words;
      std::istringstream stream(line);
      for (std::string word; stream >> word;) {
        words.push_back(word);
      }
      // Blank lines and comments are skipped.
      if (!words.empty() && line[0] != '#') {
        refused = parse.line(line, words);
      }
    }
    if (!refused.empty()) {
      m_error = "line " + std::to_string(line_number) + ": " + refused;
      return -1;
    }
  }
  // These reasons carry no line number, as they concern the text as a whole. A missing end is not
  // among them.
  if (const std::string missing = parse.missing(); !missing.empty()) {
    m_error = missing;
    return -1;
  }
  return 0;
}

std::string RecordingReader::getError() const { return m_error; }

}  // namespace ob
