#pragma once

#include <iosfwd>
#include <string>

#include "world/Vector.h"

namespace ob {

// An axis-aligned rectangle: a corner (smallest x and y) and two extents.
class Box {
 public:
  Box();
  Box(const Vector& corner, float horizontal, float vertical);

  Vector getCorner() const;
  void setCorner(const Vector& corner);
  float getHorizontal() const;
  void setHorizontal(float horizontal);
  float getVertical() const;
  void setVertical(float vertical);

  bool operator==(const Box& other) const;

  std::string toString() const;

  int serialize(std::iostream& stream) const;
  int deserialize(std::iostream& stream);

 private:
  Vector m_corner;
  float m_horizontal;
  float m_vertical;
};

// Edges count as inside.
bool boxContainsPosition(const Box& box, const Vector& position);
// Boxes that only touch intersect.
bool boxIntersectsBox(const Box& a, const Box& b);

}  // namespace ob
