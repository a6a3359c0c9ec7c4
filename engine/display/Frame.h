#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/Color.h"
#include "world/Vector.h"

namespace ob {

/// Mirroring of a drawn frame.
enum Transform : std::int32_t {
  NONE = 0,
  VERTICAL,    ///< rows reversed: upside down
  HORIZONTAL,  ///< columns reversed: mirrored left to right
  BOTH,
};

/// The mirroring's name, for the log.
std::string transformToString(Transform transform);

/// One rectangular block of characters, row by row, top row first. The
/// glyphs are UTF-8: a cell per code point (a byte that is not UTF-8 is a
/// cell of its own, drawn as U+FFFD).
class Frame {
 public:
  /// The empty frame: 0 x 0.
  Frame();
  /// A width x height block from its glyphs, row by row.
  Frame(int width, int height, const std::string& glyphs);
  /// From equally long rows (in code points), top row first.
  static Frame fromRows(const std::vector<std::string>& rows);

  /// Columns.
  int getWidth() const;
  /// Columns.
  void setWidth(int width);
  /// Rows.
  int getHeight() const;
  /// Rows.
  void setHeight(int height);
  /// Every row, top row first, one after the other.
  std::string getGlyphs() const;
  /// Every row, top row first, one after the other.
  void setGlyphs(const std::string& glyphs);
  /// The cells' code points, row by row.
  [[nodiscard]] const std::u32string& getCodes() const;

  /// Centred on the position; cells holding the transparency character are
  /// skipped (0: every cell is drawn). Each cell on `background`, or on the
  /// window's background colour without one.
  int draw(const Vector& position, Color color, char transparency, Transform transform,
           std::optional<Color> background = std::nullopt) const;

 private:
  int m_width;
  int m_height;
  std::string m_glyphs;
  std::u32string m_codes;
};

}  // namespace ob
