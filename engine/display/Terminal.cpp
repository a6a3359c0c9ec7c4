#include "display/Terminal.h"

#include <algorithm>
#include <cctype>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <SFML/System/Err.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/FatalSignals.h"
#include "core/LogManager.h"
#include "core/PosixIo.h"

namespace ob {

namespace {

// The alternate screen, no cursor, no line wrap (a glyph in the last column
// must not scroll the screen), and mouse reports: buttons, wheel and every
// movement, in SGR form (any size of terminal, releases told apart).
constexpr char ENTER[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b[0m\x1b[2J";
// Each of those undone, in the reverse order.
constexpr char LEAVE[] = "\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// The kitty keyboard protocol: what the terminal reports now (a reply "CSI ?
// flags u" tells that it speaks it), asked together with the device
// attributes, which every terminal answers, so a terminal that does not speak
// it is known as soon as that answer comes.
constexpr char ASK_KEYBOARD[] = "\x1b[?u\x1b[c";
// Report every key as a sequence, with its presses, repeats, releases, its
// shifted form and the text it types (flags 1, 2, 4, 8, 16), until popped.
constexpr char PUSH_KEYBOARD[] = "\x1b[>31u";
constexpr char POP_KEYBOARD[] = "\x1b[<u";
// The longest a start waits for the terminal's answers.
constexpr int ANSWER_WAIT_MS = 100;

// What handing the terminal over and back needs, set before the handlers
// that use it are installed. Everything they do is async-signal-safe:
// write(2), tcsetattr, sigaction and raise.
struct Handover {
  termios found{};
  termios raw{};
  // Standard error as found, and /dev/null that stands in for it while the
  // game draws: whatever a library prints there would land on the game.
  int saved_stderr = -1;
  int quiet_stderr = -1;
  volatile std::sig_atomic_t taken = 0;
  volatile std::sig_atomic_t redraw = 0;
  volatile std::sig_atomic_t stop_requests = 0;
  // The keyboard protocol's flags were pushed: popped on every ending.
  volatile std::sig_atomic_t keyboard_pushed = 0;
  bool exit_handler = false;
};
Handover g_handover;

// SIGINT, SIGTERM and SIGHUP ask the game to end, and end it at once the
// second time; SIGQUIT ends the program with the terminal given back (a
// crash does too, through the chain of FatalSignals); the rest stop,
// continue and resize.
constexpr int HANDLED[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction g_previous[std::size(HANDLED)];

// Whether every byte reached the terminal.
bool writeAll(const char* p_bytes, std::size_t count) { return ob::writeAll(STDOUT_FILENO, p_bytes, count); }

void giveBack() {
  if (g_handover.taken == 0) {
    return;
  }
  g_handover.taken = 0;
  if (g_handover.keyboard_pushed != 0) {
    writeAll(POP_KEYBOARD, sizeof(POP_KEYBOARD) - 1);
  }
  writeAll(LEAVE, sizeof(LEAVE) - 1);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_handover.found);
  if (g_handover.saved_stderr >= 0) {
    dup2(g_handover.saved_stderr, STDERR_FILENO);
  }
}

void takeOver() {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_handover.raw);
  writeAll(ENTER, sizeof(ENTER) - 1);
  if (g_handover.keyboard_pushed != 0) {
    writeAll(PUSH_KEYBOARD, sizeof(PUSH_KEYBOARD) - 1);
  }
  if (g_handover.quiet_stderr >= 0) {
    dup2(g_handover.quiet_stderr, STDERR_FILENO);
  }
  g_handover.taken = 1;
}

// SFML's warnings (no audio device, say) go to the log, line by line.
class LogLines : public std::stringbuf {
 protected:
  int sync() override {
    std::string text = str();
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      if (end > start) {
        LogManager::getInstance().writeLog("SFML: %s", text.substr(start, end - start).c_str());
      }
      start = end + 1;
    }
    str(text.substr(start));
    return 0;
  }
};
LogLines g_sfml_lines;
std::streambuf* g_p_sfml_err = nullptr;

const struct sigaction* previousFor(int signal) {
  for (std::size_t i = 0; i < std::size(HANDLED); i++) {
    if (HANDLED[i] == signal) {
      return &g_previous[i];
    }
  }
  return nullptr;
}

// Ends the program as the signal would have, with the terminal given back.
void endWith(int signal) {
  giveBack();
  const struct sigaction* p_previous = previousFor(signal);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  // A handler of our own from before would ask again: the default ends it.
  sigaction(signal, p_previous != nullptr && p_previous->sa_handler != SIG_IGN ? p_previous : &fallback, nullptr);
  raise(signal);
}

void onSignal(int signal) {
  const int saved_errno = errno;
  switch (signal) {
    case SIGWINCH:
      g_handover.redraw = 1;
      break;
    case SIGTSTP: {
      // Stopped with the terminal given back; taken again on SIGCONT.
      giveBack();
      struct sigaction stop {};
      stop.sa_handler = SIG_DFL;
      sigaction(SIGTSTP, &stop, nullptr);
      raise(SIGTSTP);
      break;
    }
    case SIGCONT: {
      struct sigaction again {};
      again.sa_handler = onSignal;
      sigemptyset(&again.sa_mask);
      sigaction(SIGTSTP, &again, nullptr);
      takeOver();
      g_handover.redraw = 1;
      break;
    }
    case SIGINT:
    case SIGTERM:
    case SIGHUP:
      if (g_handover.stop_requests == 0) {
        g_handover.stop_requests = 1;
      } else {
        endWith(signal);
      }
      break;
    default:
      endWith(signal);
      break;
  }
  errno = saved_errno;
}

void atExit() { giveBack(); }

void giveBackOnCrash(int /*signal*/, const char* /*name*/) { giveBack(); }

}  // namespace

Terminal::Terminal()
    : m_open(false), m_columns(0), m_rows(0), m_true_color(false), m_palette(false), m_utf8(false), m_keyboard_protocol(false) {}

// The locale the terminal's user chose, as the C library would take it:
// the first of LC_ALL, LC_CTYPE and LANG that is set.
bool Terminal::localeIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* p_value = std::getenv(name);
    if (p_value == nullptr || *p_value == '\0') {
      continue;
    }
    std::string value(p_value);
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value.find("utf-8") != std::string::npos || value.find("utf8") != std::string::npos;
  }
  return false;
}

