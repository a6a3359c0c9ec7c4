#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "display/Color.h"
#include "world/Vector.h"

namespace sf {
class Font;
class RenderTarget;
}  // namespace sf

namespace ob {

/// The cells of a frame, batched into one vertex array drawn in one call.
///
/// A cell is a background rectangle one cell in size, a tenth of a cell left
/// of the cell's pixel position and a fifth of a cell below it, and the
/// cell's glyph standing at that position. Cells come in layers (the world
/// draws one per altitude): within a layer every background is drawn before
/// every glyph, so no glyph loses ink to a neighbour's background, and a cell
/// drawn again at the same place replaces the earlier one, as a cell drawn
/// over always did. A later layer's backgrounds hide what earlier layers
/// drew under them; a background with nothing under it is left out.
class CellBatch {
 public:
  CellBatch();
  ~CellBatch();
  CellBatch(const CellBatch&) = delete;
  CellBatch& operator=(const CellBatch&) = delete;

  /// Starts over with this font, character size, background colour and
  /// cell size in pixels; the grid's size in cells bounds where replacing
  /// is looked up quickly.
  void reset(const sf::Font* p_font, unsigned character_size, Color background, float cell_width,
             float cell_height, int columns, int rows);

  /// One cell at its place in view cells and its pixel position there (the
  /// glyph's top left), turned by `angle` degrees about it; white space
  /// draws the background alone.
  void addCell(const Vector& cell, const Vector& pixel_position, char ch, std::uint8_t r, std::uint8_t g,
               std::uint8_t b, float angle);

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

  /// The number of vertices waiting to be drawn, for tests and benchmarks.
  [[nodiscard]] std::size_t pendingVertices() const;

 private:
  struct State;
  std::unique_ptr<State> m_p_state;
};

}  // namespace ob
