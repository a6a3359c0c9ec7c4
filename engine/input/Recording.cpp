#include "input/Recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
// Far beyond what a run writes (a line is some 40 characters, a step at most
// a few lines), and small enough to hold in memory whole.
constexpr std::size_t MAX_LINE = 4096;
constexpr off_t MAX_FILE = 64L << 20;
// How much of a refused line a message quotes.
constexpr std::size_t QUOTED = 60;

// A bounded prefix of outside text for a message, with anything but
// printable ASCII escaped: a line may hold terminal control sequences.
std::string quote(const std::string& text) {
  std::string quoted;
  for (std::size_t i = 0; i < text.size() && i < QUOTED; i++) {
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

// What a path names when it is not a regular file.
const char* fileKind(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a directory";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "not a regular file";
}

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

// The whole file, read only if it is a regular file of a recording's size;
// otherwise the reason. Opened without blocking: a FIFO with no writer would
// hold start-up forever.
std::string readRegularFile(const std::string& filename, std::string& text) {
  const int fd = ::open(filename.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return std::string("cannot open it: ") + std::strerror(errno);
  }
  std::string reason;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    reason = std::string("cannot open it: ") + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    reason = std::string("it is not a regular file: it is ") + fileKind(info.st_mode);
  } else if (info.st_size > MAX_FILE) {
    reason = "it is larger than " + std::to_string(MAX_FILE >> 20) + " MiB";
  }
  char buffer[65536];
  while (reason.empty()) {
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      reason = std::string("cannot read it: ") + std::strerror(errno);
    } else if (got == 0) {
      break;
    } else if (text.size() + static_cast<std::size_t>(got) > static_cast<std::size_t>(MAX_FILE)) {
      // It grew while being read.
      reason = "it is larger than " + std::to_string(MAX_FILE >> 20) + " MiB";
    } else {
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return reason;
}

}  // namespace

Recording::Recording() : m_seed(0), m_end(NO_END), m_fd(-1), m_flushed(0) {}

Recording::~Recording() {
  if (m_fd >= 0) {
    // What was written still reaches the file: a recording without its end.
    flush();
    if (m_fd >= 0) {
      ::close(m_fd);
    }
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
  std::string text;
  if (const std::string reason = readRegularFile(filename, text); !reason.empty()) {
    return fail(0, reason);
  }
  return parse(text, game, settings);
}

int Recording::parse(const std::string& text, const std::string& game,
                     const std::vector<std::pair<std::string, std::string>>& settings) {
  m_events.clear();
  m_end = NO_END;
  bool format = false;
  bool engine = false;
  bool named = false;
  bool seeded = false;
  long line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string::npos) {
      stop = text.size();
    }
    std::string line = text.substr(start, std::min(stop - start, MAX_LINE + 1));
    start = stop + 1;
    line_number++;
    if (line.size() > MAX_LINE) {
      return fail(line_number, "a line of more than " + std::to_string(MAX_LINE) +
                                   " characters (it starts '" + quote(line) + "')");
    }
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
        return fail(line_number, "recording format " + quote(word[1]) + ", this engine reads format " +
                                     FORMAT_VERSION);
      }
      if (word.size() != 2 || word[0] != FORMAT_NAME) {
        return fail(line_number, "not an Orbane recording (it starts '" + quote(line) + "')");
      }
      format = true;
      continue;
    }
    if (m_end != NO_END) {
      return fail(line_number, "'" + quote(line) + "' after the end");
    }
    const std::string& keyword = word[0];
    if (keyword == "engine") {
      if (word.size() != 2 || word[1] != version()) {
        return fail(line_number, "made by engine " + (word.size() > 1 ? quote(word[1]) : "?") +
                                     ", this is engine " + version());
      }
      engine = true;
    } else if (keyword == "game") {
      if (word.size() != 2 || word[1] != game) {
        return fail(line_number, "made by the game '" + (word.size() > 1 ? quote(word[1]) : "") +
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
          return fail(line_number, "recorded with " + name + " " + quote(recorded) + ", this game has " + value);
        }
      }
    } else if (keyword == "event") {
      Event event{0, 0, -1, -1, 0, 0};
      if (word.size() < 3 || !toLong(word[1], 0, MAX_STEP, event.step)) {
        return fail(line_number, "an event starts with its step, a whole number from 0");
      }
      if (!m_events.empty() && event.step < m_events.back().step) {
        return fail(line_number, "step " + quote(word[1]) + " comes before the step of the line above");
      }
      long code = -1;
      if (word[2] == "keyboard") {
        event.kind = KEYBOARD;
        event.action = word.size() == 5 ? indexOf(KEY_ACTIONS, word[3]) : -1;
        if (event.action < 0 || !toLong(word[4], NO_KEY, KEY_BACKQUOTE, code)) {
          return fail(line_number, "a keyboard event is 'press', 'release' or 'held' and a key from " +
                                       std::to_string(NO_KEY) + " to " + std::to_string(KEY_BACKQUOTE));
        }
        if (code != NO_KEY && !isKey(static_cast<int>(code))) {
          return fail(line_number, "a keyboard event is 'press', 'release' or 'held' and a key from " +
                                       std::to_string(NO_KEY) + " to " + std::to_string(KEY_BACKQUOTE) +
                                       "; " + word[4] + " is no key");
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
        return fail(line_number, "unknown event '" + quote(word[2]) + "'");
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
      return fail(line_number, "unknown line '" + quote(line) + "'");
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
  m_fd = ::open(filename.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (m_fd < 0) {
    return fail(0, std::string("cannot write it: ") + std::strerror(errno));
  }
  m_pending.clear();
  m_flushed = 0;
  return 0;
}

int Recording::writeHeader(const std::string& game, int seed,
                           const std::vector<std::pair<std::string, std::string>>& settings) {
  if (m_fd < 0) {
    return -1;
  }
  m_pending += std::string(FORMAT_NAME) + " " + FORMAT_VERSION + "\n# A run of " + game +
               ", to be played again (see the engine's README).\n";
  m_pending += "engine " + version() + "\ngame " + game + "\nseed " + std::to_string(seed) + "\n";
  for (const auto& [name, value] : settings) {
    m_pending += "setting " + name + " " + value + "\n";
  }
  return flush();
}

int Recording::write(const Event& event) {
  if (m_fd < 0) {
    return -1;
  }
  const bool known = event.kind == CLOSE ||
                     (event.kind == KEYBOARD && event.action >= 0 && event.action < std::ssize(KEY_ACTIONS)) ||
                     (event.kind == MOUSE && event.action >= 0 && event.action < std::ssize(MOUSE_ACTIONS));
  if (!known) {
    // The input manager delivers no other kinds: a line no replay reads is
    // left out.
    return 0;
  }
  char line[128];
  if (event.kind == KEYBOARD) {
    std::snprintf(line, sizeof(line), "event %ld keyboard %s %d\n", event.step, KEY_ACTIONS[event.action],
                  event.code);
  } else if (event.kind == MOUSE) {
    // Nine digits: every float reads back exactly.
    std::snprintf(line, sizeof(line), "event %ld mouse %s %d %.9g %.9g\n", event.step,
                  MOUSE_ACTIONS[event.action], event.code, static_cast<double>(event.x),
                  static_cast<double>(event.y));
  } else {
    std::snprintf(line, sizeof(line), "event %ld close\n", event.step);
  }
  m_pending += line;
  return 0;
}

int Recording::flush() {
  if (m_fd < 0) {
    return -1;
  }
  std::size_t done = 0;
  while (done < m_pending.size()) {
    const ssize_t wrote = ::write(m_fd, m_pending.data() + done, m_pending.size() - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      return writeFailed(wrote < 0 ? errno : ENOSPC);
    }
    done += static_cast<std::size_t>(wrote);
  }
  m_flushed += static_cast<off_t>(m_pending.size());
  m_pending.clear();
  return 0;
}

int Recording::finish(long steps) {
  if (m_fd < 0) {
    return -1;
  }
  m_pending += "end " + std::to_string(steps) + "\n";
  if (flush() != 0) {
    return -1;
  }
  const int closed = ::close(m_fd);
  m_fd = -1;
  return closed == 0 ? 0 : fail(0, std::string("cannot write it: ") + std::strerror(errno));
}

bool Recording::isWriting() const { return m_fd >= 0; }

// The file is cut back to its last whole flush and closed: what it holds
// then replays as a recording cut short, and nothing more is written into a
// recording that already lost a line.
int Recording::writeFailed(int error) {
  if (::ftruncate(m_fd, m_flushed) != 0) {
    // A device such as /dev/full has nothing to cut.
  }
  ::close(m_fd);
  m_fd = -1;
  m_pending.clear();
  return fail(0, std::string("cannot write it: ") + std::strerror(error));
}

}  // namespace ob
