#include "core/LogManager.h"

#include <cstdlib>
#include <ctime>

#include "core/Config.h"
#include "core/GameManager.h"

namespace ob {

LogManager::LogManager()
    : m_do_flush(false),
      m_log_level(0),
      m_do_time_string(true),
      m_do_step_count(true),
      m_p_log_file(nullptr),
      m_listener(nullptr),
      m_lines_written(0) {
  setType("LogManager");
}

LogManager::~LogManager() {
  if (m_p_log_file != nullptr) {
    std::fclose(m_p_log_file);
  }
}

LogManager& LogManager::getInstance() {
  static LogManager log_manager;
  return log_manager;
}

std::string LogManager::logFileName() {
  const char* p_env = std::getenv("ORBANE_LOG");
  return p_env != nullptr ? std::string(p_env) : Config::getInstance().getLogFile();
}

int LogManager::startUp() {
  if (alreadyStarted()) {
    return -1;
  }
  const std::string file_name = logFileName();
  m_p_log_file = std::fopen(file_name.c_str(), "w");
  if (m_p_log_file == nullptr) {
    writeLog("LogManager::startup(): Warning! Unable to open file '%s'.", file_name.c_str());
    return -1;
  }
  Manager::startUp();
  writeLog(5, "LogManager::startUp(): successfully started.");
  return 0;
}

void LogManager::shutDown() {
  Manager::shutDown();
  writeLog(5, "LogManager::shutDown(): successfully stopped.");
  if (m_p_log_file != nullptr) {
    std::fclose(m_p_log_file);
    m_p_log_file = nullptr;
  }
}

int LogManager::writeLog(int level, const char* fmt, ...) const {
  if (m_log_level < level) {
    return 0;
  }
  va_list args;
  va_start(args, fmt);
  const int result = writeLine(fmt, args);
  va_end(args);
  return result;
}

int LogManager::writeLog(const char* fmt, ...) const {
  va_list args;
  va_start(args, fmt);
  const int result = writeLine(fmt, args);
  va_end(args);
  return result;
}

int LogManager::writeLine(const char* fmt, va_list args) const {
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (length >= 0) {
    m_last_message.resize(static_cast<std::size_t>(length));
    std::vsnprintf(m_last_message.data(), m_last_message.size() + 1, fmt, args);
    m_lines_written++;
  }

  std::FILE* p_out = m_p_log_file != nullptr ? m_p_log_file : stderr;
  bool failed = length < 0;
  if (m_do_time_string && std::fprintf(p_out, "%s ", getTimeString()) < 0) {
    failed = true;
  }
  if (m_do_step_count &&
      std::fprintf(p_out, "%4d ", GameManager::getInstance().getStepCount()) < 0) {
    failed = true;
  }
  if (length >= 0 &&
      (std::fwrite(m_last_message.data(), 1, m_last_message.size(), p_out) != m_last_message.size() ||
       std::fputs("\n", p_out) < 0)) {
    failed = true;
  }
  if (m_do_flush && std::fflush(p_out) != 0) {
    failed = true;
  }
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

void LogManager::setLogLevel(int log_level) { m_log_level = log_level; }

int LogManager::getLogLevel() const { return m_log_level; }

const char* getTimeString() {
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
