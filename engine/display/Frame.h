#pragma once

#include <cstdint>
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

/// One rectangular block of characters, row by row, top row first.
class Frame {
 public:
  /// The empty frame: 0 x 0.
  Frame();
  /// A width x height block from its glyphs, row by row.
  Frame(int width, int height, const std::string& glyphs);
  /// From equally long rows, top row first.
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

  /// Centred on the position; cells holding the transparency character are
  /// skipped (0: every cell is drawn).
  int draw(const Vector& position, Color color, char transparency, Transform transform) const;

 private:
  int m_width;
  int m_height;
  std::string m_glyphs;
};

}  // namespace ob
