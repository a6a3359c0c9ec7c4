#pragma once

#include <iosfwd>
#include <string>

#include "world/Vector.h"

namespace ob {

/// An axis-aligned rectangle: a corner (smallest x and y) and two extents.
class Box {
 public:
  /// At (0, 0), 0 x 0.
  Box() : m_horizontal(0.0f), m_vertical(0.0f) {}
  /// Corner, width and height.
  Box(const Vector& corner, float horizontal, float vertical)
      : m_corner(corner), m_horizontal(horizontal), m_vertical(vertical) {}

  /// The smallest x and y.
  Vector getCorner() const { return m_corner; }
  /// The smallest x and y.
  void setCorner(const Vector& corner) { m_corner = corner; }
  /// The width.
  float getHorizontal() const { return m_horizontal; }
  /// The width.
  void setHorizontal(float horizontal) { m_horizontal = horizontal; }
  /// The height.
  float getVertical() const { return m_vertical; }
  /// The height.
  void setVertical(float vertical) { m_vertical = vertical; }

  /// Same corner and extents, exactly.
  bool operator==(const Box& other) const {
    return m_corner == other.m_corner && m_horizontal == other.m_horizontal && m_vertical == other.m_vertical;
  }

  /// "(x,y) h: w v: h", for the log.
  std::string toString() const;

  /// Writes the corner and the extents; -1 when the stream fails.
  int serialize(std::iostream& stream) const;
  /// Reads what serialize wrote.
  int deserialize(std::iostream& stream);

 private:
  Vector m_corner;
  float m_horizontal;
  float m_vertical;
};

/// Edges count as inside.
inline bool boxContainsPosition(const Box& box, const Vector& position) {
  const Vector corner = box.getCorner();
  return valueInRange(position.getX(), corner.getX(), corner.getX() + box.getHorizontal()) &&
         valueInRange(position.getY(), corner.getY(), corner.getY() + box.getVertical());
}

/// Boxes that only touch intersect. Inline: the world asks it for every
/// object a move might meet.
inline bool boxIntersectsBox(const Box& a, const Box& b) {
  const float ax = a.getCorner().getX();
  const float ay = a.getCorner().getY();
  const float bx = b.getCorner().getX();
  const float by = b.getCorner().getY();
  const bool x_overlap = valueInRange(ax, bx, bx + b.getHorizontal()) || valueInRange(bx, ax, ax + a.getHorizontal());
  const bool y_overlap = valueInRange(ay, by, by + b.getVertical()) || valueInRange(by, ay, ay + a.getVertical());
  return x_overlap && y_overlap;
}

}  // namespace ob
