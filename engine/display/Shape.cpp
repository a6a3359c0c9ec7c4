/*
 * Draws a coloured circle, square or triangle at a world position, and writes or reads its
 * settings as a stream. draw() converts the position to pixels, sets up one shared sf::CircleShape
 * as a polygon, and reads the transformed corners back into a triangle fan for the DisplayManager
 * to fill. The shared shape still holds the previous figure's settings, so each case has to set
 * point count, radius, rotation and position. A named colour reaches the red, green and blue
 * channels only when draw() runs.
 */
#include "display/Shape.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/Config.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "network/Serialize.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

// Made on first use; set up completely for every figure.
sf::CircleShape& sharedShape() {
  static sf::CircleShape shape(0.0f, 30);
  return shape;
}

}  // namespace

std::string shapeTypeToString(int type) {
  switch (type) {
    case CIRCLE:
      return "circle";
    case SQUARE:
      return "square";
    case TRIANGLE:
      return "triangle";
    default:
      return "undefined";
  }
}

// The default size is the cell's shorter side, rounded down, times the font scale: a 10 x 20 cell
// at scale 1.5 gives 15.
Shape::Shape()
    : m_color(WHITE),
      m_red(255),
      m_green(255),
      m_blue(255),
      m_type(CIRCLE),
      m_size(Config::getInstance().getFontScale() * std::floor(std::fmin(cellHeight(), cellWidth()))),
      m_alpha(255) {}

void Shape::setType(int type) {
  // The enumerators run from -1 to 2 without a gap, so two comparisons cover them. A refused value
  // leaves the current type in place.
  if (type < UNDEFINED_SHAPE || type > TRIANGLE) {
    LogManager::getInstance().writeLog("Shape::setType(): Unknown shape type %d. Ignoring.", type);
    return;
  }
  m_type = type;
}

ShapeType Shape::getType() const { return static_cast<ShapeType>(m_type); }
void Shape::setColor(Color color) { m_color = color; }
Color Shape::getColor() const { return m_color; }

void Shape::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  m_red = red;
  m_green = green;
  m_blue = blue;
}

std::uint8_t Shape::getRed() const { return m_red; }
std::uint8_t Shape::getGreen() const { return m_green; }
std::uint8_t Shape::getBlue() const { return m_blue; }
void Shape::setSize(float size) { m_size = size; }
float Shape::getSize() const { return m_size; }
void Shape::setAlpha(std::uint8_t alpha) { m_alpha = alpha; }
std::uint8_t Shape::getAlpha() const { return m_alpha; }

void Shape::draw(const Vector& world_position) {
  if (m_type == UNDEFINED_SHAPE) {
    return;
  }
  const Vector pixels = spacesToPixels(worldToView(world_position));
  const float px = pixels.getX();
  const float py = pixels.getY();
  sf::CircleShape& shape = sharedShape();

  // This overwrites the stored channels, so a shape drawn in GREEN and then switched to CUSTOM
  // stays green until setRGB() is called.
  if (m_color != CUSTOM) {
    colorToRGB(m_color, m_red, m_green, m_blue);
  }

  const float s = m_size;
  switch (m_type) {
    case CIRCLE: {
      // Small circles are polygons of 3 to 10 corners (NaN sizes too: 3).
      const std::size_t points = !(s >= 3) ? 3 : s > 10 ? 10 : static_cast<std::size_t>(s);
      // Between the limits the size is truncated: 7.9 gives 7 corners.
      shape.setPointCount(points);
      shape.setRadius(s);
      shape.setRotation(sf::radians(0));
      shape.setPosition({px - s * 0.5f, py - s * 0.5f});
      break;
    }
    case SQUARE:
      shape.setPointCount(4);
      shape.setRadius(s / Config::getInstance().getFontScale());
      // SFML puts a polygon's first corner at the top, so four corners make a diamond; the turn
      // lays its sides level.
      shape.setRotation(sf::degrees(45.0f));
      shape.setPosition({px + s * 0.5f, py - s / 1.75f});
      break;
    // Only TRIANGLE gets here: setType() admits no other value, and UNDEFINED_SHAPE has returned
    // above. At size 20 the radius is 10 and the position is moved 10 left and up, which centres
    // the enclosing circle.
    default:
      shape.setPointCount(3);
      shape.setRadius(s * 0.5f);
      shape.setRotation(sf::radians(0));
      shape.setPosition({px - s * 0.5f, py - s * 0.5f});
      break;
  }
  // The figure as SFML would draw it: a fan about the centre of its bounds.
  std::array<Vector, 12> fan;
  const sf::Transform& transform = shape.getTransform();
  const sf::Vector2f centre = transform.transformPoint(shape.getLocalBounds().getCenter());
  fan[0] = Vector(centre.x, centre.y);
  const std::size_t count = shape.getPointCount();
  // The extra pass repeats corner 0 to close the ring. With the centre that makes count + 2
  // points: 5 for a triangle, and 12 for a circle of 10 corners, which fills the array exactly. A
  // higher limit on corners needs a larger array.
  for (std::size_t i = 0; i <= count; i++) {
    const sf::Vector2f corner = transform.transformPoint(shape.getPoint(i % count));
    fan[i + 1] = Vector(corner.x, corner.y);
  }
  if (DisplayManager::getInstance().drawFigure(std::span<const Vector>(fan.data(), count + 2), m_red, m_green,
                                               m_blue, m_alpha) != 0) {
    LogManager::getInstance().writeLog(LOG_MANAGERS, "Shape::draw(): DisplayManager window not defined.");
    return;
  }
  LogManager::getInstance().writeLog(LOG_TRACE, "Shape::draw(): Drawing at (%.2f, %.2f)",
                                     static_cast<double>(px), static_cast<double>(py));
}

std::string Shape::toString() const {
  char size[64];
  std::snprintf(size, sizeof(size), "%f", static_cast<double>(m_size));
  return shapeTypeToString(m_type) + ", size " + size + ", " + colorToString(m_color) + ", " +
         std::to_string(m_alpha);
}

// The order of the fields is the format: deserialize() must read type, size, colour and alpha in
// this same order.
int Shape::serialize(std::iostream& stream) const {
  writeInt(stream, m_type);
  writeFloat(stream, m_size);
  writeInt(stream, m_color);
  writeByte(stream, m_alpha);
  return checkStream(stream, "Shape::serialize()");
}

int Shape::deserialize(std::iostream& stream) {
  // Everything is read into locals first, so a stream that fails partway leaves the shape as it
  // was.
  std::int32_t type = m_type;
  float size = m_size;
  std::int32_t color = m_color;
  std::uint8_t alpha = m_alpha;
  readInt(stream, type);
  readFloat(stream, size);
  readInt(stream, color);
  readByte(stream, alpha);
  if (checkStream(stream, "Shape::deserialize()") != 0) {
    return -1;
  }
  // A type read from a stream passes the same check as any other.
  setType(type);
  // Also reached when setType() refused the type: the old figure stays, and the other fields are
  // still taken.
  m_size = size;
  m_color = static_cast<Color>(color);
  m_alpha = alpha;
  return 0;
}

}  // namespace ob
