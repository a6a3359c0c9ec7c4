#pragma once

#include <iosfwd>
#include <string>

namespace ob {

/// A 2-D position or direction in world units (character cells).
class Vector {
 public:
  Vector() : m_x(0.0f), m_y(0.0f) {}
  Vector(float x, float y) : m_x(x), m_y(y) {}

  /// Inline: the movement and collision code calls these millions of times.
  float getX() const { return m_x; }
  float getY() const { return m_y; }
  void setX(float x) { m_x = x; }
  void setY(float y) { m_y = y; }
  void setXY(float x, float y) {
    m_x = x;
    m_y = y;
  }

  float getMagnitude() const;
  /// A zero (or NaN-length) vector stays as it is.
  void normalize();
  void scale(float s);

  Vector operator+(const Vector& other) const { return {m_x + other.m_x, m_y + other.m_y}; }
  Vector operator-(const Vector& other) const { return {m_x - other.m_x, m_y - other.m_y}; }
  Vector& operator+=(const Vector& other) {
    m_x += other.m_x;
    m_y += other.m_y;
    return *this;
  }
  /// Exact; a NaN component makes vectors unequal.
  bool operator==(const Vector& other) const { return m_x == other.m_x && m_y == other.m_y; }
  bool operator!=(const Vector& other) const { return !(*this == other); }

  std::string toString() const;

  int serialize(std::iostream& stream) const;
  int deserialize(std::iostream& stream);

 private:
  float m_x;
  float m_y;
};

float distance(const Vector& a, const Vector& b);
inline bool valueInRange(float value, float min, float max) { return value >= min && value <= max; }
/// Six significant digits, as a default output stream writes a float.
std::string toString(float value);

}  // namespace ob
