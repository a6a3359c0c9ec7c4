/*
 * Keeps a block of text both as UTF-8 and as decoded code points, and draws it cell by cell
 * through the DisplayManager. The constructor and setGlyphs() change both copies together, so
 * draw() can index a cell directly. Width and height are stored as given, without a check against
 * the glyphs.
 */
#include "display/Frame.h"

#include "core/Utf8.h"
#include "display/DisplayManager.h"

namespace ob {

std::string transformToString(Transform transform) {
  switch (transform) {
    case NONE:
      return "NONE";
    case VERTICAL:
      return "VERTICAL";
    case HORIZONTAL:
      return "HORIZONTAL";
    case BOTH:
      return "BOTH";
  }
  return "UNKNOWN";
}

Frame::Frame() : m_width(0), m_height(0) {}

Frame::Frame(int width, int height, const std::string& glyphs)
    : m_width(width), m_height(height), m_glyphs(glyphs), m_codes(decodeUtf8(glyphs)) {}

Frame Frame::fromRows(const std::vector<std::string>& rows) {
  std::string glyphs;
  for (const std::string& row : rows) {
    glyphs += row;
  }
  // The first row alone sets the width. Rows are joined without separators, so one of another
  // length would shift the cells after it.
  const int width = rows.empty() ? 0 : static_cast<int>(countUtf8(rows.front()));
  return Frame(width, static_cast<int>(rows.size()), glyphs);
}

int Frame::getWidth() const { return m_width; }
void Frame::setWidth(int width) { m_width = width; }
int Frame::getHeight() const { return m_height; }
void Frame::setHeight(int height) { m_height = height; }
std::string Frame::getGlyphs() const { return m_glyphs; }
void Frame::setGlyphs(const std::string& glyphs) {
  m_glyphs = glyphs;
  m_codes = decodeUtf8(glyphs);
}
const std::u32string& Frame::getCodes() const { return m_codes; }

int Frame::draw(const Vector& position, Color color, char transparency, Transform transform,
                std::optional<Color> background) const {
  if (m_glyphs.empty()) {
    return 0;
  }
  const bool mirror_columns = transform == HORIZONTAL || transform == BOTH;
  const bool mirror_rows = transform == VERTICAL || transform == BOTH;
  // Half of one less than the width puts the middle of the block on the position: 5 columns at x =
  // 10 cover 8 to 12, and 4 cover 8.5 to 11.5.
  const float left = position.getX() - static_cast<float>(m_width - 1) * 0.5f;
  const float top = position.getY() - static_cast<float>(m_height - 1) * 0.5f;
  const DisplayManager& display = DisplayManager::getInstance();

  for (int y = 0; y < m_height; y++) {
    // Mirroring changes which cell is read, not where it is drawn: of 3 rows, y = 0 then takes row
    // 2.
    const int row = mirror_rows ? m_height - 1 - y : y;
    for (int x = 0; x < m_width; x++) {
      const int column = mirror_columns ? m_width - 1 - x : x;
      const std::size_t index =
          static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) +
          static_cast<std::size_t>(column);
      // A frame built with too few glyphs draws what it has.
      if (index >= m_codes.size()) {
        continue;
      }
      const char32_t code = m_codes[index];
      // Without the cast, a char that is negative on this platform would turn into a huge code
      // point and match nothing.
      if (transparency != 0 && code == static_cast<unsigned char>(transparency)) {
        continue;
      }
      const Vector at(left + static_cast<float>(x), top + static_cast<float>(y));
      const int drawn = background ? display.drawCell(at, code, color, *background)
                                   : display.drawCharacter(at, code, color, 0.0f);
      if (drawn == -1) {
        return -1;
      }
    }
  }
  return 0;
}

}  // namespace ob