Terminal::~Terminal() { close(); }

int Terminal::open() {
  const LogManager& log = LogManager::getInstance();
  if (m_open || g_handover.taken != 0) {
    log.writeLog("Terminal::open(): Error! The terminal is in use already.");
    return -1;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0 || tcgetattr(STDIN_FILENO, &g_handover.found) != 0) {
    log.writeLog("DisplayManager::startUp(): Error! The terminal display needs a terminal: standard input and "
                 "output are not one.");
    return -1;
  }
  if (const char* p_term = std::getenv("TERM"); p_term != nullptr && std::strcmp(p_term, "dumb") == 0) {
    log.writeLog("DisplayManager::startUp(): Error! TERM is 'dumb': this terminal cannot move its cursor or "
                 "show colours. Play in a window, or in a terminal such as xterm, kitty or tmux.");
    return -1;
  }
  // Raw input, without echo or line editing, but Ctrl+C, Ctrl+Z and Ctrl+Backslash
  // still signal. Reads never wait.
  termios raw = g_handover.found;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  g_handover.raw = raw;
  g_handover.stop_requests = 0;
  g_handover.redraw = 1;

  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(HANDLED); i++) {
    sigaction(HANDLED[i], &action, &g_previous[i]);
  }
  FatalSignals::join(giveBackOnCrash);
  if (!g_handover.exit_handler) {
    g_handover.exit_handler = std::atexit(atExit) == 0;
  }
  // Standard error is quiet while the game draws, where it is this terminal.
  if (isatty(STDERR_FILENO) != 0 && g_handover.saved_stderr < 0) {
    g_handover.saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    g_handover.quiet_stderr = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  g_p_sfml_err = sf::err().rdbuf(&g_sfml_lines);
  const char* p_color_term = std::getenv("COLORTERM");
  m_true_color = p_color_term != nullptr &&
                 (std::strcmp(p_color_term, "truecolor") == 0 || std::strcmp(p_color_term, "24bit") == 0);
  // Found raw: a game killed with -9 left it so. Said once it is given back.
  if ((g_handover.found.c_lflag & ECHO) == 0 || (g_handover.found.c_lflag & ICANON) == 0) {
    log.writeLog("Terminal::open(): Warning! The terminal was left raw by a program that ended without giving it "
                 "back.");
    tellAfterwards("The terminal was found raw (a program killed while it had the terminal?). To get it back, "
                   "type: reset");
  }
  m_utf8 = localeIsUtf8();
  const char* p_term = std::getenv("TERM");
  m_palette = p_term != nullptr && std::strstr(p_term, "256col") != nullptr;
  g_handover.keyboard_pushed = 0;
  takeOver();
  m_open = true;
  readSize();
  askKeyboard();
  log.writeLog(LOG_NOTICE, "Terminal::open(): %d x %d cells%s.", m_columns, m_rows,
               m_true_color ? ", 24-bit colour" : "");
  log.writeLog(LOG_NOTICE, m_keyboard_protocol
                               ? "Terminal::open(): keys by the kitty keyboard protocol, releases as the terminal "
                                 "tells them."
                               : "Terminal::open(): keys as the terminal types them (no answer to the keyboard "
                                 "protocol's query): a tap is released at the next step.");
  return 0;
}

