#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ob {

/// A game's run as a text file: the engine version, the game, the random
/// seed it used, its settings, and every keyboard and mouse event delivered
/// with the step it came in. Written while a game runs ("record"), read to
/// run it again ("replay"). One line each, a keyword first:
///
///     orbane-recording 1
///     engine 4.25
///     game fishing
///     seed 1765800000
///     setting window_horizontal_chars 80
///     event 12 keyboard press 36
///     event 14 mouse click 0 10.5 5.2
///     event 20 close
///     end 1234
///
/// Steps count every step of every game loop since start-up. Keyboard
/// events give the action (press, release, held) and the key's number;
/// mouse events the action (move, click, held), the button's number (-1 for
/// none) and the position in view cells; close is the window closed. `end`
/// gives the number of steps the run took; a recording without it (its game
/// crashed or was killed) replays until the game ends by itself. Blank lines
/// and lines starting with # are ignored.
class Recording {
 public:
  /// What an event line holds.
  struct Event {
    long step;         ///< The step it is delivered in.
    int kind;          ///< KEYBOARD, MOUSE or CLOSE.
    int action;        ///< The keyboard or mouse action.
    int code;          ///< The key, or the mouse button.
    float x;           ///< The mouse position in view cells.
    float y;           ///< The mouse position in view cells.
  };
  static constexpr int KEYBOARD = 0;  ///< An event's kind: a key.
  static constexpr int MOUSE = 1;     ///< An event's kind: the mouse.
  static constexpr int CLOSE = 2;     ///< An event's kind: the window closed.
  /// getEnd of a recording cut short.
  static constexpr long NO_END = -1;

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
  /// Why load or create failed.
  std::string getError() const;
  /// The seed the recorded run used.
  int getSeed() const;
  /// The number of steps the recorded run took, or NO_END.
  long getEnd() const;
  /// The recorded events in order.
  const std::vector<Event>& getEvents() const;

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
  int fail(long line, const std::string& reason);
  int writeFailed(int error);

  std::string m_error;
  int m_seed;
  long m_end;
  std::vector<Event> m_events;
  // The file being written, and what is written but not yet in it.
  int m_fd;
  std::string m_pending;
  // Where the file ended at the last flush that reached it.
  long m_flushed;
};

}  // namespace ob
