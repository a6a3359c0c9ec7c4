#pragma once

#include <memory>
#include <string>

#include "display/Color.h"
#include "display/FontFile.h"
#include "display/Surface.h"

namespace sf {
class Font;
}  // namespace sf

namespace ob {

class CellBatch;
class Config;
class Tileset;

/// The window: an SFML window showing the grid letterboxed, its cells drawn
/// through one batch, and screenshots of it.
///
/// The grid keeps its proportions at any window size: it is scaled to fit
/// (by a whole number with `scaling:integer`, where the window allows) and
/// centred, with bars of the background colour around it.
///
/// Its glyphs come from a TrueType font or, when `font_file` names a PNG
/// sheet, from a tileset.
///
/// A frame whose cells, figures and view are exactly those shown last is
/// not drawn again, and the window keeps showing it: an unchanged frame
/// costs almost nothing. Once a second it is drawn anyway (a window
/// uncovered without a compositor may have lost what it showed), and always
/// when someone took the window to draw on it or a screenshot is asked for.
class WindowSurface : public Surface {
 public:
  WindowSurface();
  ~WindowSurface() override;

  /// Opens the window and its font for the grid. A grid of 0 pixels takes
  /// the desktop's size, and fullscreen may give another: `grid` is updated.
  /// 0, or -1 with the reason in the log and nothing left open.
  int open(GridSize& grid, const Config& config);

  void addCell(const Vector& cell, char32_t code, Rgb ink, std::optional<Rgb> paper, float angle) override;
  void addFigure(std::span<const Vector> fan, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                 std::uint8_t alpha) override;
  void endLayer() override;
  void flush() override;
  void present() override;
  void fit() override;
  [[nodiscard]] Vector windowToSpaces(const Vector& position) const override;
  int saveScreenshot(const std::string& filename) override;
  [[nodiscard]] sf::RenderWindow* renderWindow() const override;
  [[nodiscard]] sf::RenderWindow* windowToDrawOn() override;
  [[nodiscard]] unsigned characterSize() const override;
  int mapTile(char32_t code, int tile) override;

 private:
  int createWindow(GridSize& grid, const Config& config);
  int openGlyphs(const Config& config);
  void warnIfGlyphsOverflow() const;
  void saveRequestedScreenshot();

  // What the font reads its glyphs from: declared first, it outlives the font.
  FontFile m_font_file;
  std::unique_ptr<sf::Font> m_p_font;
  std::unique_ptr<sf::RenderWindow> m_p_window;
  std::unique_ptr<Tileset> m_p_tileset;
  std::unique_ptr<CellBatch> m_p_batch;
  GridSize m_grid;
  Color m_background;
  unsigned m_character_size;
  bool m_integer_scaling;
  std::string m_screenshot;
  // This frame is not only the batch's cells: it was drawn in parts, or
  // someone took the window to draw on it.
  bool m_drawn_apart = false;
  // Frames in a row left as shown because nothing of them changed.
  int m_unchanged_frames = 0;
  // A frame was presented since the window opened.
  bool m_presented = false;
};

}  // namespace ob
