// The log manager owns the log file and its buffer, the last words it adds
// to a crash's chain (FatalSignals) and its terminate handler, which write a
// last line before the program ends, and the listener tests use. It calls nothing above it: the step number of its lines
// comes from the function the game manager hands it. It reads log_file (its
// level is set by the game manager from log_level).
#include "core/LogManager.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "core/Config.h"
#include "core/FatalSignals.h"
#include "core/PosixIo.h"

namespace ob {

namespace {

// What a fatal signal's handler writes, kept where it reaches it without the
// log object, and touched there only with write(2).
constexpr std::size_t BUFFER_SIZE = 64 * 1024;
char g_buffer[BUFFER_SIZE];
// Bytes of g_buffer filled and not yet written. The type lets a signal handler read it whole even
// when the signal lands between two statements here.
volatile std::sig_atomic_t g_used = 0;
// Mirrors m_fd for the handler; -1 while no file is open, and the handler then writes nothing.
volatile std::sig_atomic_t g_fd = -1;
// The time of the last line, for the handler's own line.
char g_time[16] = "00:00:00";
LogManager::StepSource g_step_source = nullptr;

// Keeps install and uninstall paired: a repeated call of either does nothing.
bool g_handlers_installed = false;
std::terminate_handler g_previous_terminate = nullptr;

// The step right-aligned in four places, as every line has it.
std::size_t formatStep(char* p_out, int step) {
  char digits[16];
  std::size_t count = 0;
  const bool negative = step < 0;
  // Subtracting in unsigned gives the magnitude of every negative step, the smallest int included,
  // whose negation would overflow an int.
  unsigned value = negative ? 0u - static_cast<unsigned>(step) : static_cast<unsigned>(step);
  // Runs at least once, so step 0 still gives a digit. Digits come out last first: 42 is stored as
  // "24", padded with two spaces and read backwards into "  42"; 12345 gets no padding and takes
  // five places.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  if (negative) {
    digits[count++] = '-';
  }
  std::size_t length = 0;
  for (std::size_t pad = count; pad < 4; pad++) {
    p_out[length++] = ' ';
  }
  while (count > 0) {
    p_out[length++] = digits[--count];
  }
  return length;
}

void uninstallFatalHandlers();

// In the crash's signal handler: write(2) only.
void writeLastLine(int /*signal*/, const char* p_name) {
  const int fd = g_fd;
  if (fd < 0) {
    return;
  }
  // The waiting lines go first, so the file keeps its order and the crash line ends it.
  writeAll(fd, g_buffer, static_cast<std::size_t>(g_used));
  g_used = 0;
  char line[256];
  std::size_t length = 0;
  const auto add = [&](const char* p_text) {
    for (; *p_text != '\0' && length < sizeof(line) - 1; p_text++) {
      line[length++] = *p_text;
    }
  };
  // The time is the last logged line's, because converting the clock to local time is not
  // async-signal-safe.
  add(g_time);
  add(" ");
  // Not bounded by add, but it fits: at most 15 characters of time and a space stand before it,
  // and a step takes at most 11.
  length += formatStep(line + length, g_step_source != nullptr ? g_step_source() : 0);
  add(" LogManager::onFatalSignal(): Error! Signal ");
  add(p_name);
  add(": the program ends here.\n");
  writeAll(fd, line, length);
}

[[noreturn]] void onTerminate() {
  std::string cause = "with no exception";
  if (const std::exception_ptr p_exception = std::current_exception()) {
    try {
      std::rethrow_exception(p_exception);
    } catch (const std::exception& exception) {
      cause = std::string("by an uncaught exception: ") + exception.what();
    } catch (...) {
      cause = "by an uncaught exception of unknown type";
    }
  }
  // This form of writeLog flushes at once, so the line is in the file before the abort.
  LogManager::getInstance().writeLog("LogManager::onTerminate(): Error! std::terminate called %s: the program "
                                     "ends here.",
                                     cause.c_str());
  // The abort that follows adds no second last line.
  const std::terminate_handler previous = g_previous_terminate;
  uninstallFatalHandlers();
  if (previous != nullptr) {
    previous();
  }
  // Reached when there was no earlier handler or it returned; a terminate handler must not return.
  std::abort();
}

void installFatalHandlers() {
  // A second pass would save onTerminate as its own predecessor, and it would then call itself
  // without end.
  if (g_handlers_installed) {
    return;
  }
  FatalSignals::join(writeLastLine);
  g_previous_terminate = std::set_terminate(onTerminate);
  g_handlers_installed = true;
}

void uninstallFatalHandlers() {
  if (!g_handlers_installed) {
    return;
  }
  FatalSignals::leave(writeLastLine);
  std::set_terminate(g_previous_terminate);
  g_handlers_installed = false;
}

}  // namespace

