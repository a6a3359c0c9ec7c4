#pragma once

namespace sf {
class Font;
}

namespace ob {

/// Whether a font's glyphs keep to their cells at a character size, and the
/// largest font scale, in hundredths, at which they would: the window warns
/// at start-up when they do not. Across, a glyph's room ends where the next
/// cell's background begins; down, at its row's bottom.
struct GlyphFit {
  /// How far the printable ASCII glyphs reach, in pixels: right of the
  /// cell's pixel position, and above and below the row.
  struct Reach {
    float right = 0.0f;   ///< The farthest ink right of the glyph's position.
    float top = 0.0f;     ///< The highest ink, from the cell's top (negative above it).
    float bottom = 0.0f;  ///< The lowest ink, from the cell's top.
  };

  Reach reach;                 ///< How far the glyphs reach now.
  bool across = true;          ///< They keep out of the next cell.
  bool down = true;            ///< They keep within their row.
  double fitting_scale = 0.0;  ///< The largest font scale at which they do both.

  /// Measures the font at this character size in cells of this size.
  [[nodiscard]] static GlyphFit measure(const sf::Font& font, unsigned character_size, float cell_width,
                                        float cell_height);
};

}  // namespace ob
