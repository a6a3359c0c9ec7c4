/*
 * Implements the vector operations that need square roots, text or streams. Components are written
 * and read in the same order, x then y.
 */
#include "world/Vector.h"

#include <cmath>
#include <sstream>

#include "network/Serialize.h"

namespace ob {

float Vector::getMagnitude() const { return std::sqrt(m_x * m_x + m_y * m_y); }

void Vector::normalize() {
  const float length = getMagnitude();
  // For example, (3, 4) has length 5 and becomes (0.6, 0.8).
  if (length > 0.0f) {
    m_x /= length;
    m_y /= length;
  }
}

std::string Vector::toString() const {
  // The ob:: is needed: inside the class, the member toString hides the free function.
  return "(" + ob::toString(m_x) + "," + ob::toString(m_y) + ")";
}

int Vector::serialize(std::iostream& stream) const {
  writeFloat(stream, m_x);
  writeFloat(stream, m_y);
  return checkStream(stream, "Vector::serialize()");
}

int Vector::deserialize(std::iostream& stream) {
  float x = 0.0f;
  float y = 0.0f;
  readFloat(stream, x);
  readFloat(stream, y);
  if (checkStream(stream, "Vector::deserialize()") != 0) {
    return -1;
  }
  // Assigned only after both reads succeed, so a failed stream leaves the vector unchanged.
  setXY(x, y);
  return 0;
}

float distance(const Vector& a, const Vector& b) {
  const float dx = std::fabs(a.getX() - b.getX());
  const float dy = std::fabs(a.getY() - b.getY());
  return std::sqrt(dx * dx + dy * dy);
}

std::string toString(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace ob
