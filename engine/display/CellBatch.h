#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "display/Color.h"
#include "world/Vector.h"

namespace sf {
class Color;
class Font;
class RenderTarget;
}  // namespace sf

namespace ob {

class Tileset;

/// The cells and figures of a frame, batched into one vertex array drawn in
/// one call, and the geometry of a cell's glyph.
///
/// A cell is a background rectangle one cell in size, BACKGROUND_LEFT of a
/// cell left of the cell's pixel position and BACKGROUND_DOWN of a cell below
/// it, and the cell's glyph standing at that position. Cells come in layers (the world
/// draws one per altitude): within a layer every background is drawn before
/// every glyph, so no glyph loses ink to a neighbour's background, and a cell
/// drawn again at the same place replaces the earlier one, as a cell drawn
/// over always did. A later layer's backgrounds hide what earlier layers
/// drew under them, and a later layer's cell at the same whole cell of the
/// grid hides the glyph an earlier layer left there, ink past its box
/// included; a background with nothing under it is left out.
///
/// Box drawing and block elements are shapes that fill the cell's box
/// exactly. With a tileset, a cell's box is the cell itself and its glyph
/// the tile, filling it.
class CellBatch {
 public:
  /// How far left of a cell's pixel position its background starts, in cells.
  static constexpr float BACKGROUND_LEFT = 0.1f;
  /// How far below a cell's pixel position its background starts, in cells.
  static constexpr float BACKGROUND_DOWN = 0.2f;

  /// Empty, with no font: reset gives it one.
  CellBatch();
  ~CellBatch();
  CellBatch(const CellBatch&) = delete;
  CellBatch& operator=(const CellBatch&) = delete;

  /// Starts over with this font, character size, background colour and
  /// cell size in pixels; the grid's size in cells bounds where replacing
  /// is looked up quickly.
  void reset(const sf::Font* p_font, unsigned character_size, Color background, float cell_width,
             float cell_height, int columns, int rows);

  /// Draws glyphs from this tileset's tiles instead of the font (null: the
  /// font again). It must outlive its use.
  void useTileset(Tileset* p_tileset);

  /// How many window pixels one pixel of the grid takes, so that lines are
  /// never thinner than a window pixel.
  void setPixelScale(float window_pixels_per_grid_pixel);

  /// One cell at its place in view cells and its pixel position there (the
  /// glyph's top left), turned by `angle` degrees about it, on `paper` or
  /// the background colour; white space draws the background alone.
  void addCell(const Vector& cell, const Vector& pixel_position, char32_t code, std::uint8_t r, std::uint8_t g,
               std::uint8_t b, float angle, std::optional<Rgb> paper = std::nullopt);

  /// A filled convex figure in pixels, as a fan (its centre, then its
  /// corners in order around it), over everything added so far and under
  /// what comes after.
  void addFigure(std::span<const Vector> fan, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                 std::uint8_t alpha);

  /// What comes next lies over everything added so far.
  void endLayer();

  /// Draws everything added since the last draw onto the target, in one
  /// call. What is drawn on the target after it is not known here: every
  /// background is drawn from then on, until the next frame starts.
  void drawOn(sf::RenderTarget& target);

  /// The target was just cleared to the background colour: a background
  /// that would cover nothing but background is left out from now on, which
  /// draws the same pixels with less work.
  void startFrame();

  /// Forgets what was added and not drawn.
  void clear();

  /// Whether what was added since the last draw is exactly what the last
  /// draw drew, so drawing it again would change no pixel.
  [[nodiscard]] bool repeatsLastDraw();
  /// Forgets what the last draw drew: the next is never taken for a repeat.
  void forgetLastDraw();

  /// The number of vertices waiting to be drawn, for tests and benchmarks.
  [[nodiscard]] std::size_t pendingVertices() const;

 private:
  void addShape(const Vector& cell, const Vector& pixel_position, char32_t code, sf::Color ink, sf::Color paper,
                float angle);

  struct State;
  std::unique_ptr<State> m_p_state;
};

}  // namespace ob
