#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "display/Color.h"
#include "world/Vector.h"

namespace ob {

enum ShapeType : std::int32_t {
  UNDEFINED_SHAPE = -1,
  CIRCLE = 0,
  SQUARE,
  TRIANGLE,
};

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
  int getType() const;
  /// CUSTOM draws the red, green and blue set here; other colours replace them.
  void setColor(Color color);
  Color getColor() const;
  void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  std::uint8_t getRed() const;
  std::uint8_t getGreen() const;
  std::uint8_t getBlue() const;
  void setSize(float size);
  float getSize() const;
  void setAlpha(std::uint8_t alpha);
  std::uint8_t getAlpha() const;

  void draw(const Vector& world_position);

  std::string toString() const;
  int serialize(std::iostream& stream) const;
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