LogManager::LogManager()
    : m_do_flush(false),
      m_log_level(0),
      m_do_time_string(true),
      m_do_step_count(true),
      m_fd(-1),
      m_listener(nullptr),
      m_step_source(nullptr),
      m_lines_written(0) {
  setType("LogManager");
}

LogManager::~LogManager() { closeFile(); }

std::string LogManager::logFileName() {
  const char* p_env = std::getenv("ORBANE_LOG");
  return p_env != nullptr ? std::string(p_env) : Config::getInstance().getLogFile();
}

int LogManager::startUp() {
  if (alreadyStarted()) {
    return -1;
  }
  const std::string file_name = logFileName();
  std::string reason;
  m_fd = openForWriting(file_name, WriteMode::EMPTIED, reason);
  if (m_fd < 0) {
    // With m_fd still negative this line goes to the standard error stream.
    writeLog("LogManager::startup(): Warning! Unable to open file '%s'.", file_name.c_str());
    return -1;
  }
  // The buffer is emptied before the descriptor is published, and the handlers join last, when
  // both are ready for them.
  g_used = 0;
  g_fd = m_fd;
  installFatalHandlers();
  Manager::startUp();
  writeLog(LOG_MANAGERS, "LogManager::startUp(): successfully started.");
  return 0;
}

void LogManager::shutDown() {
  Manager::shutDown();
  // Written before closeFile, while there is still a file to take it.
  writeLog(LOG_MANAGERS, "LogManager::shutDown(): successfully stopped.");
  closeFile();
}

void LogManager::closeFile() {
  if (m_fd < 0) {
    return;
  }
  // Flushing needs the descriptor, so it comes first; g_fd is cleared before the close so that no
  // handler writes to a closed descriptor. A second call, as from the destructor after shutDown,
  // finds m_fd at -1 and returns.
  flushBuffer();
  uninstallFatalHandlers();
  g_fd = -1;
  closeDescriptor(m_fd);
  m_fd = -1;
}

bool LogManager::flushBuffer() const {
  const std::size_t used = static_cast<std::size_t>(g_used);
  // Cleared before the write, so a crash during it does not write the same lines twice. If the
  // write fails, these lines are dropped.
  g_used = 0;
  return m_fd < 0 || writeAll(m_fd, g_buffer, used);
}

int LogManager::writeLog(int level, const char* fmt, ...) const {
  va_list args;
  va_start(args, fmt);
  // A line above the current level is not formatted at all and returns 0: with the level at 1, a
  // level 2 line is skipped.
  const int result = m_log_level < level ? 0 : writeLine(false, Urgency::AS_WORDED, fmt, args);
  va_end(args);
  return result;
}

int LogManager::writeLog(const char* fmt, ...) const {
  va_list args;
  va_start(args, fmt);
  const int result = writeLine(true, Urgency::AT_ONCE, fmt, args);
  va_end(args);
  return result;
}

int LogManager::writeWarning(int level, const char* fmt, ...) const {
  va_list args;
  va_start(args, fmt);
  // Obeys the level like a plain levelled line, but is flushed whatever its words.
  const int result = m_log_level < level ? 0 : writeLine(false, Urgency::AT_ONCE, fmt, args);
  va_end(args);
  return result;
}

