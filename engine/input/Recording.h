#pragma once

#include <string>
#include <utility>
#include <vector>

#include "input/RecordedRun.h"
#include "input/RecordingReader.h"
#include "input/RecordingWriter.h"

namespace ob {

/// A game's run as a text file: the engine version, the game, the random
/// seed it used, its settings, and every input event delivered with the step
/// it came in. Written while a game runs ("record"), read to run it again
/// ("replay"). One line each, a keyword first:
///
///     orbane-recording 1
///     engine 4.25
///     game fishing
///     seed 1765800000
///     setting window_horizontal_chars 80
///     event 12 keyboard press 36
///     event 13 keyboard press 0 shift control
///     event 14 mouse click 0 10.5 5.2
///     event 15 mouse wheel -1 10.5 5.2 -1
///     event 16 text 233
///     event 17 gamepad 0 connected
///     event 18 gamepad 0 press 3
///     event 19 gamepad 0 axis x -57.5
///     event 20 close
///     end 1234
///
/// Steps count every step of every game loop since start-up. Keyboard
/// events give the action (press, release, held), the key's number and the
/// modifier keys down (shift, control, alt, system), if any; mouse events
/// the action (move, click, held, wheel), the button's number (-1 for none),
/// the position in view cells and, for the wheel, its turn (positive away
/// from the user); text is one typed character's Unicode code point; gamepad
/// events the joystick, then connected, disconnected, a button's press,
/// release or held, or an axis (x, y, z, r, u, v, povx, povy) and its
/// position from -100 to 100; close is the window closed. `end` gives the
/// number of steps the run took; a recording without it (its game crashed or
/// was killed) replays until the game ends by itself. Blank lines and lines
/// starting with # are ignored. Recordings of earlier versions of the format
/// (keys without modifiers, no wheel, text or gamepad) read as they are.
///
/// This class reads and writes one (RecordingReader, RecordingWriter); a
/// game's own record and replay are RecordSession's.
class Recording {
 public:
  /// What an event line holds.
  using Event = RecordedEvent;
  static constexpr int KEYBOARD = RecordedEvent::KEYBOARD;  ///< An event's kind: a key.
  static constexpr int MOUSE = RecordedEvent::MOUSE;        ///< An event's kind: the mouse.
  static constexpr int CLOSE = RecordedEvent::CLOSE;        ///< An event's kind: the window closed.
  static constexpr int TEXT = RecordedEvent::TEXT;          ///< An event's kind: a character typed.
  static constexpr int JOYSTICK = RecordedEvent::JOYSTICK;  ///< An event's kind: a joystick.
  /// getEnd of a recording cut short.
  static constexpr long NO_END = RecordedRun::NO_END;

  Recording();
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  /// Reads a recording made by this engine for this game, whose settings
  /// that shape a run (`settings`) are as given. 0, or -1 with the reason,
  /// naming the line, in getError. Only a regular file of at most 64 MiB is
  /// read, with lines of at most 4096 characters; a message quotes at most
  /// 60 characters of a line, with anything but printable ASCII escaped.
  int load(const std::string& filename, const std::string& game,
           const std::vector<std::pair<std::string, std::string>>& settings);
  /// The same for a recording's text.
  int parse(const std::string& text, const std::string& game,
            const std::vector<std::pair<std::string, std::string>>& settings);
  /// Why load, create or a write failed.
  std::string getError() const;
  /// The seed the recorded run used.
  int getSeed() const;
  /// The number of steps the recorded run took, or NO_END.
  long getEnd() const;
  /// The recorded events in order.
  const std::vector<Event>& getEvents() const;
  /// The run read, whole.
  [[nodiscard]] const RecordedRun& getRun() const;

  /// Starts a recording; 0, or -1 with the reason in getError.
  int create(const std::string& filename);
  /// The lines that come first: version, game, seed and every setting.
  /// This and the calls below return 0, or -1 once the file cannot be
  /// written: it is closed then, with the reason in getError, and every
  /// later call returns -1.
  int writeHeader(const std::string& game, int seed,
                  const std::vector<std::pair<std::string, std::string>>& settings);
  /// One delivered event.
  int write(const Event& event);
  /// Puts what was written on disk, so a crash loses nothing before it.
  int flush();
  /// The last line, with the number of steps the run took, and the file
  /// closed.
  int finish(long steps);
  /// Whether a file is open for writing and nothing failed yet.
  [[nodiscard]] bool isWriting() const;

  /// The settings a replay must share with its recording: they shape the
  /// game's world and clock.
  static const std::vector<std::string>& shapingSettings();

 private:
  // The writer's result, its reason kept.
  int written(int result);

  RecordedRun m_run;
  RecordingReader m_reader;
  RecordingWriter m_writer;
  std::string m_error;
};

}  // namespace ob
