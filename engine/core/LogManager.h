#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/Manager.h"

namespace ob {

/// Writes one line per message to the log file, or to the standard error
/// stream while no file is open. Lines start with the time and the step number.
class LogManager : public Manager {
 public:
  /// The one log.
  static LogManager& getInstance();

  ~LogManager() override;
  int startUp() override;
  void shutDown() override;

  /// Written only when the log level reaches `level`. Returns the number of
  /// characters of the message, 0 when filtered, -1 when a write failed.
  int writeLog(int level, const char* fmt, ...) const __attribute__((format(printf, 3, 4)));
  /// Always written.
  int writeLog(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));

  /// Flush after every line, so lines survive a crash.
  void setFlush(bool do_flush = true);
  /// Whether every line is flushed.
  bool getFlush() const;
  /// Levelled lines up to this level are written; 0 writes only the
  /// unconditional ones. The configuration's `log_level` sets it at start-up.
  void setLogLevel(int log_level);
  /// The current log level.
  int getLogLevel() const;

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

  /// The file the log writes to: "ORBANE_LOG" if set, else the configured one.
  static std::string logFileName();

 private:
  LogManager();

  int writeLine(const char* fmt, va_list args) const;

  bool m_do_flush;
  int m_log_level;
  bool m_do_time_string;
  bool m_do_step_count;
  std::FILE* m_p_log_file;
  Listener m_listener;
  mutable std::string m_last_message;
  mutable long m_lines_written;
};

/// "true" or "false", for log lines.
inline const char* boolToText(bool value) { return value ? "true" : "false"; }

/// The local time of day as "hh:mm:ss"; valid until the next call.
const char* getTimeString();

}  // namespace ob