int LogManager::writeLine(bool unconditional, Urgency urgency, const char* fmt, va_list args) const {
  // Formatting uses up a va_list, so the measuring pass works on a copy and the writing pass on
  // the original.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (length >= 0) {
    m_last_message.resize(static_cast<std::size_t>(length));
    std::vsnprintf(m_last_message.data(), m_last_message.size() + 1, fmt, args);
    // A ring: each line overwrites the one RECENT lines before it.
    m_recent[static_cast<std::size_t>(m_lines_written) % RECENT] = {unconditional, m_last_message};
    m_lines_written++;
  }

  std::string line;
  if (m_do_time_string) {
    const char* p_time = getTimeString();
    std::snprintf(g_time, sizeof(g_time), "%s", p_time);
    line += p_time;
    line += ' ';
  }
  if (m_do_step_count) {
    char step[16];
    line.append(step, formatStep(step, m_step_source != nullptr ? m_step_source() : 0));
    line += ' ';
  }
  if (length >= 0) {
    line += m_last_message;
  }
  line += '\n';

  bool failed = length < 0;
  if (m_fd < 0) {
    failed = !writeAll(STANDARD_ERROR, line.data(), line.size()) || failed;
  } else {
    // A line that does not fit behind the waiting ones sends them out first: 65500 bytes used and
    // a line of 80 would pass 65536.
    if (static_cast<std::size_t>(g_used) + line.size() > BUFFER_SIZE && !flushBuffer()) {
      failed = true;
    }
    // Too long for even an empty buffer, so it is written directly; the flush above has already
    // sent the earlier lines.
    if (line.size() > BUFFER_SIZE) {
      failed = !writeAll(m_fd, line.data(), line.size()) || failed;
    } else {
      std::memcpy(g_buffer + g_used, line.data(), line.size());
      // Counted only once copied: a signal in between drops this line alone.
      g_used = static_cast<std::sig_atomic_t>(static_cast<std::size_t>(g_used) + line.size());
    }
    // What says something went wrong must survive what comes next.
    const bool urgent = urgency == Urgency::AT_ONCE ||
                        (urgency == Urgency::AS_WORDED && (m_last_message.find("Error") != std::string::npos ||
                                                           m_last_message.find("Warning") != std::string::npos));
    if ((urgent || m_do_flush) && !flushBuffer()) {
      failed = true;
    }
  }
  // The listener gets the bare message, without time or step, and also when writing failed.
  if (m_listener != nullptr && length >= 0) {
    m_listener(m_last_message);
  }
  return failed ? -1 : length;
}

void LogManager::setFlush(bool do_flush) { m_do_flush = do_flush; }

bool LogManager::getFlush() const { return m_do_flush; }

void LogManager::setListener(Listener listener) { m_listener = listener; }

const std::string& LogManager::getLastMessage() const { return m_last_message; }

long LogManager::getLinesWritten() const { return m_lines_written; }

std::vector<std::string> LogManager::getRecentUnconditional(long count) const {
  std::vector<std::string> messages;
  const long kept = static_cast<long>(RECENT);
  // Older lines are overwritten, so count is cut to RECENT. The start can be negative when fewer
  // lines were written than asked for; those are skipped. Messages come oldest first.
  for (long line = m_lines_written - std::min(count, kept); line < m_lines_written; line++) {
    if (line >= 0) {
      const Recent& recent = m_recent[static_cast<std::size_t>(line) % RECENT];
      if (recent.unconditional) {
        messages.push_back(recent.message);
      }
    }
  }
  return messages;
}

void LogManager::setStepSource(StepSource source) {
  // Two copies: the object's for ordinary lines, the global for the signal handler.
  m_step_source = source;
  g_step_source = source;
}

void LogManager::setLogLevel(int log_level) { m_log_level = log_level; }


const char* getTimeString() {
  // One shared buffer: the next call overwrites the text, so a caller that keeps it must copy it.
  static char time_str[30];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
    std::snprintf(time_str, sizeof(time_str), "(time error)");
  } else {
    std::snprintf(time_str, sizeof(time_str), "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                  local.tm_sec);
  }
  return time_str;
}

}  // namespace ob
