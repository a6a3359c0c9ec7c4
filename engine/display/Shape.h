#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "display/Color.h"
#include "world/Vector.h"

namespace ob {

/// The figures a shape can draw.
enum ShapeType : std::int32_t {
  UNDEFINED_SHAPE = -1,
  CIRCLE = 0,
  SQUARE,
  TRIANGLE,
};

/// The figure's name, for the log.
std::string shapeTypeToString(int type);

/// A filled figure drawn in pixels at an object's position, besides or
/// instead of its characters. Every figure is drawn with one shared SFML
/// shape, set up afresh for each draw.
class Shape {
 public:
  /// Reads the cell size and font scale: make it once the display is started.
  Shape();

  /// -1, 0, 1 and 2; anything else is logged and ignored.
  void setType(int type);
  /// The figure, or UNDEFINED_SHAPE.
  ShapeType getType() const;
  /// CUSTOM draws the red, green and blue set here; other colours replace them.
  void setColor(Color color);
  /// The colour.
  Color getColor() const;
  /// The channels drawn while the colour is CUSTOM.
  void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  /// Red, 0 to 255.
  std::uint8_t getRed() const;
  /// Green, 0 to 255.
  std::uint8_t getGreen() const;
  /// Blue, 0 to 255.
  std::uint8_t getBlue() const;
  /// The figure's size in pixels.
  void setSize(float size);
  /// The figure's size in pixels.
  float getSize() const;
  /// Opacity: 0 invisible, 255 opaque.
  void setAlpha(std::uint8_t alpha);
  /// Opacity: 0 invisible, 255 opaque.
  std::uint8_t getAlpha() const;

  /// Draws the figure centred on the position.
  void draw(const Vector& world_position);

  /// For the log.
  std::string toString() const;
  /// Writes the shape; -1 when the stream fails.
  int serialize(std::iostream& stream) const;
  /// Reads what serialize wrote.
  int deserialize(std::iostream& stream);

 private:
  Color m_color;
  std::uint8_t m_red;
  std::uint8_t m_green;
  std::uint8_t m_blue;
  int m_type;
  float m_size;
  std::uint8_t m_alpha;
};

}  // namespace ob
