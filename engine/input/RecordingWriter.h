#pragma once

#include <string>
#include <utility>
#include <vector>

#include "input/RecordedRun.h"

namespace ob {

/// Writes a recording (the format is described with Recording). Every call
/// returns 0, or -1 once the file cannot be written: it is cut back to its
/// last whole flush and closed then, with the reason in getError, and every
/// later call returns -1. What is cut back replays as a run cut short.
class RecordingWriter {
 public:
  RecordingWriter();
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  /// Starts the file anew.
  int create(const std::string& filename);
  /// The lines that come first: version, game, seed and every setting.
  int writeHeader(const std::string& game, int seed, const std::vector<std::pair<std::string, std::string>>& settings);
  /// One delivered event; kinds no reader knows are left out.
  int write(const RecordedEvent& event);
  /// Puts what was written on disk, so a crash loses nothing before it.
  int flush();
  /// The last line, with the number of steps the run took, and the file
  /// closed.
  int finish(long steps);
  /// Closes the file without an end line, after what was written: a
  /// recording cut short.
  void close();
  /// Whether a file is open and nothing failed yet.
  [[nodiscard]] bool isWriting() const;
  /// Why a call failed.
  [[nodiscard]] std::string getError() const;

 private:
  int failed(int error);

  // The file being written, and what is written but not yet in it.
  int m_fd;
  std::string m_pending;
  // Where the file ended at the last flush that reached it.
  long m_flushed;
  long m_last_step;
  std::string m_error;
};

}  // namespace ob
