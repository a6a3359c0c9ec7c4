#include "input/Recording.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/GameManager.h"
#include "input/Key.h"

namespace ob {

namespace {

constexpr const char* FORMAT_NAME = "orbane-recording";
constexpr const char* FORMAT_VERSION = "1";
// Centuries of steps: larger numbers are typing errors.
constexpr long MAX_STEP = 1L << 40;

const char* const KEY_ACTIONS[] = {"press", "release", "held"};
const char* const MOUSE_ACTIONS[] = {"click", "held", "move"};

// The index of the word in the list, or -1.
template <std::size_t N>
int indexOf(const char* const (&words)[N], const std::string& word) {
  for (std::size_t i = 0; i < N; i++) {
    if (word == words[i]) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A whole word as a number within the limits, or false.
bool toLong(const std::string& word, long low, long high, long& value) {
  if (word.empty()) {
    return false;
  }
  char* p_end = nullptr;
  errno = 0;
  const long long read = std::strtoll(word.c_str(), &p_end, 10);
  if (errno != 0 || *p_end != '\0' || read < low || read > high) {
    return false;
  }
  value = static_cast<long>(read);
  return true;
}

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

std::string version() {
  char text[16];
  std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(ORBANE_VERSION));
  return text;
}

}  // namespace

Recording::Recording() : m_seed(0), m_end(NO_END), m_p_file(nullptr) {}

Recording::~Recording() {
  if (m_p_file != nullptr) {
    std::fclose(m_p_file);
  }
}

const std::vector<std::string>& Recording::shapingSettings() {
  static const std::vector<std::string> names = {"window_horizontal_chars", "window_vertical_chars",
                                                 "frame_time", "grid_width", "grid_height"};
  return names;
}

int Recording::fail(long line, const std::string& reason) {
  m_error = line > 0 ? "line " + std::to_string(line) + ": " + reason : reason;
  return -1;
}

int Recording::load(const std::string& filename, const std::string& game,
                    const std::vector<std::pair<std::string, std::string>>& settings) {
  std::ifstream file(filename);
  if (!file.is_open()) {
    return fail(0, std::string("cannot open it: ") + std::strerror(errno));
  }
  m_events.clear();
  m_end = NO_END;
  bool format = false;
  bool engine = false;
  bool named = false;
  bool seeded = false;
  long line_number = 0;
  std::string line;
  while (std::getline(file, line)) {
    line_number++;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string next; words >> next;) {
      word.push_back(next);
    }
    if (word.empty()) {
      continue;
    }
    if (!format) {
      if (word[0] == FORMAT_NAME && word.size() == 2 && word[1] != FORMAT_VERSION) {
        return fail(line_number, "recording format " + word[1] + ", this engine reads format " +
                                     FORMAT_VERSION);
      }
      if (word.size() != 2 || word[0] != FORMAT_NAME) {
        return fail(line_number, "not an Orbane recording (it starts '" + line + "')");
      }
      format = true;
      continue;
    }
    if (m_end != NO_END) {
      return fail(line_number, "'" + line + "' after the end");
    }
    const std::string& keyword = word[0];
    if (keyword == "engine") {
      if (word.size() != 2 || word[1] != version()) {
        return fail(line_number, "made by engine " + (word.size() > 1 ? word[1] : "?") +
                                     ", this is engine " + version());
      }
      engine = true;
    } else if (keyword == "game") {
      if (word.size() != 2 || word[1] != game) {
        return fail(line_number, "made by the game '" + (word.size() > 1 ? word[1] : "") +
                                     "', this is '" + game + "'");
      }
      named = true;
    } else if (keyword == "seed") {
      long seed = 0;
      if (word.size() != 2 || !toLong(word[1], INT32_MIN, INT32_MAX, seed)) {
        return fail(line_number, "a seed is one whole number");
      }
      m_seed = static_cast<int>(seed);
      seeded = true;
    } else if (keyword == "setting") {
      // Settings hold no blanks; an empty one is a name alone.
      if (word.size() != 2 && word.size() != 3) {
        return fail(line_number, "a setting is a name and a value");
      }
      const std::string recorded = word.size() == 3 ? word[2] : "";
      for (const auto& [name, value] : settings) {
        if (name == word[1] && value != recorded) {
          return fail(line_number, "recorded with " + name + " " + recorded + ", this game has " + value);
        }
      }
    } else if (keyword == "event") {
      Event event{0, 0, -1, -1, 0, 0};
      if (word.size() < 3 || !toLong(word[1], 0, MAX_STEP, event.step)) {
        return fail(line_number, "an event starts with its step, a whole number from 0");
      }
      if (!m_events.empty() && event.step < m_events.back().step) {
        return fail(line_number, "step " + word[1] + " comes before the step of the line above");
      }
      long code = -1;
      if (word[2] == "keyboard") {
        event.kind = KEYBOARD;
        event.action = word.size() == 5 ? indexOf(KEY_ACTIONS, word[3]) : -1;
        if (event.action < 0 || !toLong(word[4], NO_KEY, KEY_BACKQUOTE, code)) {
          return fail(line_number, "a keyboard event is 'press', 'release' or 'held' and a key from " +
                                       std::to_string(NO_KEY) + " to " + std::to_string(KEY_BACKQUOTE));
        }
      } else if (word[2] == "mouse") {
        event.kind = MOUSE;
        event.action = word.size() == 7 ? indexOf(MOUSE_ACTIONS, word[3]) : -1;
        if (event.action < 0 || !toLong(word[4], NO_BUTTON, BUTTON_MIDDLE, code) ||
            !toFloat(word[5], event.x) || !toFloat(word[6], event.y)) {
          return fail(line_number,
                      "a mouse event is 'move', 'click' or 'held', a button from -1 to 2 and a position");
        }
      } else if (word[2] == "close" && word.size() == 3) {
        event.kind = CLOSE;
      } else {
        return fail(line_number, "unknown event '" + word[2] + "'");
      }
      event.code = static_cast<int>(code);
      m_events.push_back(event);
    } else if (keyword == "end") {
      long steps = 0;
      if (word.size() != 2 || !toLong(word[1], 0, MAX_STEP, steps) ||
          (!m_events.empty() && steps <= m_events.back().step)) {
        return fail(line_number, "the end is the number of steps taken, past the last event's step");
      }
      m_end = steps;
    } else {
      return fail(line_number, "unknown line '" + line + "'");
    }
  }
  if (!format) {
    return fail(0, "it is empty");
  }
  for (const auto& [present, name] : {std::pair{engine, "engine"}, std::pair{named, "game"},
                                      std::pair{seeded, "seed"}}) {
    if (!present) {
      return fail(0, std::string("it has no '") + name + "' line");
    }
  }
  return 0;
}

std::string Recording::getError() const { return m_error; }
int Recording::getSeed() const { return m_seed; }
long Recording::getEnd() const { return m_end; }
const std::vector<Recording::Event>& Recording::getEvents() const { return m_events; }

int Recording::create(const std::string& filename) {
  m_p_file = std::fopen(filename.c_str(), "w");
  if (m_p_file == nullptr) {
    return fail(0, std::string("cannot write it: ") + std::strerror(errno));
  }
  return 0;
}

void Recording::writeHeader(const std::string& game, int seed,
                            const std::vector<std::pair<std::string, std::string>>& settings) {
  if (m_p_file == nullptr) {
    return;
  }
  std::fprintf(m_p_file, "%s %s\n# A run of %s, to be played again (see the engine's README).\n",
               FORMAT_NAME, FORMAT_VERSION, game.c_str());
  std::fprintf(m_p_file, "engine %s\ngame %s\nseed %d\n", version().c_str(), game.c_str(), seed);
  for (const auto& [name, value] : settings) {
    std::fprintf(m_p_file, "setting %s %s\n", name.c_str(), value.c_str());
  }
  flush();
}

void Recording::write(const Event& event) {
  if (m_p_file == nullptr) {
    return;
  }
  const bool known = event.kind == CLOSE ||
                     (event.kind == KEYBOARD && event.action >= 0 && event.action < std::ssize(KEY_ACTIONS)) ||
                     (event.kind == MOUSE && event.action >= 0 && event.action < std::ssize(MOUSE_ACTIONS));
  if (!known) {
    // The input manager delivers no other kinds: a line no replay reads is
    // left out.
    return;
  }
  if (event.kind == KEYBOARD) {
    std::fprintf(m_p_file, "event %ld keyboard %s %d\n", event.step, KEY_ACTIONS[event.action], event.code);
  } else if (event.kind == MOUSE) {
    // Nine digits: every float reads back exactly.
    std::fprintf(m_p_file, "event %ld mouse %s %d %.9g %.9g\n", event.step, MOUSE_ACTIONS[event.action],
                 event.code, static_cast<double>(event.x), static_cast<double>(event.y));
  } else {
    std::fprintf(m_p_file, "event %ld close\n", event.step);
  }
}

void Recording::flush() {
  if (m_p_file != nullptr) {
    std::fflush(m_p_file);
  }
}

void Recording::finish(long steps) {
  if (m_p_file == nullptr) {
    return;
  }
  std::fprintf(m_p_file, "end %ld\n", steps);
  std::fclose(m_p_file);
  m_p_file = nullptr;
}

}  // namespace ob