// Asks once, and waits for the answers no longer than ANSWER_WAIT_MS: a
// terminal that answers nothing costs that and no more. What comes meanwhile
// (keys typed, the answers) is kept for the first read, where the answers
// are told from keys.
void Terminal::askKeyboard() {
  m_keyboard_protocol = false;
  if (!writeAll(ASK_KEYBOARD, sizeof(ASK_KEYBOARD) - 1)) {
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ANSWER_WAIT_MS);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (left <= 0 || ::poll(&input, 1, static_cast<int>(left)) <= 0) {
      break;
    }
    const std::string bytes = readNow();
    if (bytes.empty()) {
      break;
    }
    m_early += bytes;
    // "CSI ? flags u" before "CSI ? ... c": the protocol is spoken.
    const std::size_t attributes = m_early.find("\x1b[?");
    bool answered = false;
    for (std::size_t at = attributes; at != std::string::npos; at = m_early.find("\x1b[?", at + 1)) {
      std::size_t end = at + 3;
      while (end < m_early.size() && ((m_early[end] >= '0' && m_early[end] <= '9') || m_early[end] == ';')) {
        end++;
      }
      if (end < m_early.size() && m_early[end] == 'u') {
        m_keyboard_protocol = true;
      } else if (end < m_early.size() && m_early[end] == 'c') {
        answered = true;
      }
    }
    if (answered) {
      break;
    }
  }
  if (m_keyboard_protocol) {
    g_handover.keyboard_pushed = 1;
    writeAll(PUSH_KEYBOARD, sizeof(PUSH_KEYBOARD) - 1);
  }
}

bool Terminal::hasKeyboardProtocol() const { return m_keyboard_protocol; }

void Terminal::close() {
  if (!m_open) {
    return;
  }
  m_open = false;
  giveBack();
  for (const std::string& line : m_afterwards) {
    const std::string text = line + "\n";
    ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    static_cast<void>(ignored);
  }
  m_afterwards.clear();
  for (std::size_t i = 0; i < std::size(HANDLED); i++) {
    sigaction(HANDLED[i], &g_previous[i], nullptr);
  }
  FatalSignals::leave(giveBackOnCrash);
  sf::err().flush();
  sf::err().rdbuf(g_p_sfml_err);
  for (int* p_fd : {&g_handover.saved_stderr, &g_handover.quiet_stderr}) {
    if (*p_fd >= 0) {
      ::close(*p_fd);
      *p_fd = -1;
    }
  }
  // A stop asked for and not yet seen ends nothing later.
  g_handover.stop_requests = 0;
}

bool Terminal::isOpen() const { return m_open; }

int Terminal::getColumns() const { return m_columns; }

int Terminal::getRows() const { return m_rows; }

bool Terminal::takeRedraw() {
  if (g_handover.redraw == 0) {
    return false;
  }
  g_handover.redraw = 0;
  readSize();
  return true;
}

bool Terminal::takeStopRequest() {
  if (g_handover.stop_requests != 1) {
    return false;
  }
  // Seen: a second signal now ends the program at once.
  g_handover.stop_requests = 2;
  return true;
}

bool Terminal::hasTrueColor() const { return m_true_color; }

bool Terminal::isUtf8() const { return m_utf8; }

bool Terminal::hasPalette() const { return m_palette; }

void Terminal::readSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    m_columns = size.ws_col;
    m_rows = size.ws_row;
  } else {
    // The size every terminal starts from.
    m_columns = 80;
    m_rows = 24;
  }
}

int Terminal::write(const std::string& bytes) { return writeAll(bytes.data(), bytes.size()) ? 0 : -1; }

void Terminal::tellAfterwards(const std::string& line) { m_afterwards.push_back(line); }

std::string Terminal::read() {
  std::string bytes = std::move(m_early);
  m_early.clear();
  return bytes + readNow();
}

std::string Terminal::readNow() {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof(buffer));
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return bytes;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (static_cast<std::size_t>(count) < sizeof(buffer)) {
      return bytes;
    }
  }
}

}  // namespace ob
