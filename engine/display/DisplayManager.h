#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Manager.h"
#include "display/Color.h"
#include "world/Vector.h"

namespace sf {
class Font;
class RectangleShape;
class RenderWindow;
class Text;
}  // namespace sf

namespace ob {

/// Where drawText puts a string relative to its position.
enum TextAlignment : std::int32_t {
  ALIGN_LEFT = 0,
  ALIGN_CENTER,
  ALIGN_RIGHT,
};

/// Owns the window and draws the world as coloured glyphs on a grid of
/// character cells. Headless, it opens no window and every drawing fails
/// quietly with -1.
class DisplayManager : public Manager {
 public:
  /// The one display.
  static DisplayManager& getInstance();

  ~DisplayManager() override;
  int startUp() override;
  void shutDown() override;

  /// One glyph over a cell-sized rectangle of the background colour, at a
  /// world position. The angle is in degrees.
  int drawCharacter(const Vector& world_pos, char ch, std::uint8_t r, std::uint8_t g,
                    std::uint8_t b, float angle) const;
  /// The same in one of the eight colours.
  int drawCharacter(const Vector& world_pos, char ch, Color color, float angle = 0.0f) const;
  /// One cell per character on the row of the position.
  int drawText(const Vector& world_pos, const std::string& text, TextAlignment alignment,
               Color color) const;
  /// Shows what was drawn since the last call and clears the window.
  int presentFrame();

  /// Cells across.
  int getHorizontalChars() const;
  /// Cells down.
  int getVerticalChars() const;
  /// Window width in pixels.
  int getHorizontalPixels() const;
  /// Window height in pixels.
  int getVerticalPixels() const;
  /// Null before start-up, headless and after shut-down.
  sf::RenderWindow* getRenderWindow() const;

 private:
  DisplayManager();

  int createWindow();

  std::unique_ptr<sf::Font> m_p_font;
  sf::RenderWindow* m_p_window;
  int m_window_horizontal_pixels;
  int m_window_vertical_pixels;
  int m_window_horizontal_chars;
  int m_window_vertical_chars;
  sf::RectangleShape* m_p_cell_rectangle;
  Color m_window_background_color;
  sf::Text* m_p_glyph_text;
};

/// The size of one character cell in pixels.
float cellWidth();
/// The height of one cell in pixels.
float cellHeight();

/// View cells to window pixels.
Vector spacesToPixels(const Vector& spaces);
/// Window pixels to view cells.
Vector pixelsToSpaces(const Vector& pixels);

}  // namespace ob
