#pragma once

#include <iosfwd>
#include <string>

#include "world/Vector.h"

namespace ob {

/// An axis-aligned rectangle: a corner (smallest x and y) and two extents.
class Box {
 public:
  Box() : m_horizontal(0.0f), m_vertical(0.0f) {}
  Box(const Vector& corner, float horizontal, float vertical)
      : m_corner(corner), m_horizontal(horizontal), m_vertical(vertical) {}

  Vector getCorner() const { return m_corner; }
  void setCorner(const Vector& corner) { m_corner = corner; }
  float getHorizontal() const { return m_horizontal; }
  void setHorizontal(float horizontal) { m_horizontal = horizontal; }
  float getVertical() const { return m_vertical; }
  void setVertical(float vertical) { m_vertical = vertical; }

  bool operator==(const Box& other) const;

  std::string toString() const;

  int serialize(std::iostream& stream) const;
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
