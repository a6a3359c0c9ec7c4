#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "display/Color.h"
#include "world/Vector.h"

namespace sf {
class RenderWindow;
}  // namespace sf

namespace ob {

class Terminal;

/// The grid a display shows: its size in cells, and in pixels before any
/// scaling (cell sizes, shapes and the mouse are reckoned in these pixels).
struct GridSize {
  int horizontal_pixels = 0;  ///< Width in pixels.
  int vertical_pixels = 0;    ///< Height in pixels.
  int horizontal_chars = 0;   ///< Cells across.
  int vertical_chars = 0;     ///< Cells down.

  /// A cell's width in pixels: the one reckoning of it.
  [[nodiscard]] float cellWidth() const {
    return static_cast<float>(horizontal_pixels) / static_cast<float>(horizontal_chars);
  }
  /// A cell's height in pixels.
  [[nodiscard]] float cellHeight() const {
    return static_cast<float>(vertical_pixels) / static_cast<float>(vertical_chars);
  }
  /// Whether a place in cells (a column and a row, from 0) is on the grid.
  [[nodiscard]] bool contains(float column, float row) const {
    return column >= 0.0f && row >= 0.0f && column < static_cast<float>(horizontal_chars) &&
           row < static_cast<float>(vertical_chars);
  }
};

/// Where the display manager's cells go: a window or a text terminal. The
/// display manager checks and converts what games ask for, and hands each
/// frame's cells and figures to its one surface.
class Surface {
 public:
  virtual ~Surface();

  /// One cell at its place in view cells: a code point the cell can hold
  /// (one column wide), in `ink`, on `paper` or, without it, the window's
  /// background; its glyph turned by `angle` degrees. White space shows the
  /// background alone.
  virtual void addCell(const Vector& cell, char32_t code, Rgb ink, std::optional<Rgb> paper, float angle) = 0;
  /// A filled convex figure in the grid's pixels, as a fan: its centre, then
  /// its corners in order around it. It lies over everything added before.
  virtual void addFigure(std::span<const Vector> fan, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t alpha) = 0;
  /// What comes next lies over everything added so far.
  virtual void endLayer() = 0;
  /// Puts what was added so far where it is shown (not yet on screen).
  virtual void flush() = 0;
  /// Shows the frame and starts the next one.
  virtual void present() = 0;
  /// Follows the size the surface has now.
  virtual void fit() = 0;
  /// A position as the surface reports it (a window's pixels) to view cells.
  [[nodiscard]] virtual Vector windowToSpaces(const Vector& position) const = 0;
  /// Saves the frame being drawn to a PNG once it is shown; 0, or -1 with the
  /// reason in the log.
  virtual int saveScreenshot(const std::string& filename) = 0;
  /// The window, for those that read its events; null for a terminal.
  [[nodiscard]] virtual sf::RenderWindow* renderWindow() const;
  /// The window, for a caller that may draw on it directly: the frame is
  /// then drawn and shown even if its cells did not change.
  [[nodiscard]] virtual sf::RenderWindow* windowToDrawOn();
  /// The size glyphs are drawn at in pixels; 0 where there are no pixels.
  [[nodiscard]] virtual unsigned characterSize() const;
  /// The terminal, for those that read its keys; null for a window.
  [[nodiscard]] virtual Terminal* terminal() const;
  /// Draws this code point with that tile of a tileset; -1 where the
  /// surface has no tileset or no such tile.
  virtual int mapTile(char32_t code, int tile);
  /// Whether the game must wait: the surface cannot show the grid now (a
  /// terminal too small for it).
  [[nodiscard]] virtual bool isHeld() const;
  /// The bytes the last frame sent, where frames go out as bytes; else 0.
  [[nodiscard]] virtual std::size_t frameBytes() const;
};

}  // namespace ob
