#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>

#include "core/Manager.h"
#include "display/Color.h"
#include "display/Surface.h"
#include "world/Vector.h"

namespace sf {
class RenderWindow;
}  // namespace sf

namespace ob {

/// Where drawText puts a string relative to its position.
enum TextAlignment : std::int32_t {
  ALIGN_LEFT = 0,
  ALIGN_CENTER,
  ALIGN_RIGHT,
};

/// Draws the world as coloured glyphs on a grid of character cells, on its
/// one surface: a window, or the text terminal the game was started from
/// (`display:terminal`). Headless, it has none and every drawing fails
/// quietly with -1.
///
/// A cell holds one Unicode code point. Text is UTF-8, one cell per code
/// point; a byte that is not part of well-formed UTF-8 draws as U+FFFD, one
/// cell per byte, so nothing vanishes and plain ASCII draws as it always
/// did. A character a terminal would give two columns (East Asian wide,
/// most emoji) or none (a combining mark) draws as U+FFFD too, so one cell
/// stays one cell in both displays; the log says so once per character.
/// Box drawing (U+2500 to U+257F) and block elements (U+2580 to U+259F) are
/// drawn in the window as shapes that fill the cell exactly, so lines join
/// their neighbours and blocks meet edge to edge at any window size.
///
/// A cell is drawn on the window's background colour unless it names its
/// own (drawCell, drawText with a background). A cell drawn at a higher
/// altitude hides the cell below it whole, glyph included.
///
/// Everything drawn in a frame is collected, in call order, and drawn in one
/// batch when the frame is shown. The grid keeps its proportions at any
/// window size: it is scaled to fit and centred, with bars of the background
/// colour around it.
class DisplayManager : public Manager {
 public:
  /// The one display.
  static DisplayManager& getInstance() {
    static DisplayManager display_manager;
    return display_manager;
  }

  ~DisplayManager() override;
  int startUp() override;
  void shutDown() override;

  /// One glyph over a cell-sized rectangle of the background colour, at a
  /// world position. The angle is in degrees.
  int drawCharacter(const Vector& world_pos, char ch, std::uint8_t r, std::uint8_t g,
                    std::uint8_t b, float angle) const;
  /// The same in one of the eight colours.
  int drawCharacter(const Vector& world_pos, char ch, Color color, float angle = 0.0f) const;
  /// One glyph of any code point over the window's background colour.
  int drawCharacter(const Vector& world_pos, char32_t code, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    float angle) const;
  /// The same in one of the eight colours.
  int drawCharacter(const Vector& world_pos, char32_t code, Color color, float angle = 0.0f) const;
  /// One cell with a background of its own: `code` in `ink` on `background`.
  int drawCell(const Vector& world_pos, char32_t code, Rgb ink, Rgb background) const;
  /// The same in the eight colours.
  int drawCell(const Vector& world_pos, char32_t code, Color ink, Color background) const;
  /// One cell per code point of the UTF-8 text on the row of the position,
  /// on the window's background colour.
  int drawText(const Vector& world_pos, const std::string& text, TextAlignment alignment,
               Color color) const;
  /// The same, each cell on a background of its own colour.
  int drawText(const Vector& world_pos, const std::string& text, TextAlignment alignment, Color color,
               Color background) const;
  /// With a tileset (`font_file` naming a PNG sheet), draws `code` with the
  /// sheet's tile number `tile` (0 to 255, row by row) instead of the tile
  /// code page 437 gives it. 0, or -1 with the reason in the log.
  int mapTile(char32_t code, int tile);
  /// A filled convex figure in the grid's pixels, as a fan: its centre, then
  /// its corners in order around it. It lies over everything drawn before it
  /// and under what is drawn after, as a cell does. -1 with nothing to draw on.
  int drawFigure(std::span<const Vector> fan, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                 std::uint8_t alpha) const;
  /// Shows what was drawn since the last call and clears the window.
  int presentFrame();
  /// Draws what has been collected so far. Whatever draws on the window
  /// directly flushes first, so the order of drawing holds.
  void flush() const;
  /// Ends a layer of cells: what is drawn next lies over everything drawn so
  /// far, backgrounds included. Within a layer, every cell's background is
  /// drawn before every glyph, so neighbours never cut each other's ink; a
  /// cell drawn again at the same place replaces the earlier one. The world
  /// ends a layer after each altitude.
  void endLayer() const;

  /// Saves what the window shows to a PNG file: the frame being drawn, once
  /// presentFrame shows it (or shutDown ends the program). 0, or -1 with the
  /// reason in the log when there is no window or the file cannot be written.
  int saveScreenshot(const std::string& filename);

  /// Fits the grid to the window's present size (letterbox). The window and
  /// input managers call it when the size changes.
  void fitToWindow();
  /// A position in the window's pixels to view cells, through the letterbox.
  /// Positions on the bars are clamped to the nearest cell of the grid.
  Vector windowToSpaces(const Vector& window_pixels) const;

  /// The grid's size in cells and pixels, and so its cells' size.
  [[nodiscard]] const GridSize& getGrid() const;
  /// Cells across.
  int getHorizontalChars() const;
  /// Cells down.
  int getVerticalChars() const;
  /// The grid's width in pixels before any scaling (the configured width).
  int getHorizontalPixels() const;
  /// The grid's height in pixels before any scaling (the configured height).
  int getVerticalPixels() const;
  /// The character size glyphs are drawn at, in pixels.
  unsigned getCharacterSize() const;
  /// Null before start-up, headless, in a terminal and after shut-down.
  /// Taking it says the caller may draw on the window directly: this frame
  /// is then drawn and shown even if no cell of it changed (a frame whose
  /// cells, figures and view are those shown last is otherwise not drawn
  /// again, and the window keeps showing it).
  sf::RenderWindow* getRenderWindow() const;
  /// The window, for reading its events and what its devices hold (the
  /// input manager's); null where getRenderWindow is. Taking it does not
  /// make the frame drawn.
  [[nodiscard]] sf::RenderWindow* getEventWindow() const;
  /// The terminal the game is shown in (`display:terminal`), or null.
  [[nodiscard]] Terminal* getTerminal() const;
  /// Whether the game must wait for its display: a terminal too small for
  /// the grid. The game loop takes no steps meanwhile.
  [[nodiscard]] bool isHeld() const;
  /// The bytes the last frame sent to the terminal; 0 in a window.
  [[nodiscard]] std::size_t getFrameBytes() const;

 private:
  DisplayManager();

  [[nodiscard]] bool hasSurface() const;
  int addCell(const Vector& world_pos, char32_t code, Rgb ink, std::optional<Rgb> paper, float angle) const;
  int drawCodes(const Vector& world_pos, const std::string& text, TextAlignment alignment, Rgb ink,
                std::optional<Rgb> paper) const;
  [[nodiscard]] char32_t cellCode(char32_t code) const;

  std::unique_ptr<Surface> m_p_surface;
  GridSize m_grid;
  // The characters a cell cannot hold that the log has told of.
  mutable std::unordered_set<char32_t> m_told;
};

/// The width of one cell in pixels.
float cellWidth();
/// The height of one cell in pixels.
float cellHeight();

/// View cells to window pixels.
Vector spacesToPixels(const Vector& spaces);
/// Window pixels to view cells.
Vector pixelsToSpaces(const Vector& pixels);

}  // namespace ob
