#pragma once

#include <array>
#include <cstdarg>
#include <string>
#include <vector>

#include "core/Manager.h"

namespace ob {

/// The log's levels: `log_level` N writes every line of level N or less;
/// lines without a level are always written.
enum LogLevel : int {
  LOG_NOTICE = 1,        ///< What a run did: files loaded, connections, sprites read again.
  LOG_MINOR = 2,         ///< Small matters: a setting applied, a call made too early.
  LOG_MANAGERS = 5,      ///< Each manager's start and stop, look-ups, moves refused, searches ended.
  LOG_MOVES = 10,        ///< Every collision and every move.
  LOG_IO = 15,           ///< Sockets, keys and sprite frames in detail.
  LOG_RECORDS = 20,      ///< Records and sprite files, line by line.
  LOG_TRACE = 25,        ///< Records attribute by attribute, figures drawn.
  LOG_COORDINATES = 30,  ///< Every conversion between cells and pixels.
};

/// Writes one line per message to the log file, or to the standard error
/// stream while no file is open. Lines start with the time and the step number.
///
/// Lines are kept in a buffer and written out when it fills, at every
/// unconditional line and every warning or error, after every line while
/// `setFlush` is on, and when the log stops. While the file is open, a fatal
/// signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE) or `std::terminate` still puts
/// every line written so far into the file, with one last line naming the
/// cause, before the program ends as it would have.
class LogManager : public Manager {
 public:
  /// The one log.
  static LogManager& getInstance() {
    static LogManager log_manager;
    return log_manager;
  }

  ~LogManager() override;
  int startUp() override;
  void shutDown() override;

  /// Written only when the log level reaches `level`. Returns the number of
  /// characters of the message, 0 when filtered, -1 when a write failed.
  int writeLog(int level, const char* fmt, ...) const __attribute__((format(printf, 3, 4)));
  /// Always written, and on disk at once: what must survive a crash.
  int writeLog(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  /// A warning or an error written only when the log level reaches
  /// `level`, and then on disk at once, as an unconditional line is.
  int writeWarning(int level, const char* fmt, ...) const __attribute__((format(printf, 3, 4)));

  /// Flush after every line, so lines survive a crash.
  void setFlush(bool do_flush = true);
  /// Whether every line is flushed.
  bool getFlush() const;
  /// Levelled lines up to this level are written; 0 writes only the
  /// unconditional ones. The configuration's `log_level` sets it at start-up.
  void setLogLevel(int log_level);
  /// The current log level.
  int getLogLevel() const { return m_log_level; }

  /// Called with the message of every line written, after it is written;
  /// nullptr for none. For tools that report the engine's messages themselves.
  using Listener = void (*)(const std::string& message);
  /// Sets the listener; nullptr removes it.
  void setListener(Listener listener);

  /// The text of the last line written (without its time and step), and how
  /// many lines have been written, so callers can tell whether a step wrote one.
  const std::string& getLastMessage() const;
  /// Lines written since the program started.
  long getLinesWritten() const;
  /// The unconditional messages among the last `count` lines written (at
  /// most the last 16 lines are kept), oldest first: what a manager that
  /// failed to start said about it.
  [[nodiscard]] std::vector<std::string> getRecentUnconditional(long count) const;

  /// Where a line's step number comes from; the game manager gives its own.
  using StepSource = int (*)();
  /// Takes lines' step numbers from `source` from now on (0 with none).
  void setStepSource(StepSource source);

  /// The file the log writes to: "ORBANE_LOG" if set, else the configured one.
  static std::string logFileName();

 private:
  LogManager();

  // When a line goes to disk: with the next urgent one, at once, or at once
  // if its text calls itself a warning or an error (a game's own leveled
  // lines, as they always were; the engine's say so by writeWarning).
  enum class Urgency { AT_ONCE, AS_WORDED };
  int writeLine(bool unconditional, Urgency urgency, const char* fmt, va_list args) const;
  // Puts the buffered lines into the file; false when that failed.
  bool flushBuffer() const;
  void closeFile();

  static constexpr std::size_t RECENT = 16;
  struct Recent {
    bool unconditional = false;
    std::string message;
  };

  bool m_do_flush;
  int m_log_level;
  bool m_do_time_string;
  bool m_do_step_count;
  // The open log file, or -1: lines go to the standard error stream then.
  int m_fd;
  Listener m_listener;
  StepSource m_step_source;
  mutable std::string m_last_message;
  mutable long m_lines_written;
  mutable std::array<Recent, RECENT> m_recent;
};

/// "true" or "false", for log lines.
inline const char* boolToText(bool value) { return value ? "true" : "false"; }

/// The local time of day as "hh:mm:ss"; valid until the next call.
const char* getTimeString();

}  // namespace ob
