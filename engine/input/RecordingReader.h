#pragma once

#include <string>
#include <utility>
#include <vector>

#include "input/RecordedRun.h"

namespace ob {

/// Reads a recording (the format is described with Recording): one table
/// of line kinds and one of event kinds, each line refused with its number
/// and the reason. Only a regular file of at most 64 MiB is read, with lines
/// of at most 4096 characters; a message quotes at most 60 characters of a
/// line, with anything but printable ASCII escaped.
class RecordingReader {
 public:
  /// A setting's name and value.
  using Settings = std::vector<std::pair<std::string, std::string>>;

  /// Reads a recording made by this engine for this game, whose settings
  /// that shape a run are as given, into `run`. 0, or -1 with the reason,
  /// naming the line, in getError.
  int read(const std::string& filename, const std::string& game, const Settings& settings, RecordedRun& run);
  /// The same for a recording's text.
  int parse(const std::string& text, const std::string& game, const Settings& settings, RecordedRun& run);
  /// Why read or parse failed.
  [[nodiscard]] std::string getError() const;

 private:
  std::string m_error;
};

}  // namespace ob
