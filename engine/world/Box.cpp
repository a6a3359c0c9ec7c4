#include "world/Box.h"

#include "network/Serialize.h"

namespace ob {

bool Box::operator==(const Box& other) const {
  return m_corner == other.m_corner && m_horizontal == other.m_horizontal &&
         m_vertical == other.m_vertical;
}

std::string Box::toString() const {
  return m_corner.toString() + " h: " + ob::toString(m_horizontal) +
         " v: " + ob::toString(m_vertical);
}

int Box::serialize(std::iostream& stream) const {
  m_corner.serialize(stream);
  writeFloat(stream, m_horizontal);
  writeFloat(stream, m_vertical);
  return checkStream(stream, "Box::serialize()");
}

int Box::deserialize(std::iostream& stream) {
  Vector corner;
  float horizontal = 0.0f;
  float vertical = 0.0f;
  corner.deserialize(stream);
  readFloat(stream, horizontal);
  readFloat(stream, vertical);
  if (checkStream(stream, "Box::deserialize()") != 0) {
    return -1;
  }
  *this = Box(corner, horizontal, vertical);
  return 0;
}

bool boxContainsPosition(const Box& box, const Vector& position) {
  const Vector corner = box.getCorner();
  return valueInRange(position.getX(), corner.getX(), corner.getX() + box.getHorizontal()) &&
         valueInRange(position.getY(), corner.getY(), corner.getY() + box.getVertical());
}

bool boxIntersectsBox(const Box& a, const Box& b) {
  const float ax = a.getCorner().getX();
  const float ay = a.getCorner().getY();
  const float bx = b.getCorner().getX();
  const float by = b.getCorner().getY();
  const bool x_overlap = valueInRange(ax, bx, bx + b.getHorizontal()) ||
                         valueInRange(bx, ax, ax + a.getHorizontal());
  const bool y_overlap = valueInRange(ay, by, by + b.getVertical()) ||
                         valueInRange(by, ay, ay + a.getVertical());
  return x_overlap && y_overlap;
}

}  // namespace ob
