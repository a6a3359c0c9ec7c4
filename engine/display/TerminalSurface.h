#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/Color.h"
#include "display/Surface.h"
#include "display/TerminalWriter.h"

namespace ob {

class Config;
class Terminal;

/// The grid drawn in the text terminal the game started from: each cell one
/// character in its colour on the background colour, the grid centred in a
/// larger terminal. A frame sends only what changed since the last, in one
/// write, wrapped in synchronized output (TerminalWriter). A terminal too
/// small for the grid says so instead, and the game is held (isHeld) until
/// it is made large enough.
///
/// Characters go out as UTF-8 where the terminal's locale says UTF-8;
/// elsewhere as ASCII stand-ins ('+', '-' and '|' for box lines, '#' for
/// blocks, '?' for the rest), which the log says once. A cell with a
/// background of its own shows it.
///
/// Colours are 24-bit where the terminal says it has them (COLORTERM), the
/// nearest of xterm's 256 where TERM says so, else the eight ANSI colours,
/// the named ones as bright as in a window. A figure colours the
/// background of the cells whose middle it covers (or the cell under its
/// centre, when it is smaller than a cell). Glyphs are not turned.
class TerminalSurface : public Surface {
 public:
  TerminalSurface();
  ~TerminalSurface() override;

  /// Takes over the terminal for the grid; 0, or -1 with the reason in the log.
  int open(const GridSize& grid, const Config& config);

  void addCell(const Vector& cell, char32_t code, Rgb ink, std::optional<Rgb> paper, float angle) override;
  void addFigure(std::span<const Vector> fan, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                 std::uint8_t alpha) override;
  void endLayer() override;
  void flush() override;
  void present() override;
  void fit() override;
  /// A terminal position (column and row from 0) to view cells.
  [[nodiscard]] Vector windowToSpaces(const Vector& position) const override;
  /// There are no pixels to save: -1, with the reason in the log.
  int saveScreenshot(const std::string& filename) override;
  [[nodiscard]] Terminal* terminal() const override;
  [[nodiscard]] bool isHeld() const override;
  [[nodiscard]] std::size_t frameBytes() const override;

 private:
  [[nodiscard]] TerminalCell blank() const;
  void placeGrid();
  std::string tooSmall() const;

  std::unique_ptr<Terminal> m_p_terminal;
  std::unique_ptr<TerminalWriter> m_p_writer;
  GridSize m_grid;
  Rgb m_background;
  // This frame's cells.
  std::vector<TerminalCell> m_frame;
  // Where the grid's top-left cell is in the terminal; whether it fits.
  int m_left;
  int m_top;
  bool m_fits;
  // The message that it does not fit is to be shown.
  bool m_tell_size;
  std::size_t m_frame_bytes;
};

}  // namespace ob
