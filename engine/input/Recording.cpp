/*
 * Joins a reader and a writer behind one object: load and parse fill m_run through m_reader, and
 * the getters hand out what it holds, while the writing calls go to m_writer and leave m_run
 * alone. Both sides report through one m_error, which a success does not clear, so getError
 * describes the call just made only when that call returned -1.
 */
#include "input/Recording.h"

namespace ob {

Recording::Recording() = default;

Recording::~Recording() = default;

const std::vector<std::string>& Recording::shapingSettings() {
  static const std::vector<std::string> names = {"window_horizontal_chars", "window_vertical_chars",
                                                 "frame_time", "grid_width", "grid_height"};
  return names;
}

int Recording::load(const std::string& filename, const std::string& game,
                    const std::vector<std::pair<std::string, std::string>>& settings) {
  // A file that cannot be read leaves the previous run in m_run, whereas a refused line leaves the
  // part accepted before it.
  if (m_reader.read(filename, game, settings, m_run) != 0) {
    m_error = m_reader.getError();
    return -1;
  }
  return 0;
}

int Recording::parse(const std::string& text, const std::string& game,
                     const std::vector<std::pair<std::string, std::string>>& settings) {
  if (m_reader.parse(text, game, settings, m_run) != 0) {
    m_error = m_reader.getError();
    return -1;
  }
  return 0;
}

std::string Recording::getError() const { return m_error; }
int Recording::getSeed() const { return m_run.seed; }
long Recording::getEnd() const { return m_run.end; }
const std::vector<Recording::Event>& Recording::getEvents() const { return m_run.events; }
const RecordedRun& Recording::getRun() const { return m_run; }

int Recording::written(int result) {
  // A call on a writer that a failure has closed sets no new reason, so this copies the first one
  // again.
  if (result != 0) {
    m_error = m_writer.getError();
  }
  return result;
}

int Recording::create(const std::string& filename) { return written(m_writer.create(filename)); }

int Recording::writeHeader(const std::string& game, int seed,
                           const std::vector<std::pair<std::string, std::string>>& settings) {
  return written(m_writer.writeHeader(game, seed, settings));
}

int Recording::write(const Event& event) { return written(m_writer.write(event)); }
int Recording::flush() { return written(m_writer.flush()); }
int Recording::finish(long steps) { return written(m_writer.finish(steps)); }
bool Recording::isWriting() const { return m_writer.isWriting(); }

}  // namespace ob
