#include "input/RecordSession.h"

#include <cstdint>
#include <ctime>

#include "core/Version.h"

namespace ob {

int RecordSession::openReplay(const std::string& filename, const std::string& game, const Settings& shaping) {
  m_replay_file = filename;
  m_next = 0;
  m_replaying = m_reader.read(filename, game, shaping, m_run) == 0;
  if (!m_replaying) {
    m_error = m_reader.getError();
    return -1;
  }
  return 0;
}

int RecordSession::openRecord(const std::string& filename) {
  m_record_file = filename;
  if (m_writer.create(filename) != 0) {
    m_error = m_writer.getError();
    return -1;
  }
  return 0;
}

void RecordSession::close() {
  m_replaying = false;
  m_run = RecordedRun();
  m_next = 0;
  m_writer.close();
}

bool RecordSession::isReplaying() const { return m_replaying; }
bool RecordSession::isRecording() const { return m_writer.isWriting(); }
std::string RecordSession::getReplayFile() const { return m_replay_file; }
std::string RecordSession::getRecordFile() const { return m_record_file; }
std::string RecordSession::getError() const { return m_error; }

int RecordSession::seed(int configured) const {
  if (m_replaying) {
    return m_run.seed;
  }
  return configured == 0 ? static_cast<int>(static_cast<std::uint32_t>(std::time(nullptr))) : configured;
}

int RecordSession::pathExpansionsPerStep() const {
  return m_replaying || isRecording() ? RECORDED_PATH_EXPANSIONS : 0;
}

int RecordSession::stopRecording(int result) {
  if (result != 0) {
    m_error = m_writer.getError();
  }
  return result;
}

int RecordSession::startRecording(const std::string& game, int seed, const Settings& settings) {
  return isRecording() ? stopRecording(m_writer.writeHeader(game, seed, settings)) : 0;
}

int RecordSession::record(const RecordedEvent& event) {
  return isRecording() ? stopRecording(m_writer.write(event)) : 0;
}

int RecordSession::flush() { return isRecording() ? stopRecording(m_writer.flush()) : 0; }

int RecordSession::finish(long steps) { return isRecording() ? stopRecording(m_writer.finish(steps)) : 0; }

const RecordedEvent* RecordSession::nextDue(long step) {
  while (m_replaying && m_next < m_run.events.size() && m_run.events[m_next].step <= step) {
    const RecordedEvent& event = m_run.events[m_next++];
    if (event.step == step) {
      return &event;
    }
  }
  return nullptr;
}

bool RecordSession::endsWith(long step) const { return m_replaying && m_run.hasEnd() && step + 1 >= m_run.end; }

bool RecordSession::hasEnd() const { return m_run.hasEnd(); }

bool RecordSession::cutShortAfter(long step) const {
  return m_replaying && !m_run.hasEnd() && (m_run.events.empty() || step >= m_run.events.back().step);
}

}  // namespace ob
