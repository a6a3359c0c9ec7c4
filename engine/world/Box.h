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
  bool operator==(const Box& other) const;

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
bool boxContainsPosition(const Box& box, const Vector& position);
/// Boxes that only touch intersect.
bool boxIntersectsBox(const Box& a, const Box& b);

}  // namespace ob
