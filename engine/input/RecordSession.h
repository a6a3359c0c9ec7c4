#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "events/EventJoystick.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventText.h"
#include "input/RecordedRun.h"
#include "input/RecordingReader.h"
#include "input/RecordingWriter.h"

namespace ob {

class Config;

/// A run's record and replay, in one place. The input manager opens it from
/// the configuration (`replay`, `record`) when it starts and closes it when
/// it stops; the game manager seeds the generator with its seed and the path
/// manager asks it for the search's budget; while replaying, it gives the
/// events due at each step, which the input manager delivers; and the input
/// manager hands it every event it delivers, to be recorded.
///
/// The files' own classes: RecordingWriter writes a recording's lines,
/// RecordingReader reads them back into a RecordedRun (its RecordedEvents
/// and end), and Recording is the facade for tools that read and write
/// recordings themselves; RecordingFormat holds the line format they share.
class RecordSession {
 public:
  /// Settings by key, as text.
  using Settings = RecordingReader::Settings;

  /// Opens what the configuration asks for (`replay`, `record`), saying so
  /// in the log; 0, or -1 with the reason in the log.
  int open(const Config& config);
  /// Reads the recording to replay; 0, or -1 with the reason in getError.
  int openReplay(const std::string& filename, const std::string& game, const Settings& shaping);
  /// Reads the recording this program is to replay, checking it against the
  /// configured settings that shape a run (Recording::shapingSettings).
  int openReplay(const std::string& filename, const Settings& configured);
  /// Starts the file to record into; 0, or -1 with the reason in getError.
  int openRecord(const std::string& filename);
  /// Ends both without another line written; a recording being written is
  /// left as far as it was flushed.
  void close();

  /// Whether a recording is being replayed.
  [[nodiscard]] bool isReplaying() const;
  /// Whether the run is being recorded.
  [[nodiscard]] bool isRecording() const;
  /// The recording replayed, or "".
  [[nodiscard]] std::string getReplayFile() const;
  /// The file recorded into, or "".
  [[nodiscard]] std::string getRecordFile() const;
  /// Why the last call that failed did.
  [[nodiscard]] std::string getError() const;

  /// The seed the run uses: the recorded one while replaying, otherwise the
  /// configured one (-1 leaves the generator unseeded, 0 asks for the
  /// clock's, which is given then).
  [[nodiscard]] int seed(int configured) const;
  /// Settles the run's seed (seed), and starts the recording with it (an
  /// unseeded generator runs as if seeded with 1); 0, or -1 as
  /// startRecording.
  int begin(int configured_seed, const Settings& settings);
  /// The seed begin settled: -1 leaves the generator unseeded.
  [[nodiscard]] int getSeed() const;
  /// Path-search expansions per step: a fixed count while the run is
  /// recorded or replayed, so the same run finds the same paths; 0 (the
  /// time left in each frame) otherwise.
  [[nodiscard]] int pathExpansionsPerStep() const;

  /// The recording's first lines, with the seed the run uses; once only, a
  /// later call writes nothing. This and the calls below return 0, or -1
  /// when the file cannot be written: recording stops then, with the reason
  /// in getError.
  int startRecording(const std::string& game, int seed, const Settings& settings);
  /// The same for this program.
  int startRecording(int seed, const Settings& settings);
  /// One delivered event.
  int record(const RecordedEvent& event);
  /// What was recorded, on disk.
  int flush();
  /// The end line, and the file closed.
  int finish(long steps);

  /// The next replayed event due at this step, or nullptr once there is
  /// none; events of earlier steps not delivered then are skipped.
  const RecordedEvent* nextDue(long step);
  /// Whether the replayed run ends with this step.
  [[nodiscard]] bool endsWith(long step) const;
  /// Whether the replayed run says where it ended.
  [[nodiscard]] bool hasEnd() const;
  /// Whether the replayed run, cut short without its end line, has nothing
  /// left after this step.
  [[nodiscard]] bool cutShortAfter(long step) const;

 private:
  int stopRecording(int result);

  std::string m_replay_file;
  std::string m_record_file;
  bool m_replaying = false;
  RecordedRun m_run;
  std::size_t m_next = 0;
  RecordingReader m_reader;
  RecordingWriter m_writer;
  std::string m_error;
  int m_seed = -1;
  // The recording's header is written.
  bool m_started = false;
};

/// An event the replay delivers.
using ReplayedEvent = std::variant<EventKeyboard, EventMouse, EventText, EventJoystick>;

/// A delivered key as the recording keeps it, at its step.
[[nodiscard]] RecordedEvent toRecorded(const EventKeyboard& keyboard, long step);
/// A delivered mouse event as the recording keeps it, at its step.
[[nodiscard]] RecordedEvent toRecorded(const EventMouse& mouse, long step);
/// A delivered character as the recording keeps it, at its step.
[[nodiscard]] RecordedEvent toRecorded(const EventText& text, long step);
/// A delivered joystick event as the recording keeps it, at its step.
[[nodiscard]] RecordedEvent toRecorded(const EventJoystick& joystick, long step);
/// The window closing, at its step.
[[nodiscard]] RecordedEvent closeRecorded(long step);
/// The event a recorded one delivers again; nothing for the window's
/// closing, which ends the replay instead.
[[nodiscard]] std::optional<ReplayedEvent> fromRecorded(const RecordedEvent& recorded);

}  // namespace ob
