#pragma once

#include <string>
#include <vector>

namespace ob {

/// The text terminal the game was started from, taken over while the game
/// runs: keys arrive unbuffered and unechoed, the game draws on the
/// alternate screen without a cursor, and the mouse is reported (SGR mode,
/// buttons, wheel and movement).
///
/// However the program ends, the terminal is left as it was found: on
/// close, at exit, on a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, an uncaught
/// exception) and on a second Ctrl+C, SIGTERM or SIGHUP. The first of these
/// only asks the game to end (see takeStopRequest), so it ends as closing its
/// window would. Ctrl+Z gives the terminal back while the game is stopped.
/// There is one terminal: a second open fails, as does a terminal that
/// cannot move its cursor (TERM=dumb). Where the terminal speaks the kitty
/// keyboard protocol, keys are asked for with their releases, and the
/// terminal's own keyboard mode is given back on every ending.
class Terminal {
 public:
  Terminal();
  /// Closes it.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  /// Takes over the terminal on standard input and output; 0, or -1 with the
  /// reason in the log (not a terminal, or one is open already).
  int open();
  /// Gives the terminal back as it was found. Closing twice is harmless.
  void close();
  /// Between open and close.
  [[nodiscard]] bool isOpen() const;

  /// Columns now.
  [[nodiscard]] int getColumns() const;
  /// Rows now.
  [[nodiscard]] int getRows() const;
  /// True once after the terminal changed size or came back from a stop:
  /// the size is read again, and what it shows must be drawn anew.
  bool takeRedraw();
  /// True once after Ctrl+C, SIGTERM or SIGHUP asked the game to end.
  bool takeStopRequest();
  /// Whether the terminal says it shows 24-bit colour (COLORTERM).
  [[nodiscard]] bool hasTrueColor() const;
  /// Whether the terminal says it shows xterm's 256 colours (TERM).
  [[nodiscard]] bool hasPalette() const;
  /// Whether the terminal takes UTF-8: its locale (LC_ALL, else LC_CTYPE,
  /// else LANG) names UTF-8.
  [[nodiscard]] bool isUtf8() const;
  /// Whether the locale of this process's environment names UTF-8.
  [[nodiscard]] static bool localeIsUtf8();
  /// Whether the terminal speaks the kitty keyboard protocol, and so tells
  /// key releases: asked at open, in at most 100 ms.
  [[nodiscard]] bool hasKeyboardProtocol() const;

  /// Writes all the bytes, in one write when the terminal takes them; 0, or
  /// -1 when it cannot.
  int write(const std::string& bytes);
  /// The bytes that have arrived, without waiting; empty when none has.
  std::string read();
  /// A line for the player on the standard error stream once the terminal
  /// is given back (while the game draws, the stream is quiet).
  void tellAfterwards(const std::string& line);

 private:
  void readSize();
  void askKeyboard();
  std::string readNow();

  bool m_open;
  int m_columns;
  int m_rows;
  bool m_true_color;
  bool m_palette;
  bool m_utf8;
  bool m_keyboard_protocol;
  // What came while the keyboard was asked about, for the first read.
  std::string m_early;
  std::vector<std::string> m_afterwards;
};

}  // namespace ob
