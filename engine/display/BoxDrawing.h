#pragma once

#include <array>
#include <vector>

namespace ob {

/// Box drawing (U+2500 to U+257F) and block elements (U+2580 to U+259F) as
/// shapes in a cell, so that a font's glyphs, which rarely reach their
/// cell's edges, leave no gap between neighbours: every line runs to the
/// edge it points at, along the cell's middle, and every block fills its
/// share of the cell exactly. Pure geometry, in whatever units the cell is
/// given in.
class BoxDrawing {
 public:
  /// A filled four-cornered piece, corners in order around it, and how much
  /// of the ink colour it shows over the cell's background (the shades
  /// show a quarter, half and three quarters; everything else all of it).
  struct Piece {
    std::array<float, 8> corners{};  ///< x0, y0, x1, y1, ... in order around.
    float coverage = 1.0f;           ///< Share of ink over the background.
  };

  /// Whether the engine draws this code point as shapes.
  [[nodiscard]] static bool isShape(char32_t code);

  /// The pieces of the code point in the cell from (left, top) to (right,
  /// bottom), with light lines `light` thick (heavy ones twice that).
  /// Nothing for a code point that is not a shape.
  static void pieces(char32_t code, float left, float top, float right, float bottom, float light,
                     std::vector<Piece>& out);

  /// What a terminal that cannot show the code point shows instead: '-' or
  /// '|' for straight lines, '+' for the other joins, '/', '\\' or 'X' for
  /// the diagonals, '#' for blocks; 0 for a code point that is not a shape.
  [[nodiscard]] static char asciiStandIn(char32_t code);
};

}  // namespace ob
