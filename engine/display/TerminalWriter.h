#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/Color.h"

namespace ob {

/// One cell as a terminal shows it: a character in a colour on a colour.
struct TerminalCell {
  char32_t code = U' ';  ///< The character.
  Rgb ink;               ///< Its colour.
  Rgb paper;             ///< The colour behind it.
  bool operator==(const TerminalCell& other) const = default;
};

/// How many colours a terminal shows.
enum class ColourDepth : std::uint8_t {
  EIGHT,       ///< The ANSI colours: black, and the bright seven.
  PALETTE,     ///< xterm's 256: the 6 x 6 x 6 cube and the greys.
  TRUE_COLOR,  ///< Any, as red, green and blue.
};

/// Turns each frame of a grid of cells into the fewest bytes that bring a
/// terminal from what it shows to the frame: only the cells that changed,
/// the shortest cursor move to each, a colour only where it changes (also
/// across frames), and the whole wrapped in synchronized output (DEC mode
/// 2026), which terminals that do not know it ignore, so a frame is never
/// seen half drawn. A frame with nothing changed is no bytes at all.
///
/// The eight named colours are the bright ANSI ones (black the normal one),
/// as bright as in a window; other colours the nearest the depth has.
/// Characters go out as UTF-8, or, where the terminal does not take UTF-8,
/// as ASCII stand-ins ('+', '-', '|', '#', '?').
class TerminalWriter {
 public:
  /// A grid of columns x rows cells shown with its top left at (left, top)
  /// of the terminal (from 0), on the background colour.
  TerminalWriter(int columns, int rows, Rgb background, ColourDepth depth, bool utf8);

  /// Where the grid's top left is; the next frame clears the screen and
  /// draws every cell that is not plain background.
  void place(int left, int top);
  /// The terminal's screen and colours are unknown (cleared, resized, given
  /// back and taken again): the next frame draws everything.
  void forget();

  /// The bytes that show `cells` (columns x rows, row by row); empty when
  /// the terminal shows them already.
  [[nodiscard]] std::string frame(const std::vector<TerminalCell>& cells);

  /// The SGR parameters of a colour, as ink or as background.
  [[nodiscard]] static std::string colourCode(Rgb colour, bool background, ColourDepth depth);

 private:
  void moveTo(std::string& out, int index) const;
  void appendCode(std::string& out, char32_t code) const;

  int m_columns;
  Rgb m_background;
  ColourDepth m_depth;
  bool m_utf8;
  int m_left;
  int m_top;
  bool m_whole;
  std::vector<TerminalCell> m_shown;
  // The terminal's colours and cursor (a cell of the grid), when known.
  std::optional<Rgb> m_ink;
  std::optional<Rgb> m_paper;
  int m_cursor;
};

}  // namespace ob
