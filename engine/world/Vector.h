#pragma once

#include <iosfwd>
#include <string>

namespace ob {

/// A 2-D position or direction in world units (character cells).
class Vector {
 public:
  /// (0, 0).
  Vector() : m_x(0.0f), m_y(0.0f) {}
  /// (x, y).
  Vector(float x, float y) : m_x(x), m_y(y) {}

  // Inline: the movement and collision code calls these millions of times.
  /// The horizontal component.
  float getX() const { return m_x; }
  /// The vertical component; y grows down.
  float getY() const { return m_y; }
  /// The horizontal component.
  void setX(float x) { m_x = x; }
  /// The vertical component.
  void setY(float y) { m_y = y; }
  /// Both components.
  void setXY(float x, float y) {
    m_x = x;
    m_y = y;
  }

  /// The length.
  float getMagnitude() const;
  /// A zero (or NaN-length) vector stays as it is.
  void normalize();
  /// Multiplies both components.
  void scale(float s) {
    m_x *= s;
    m_y *= s;
  }

  /// Component by component.
  Vector operator+(const Vector& other) const { return {m_x + other.m_x, m_y + other.m_y}; }
  /// Component by component.
  Vector operator-(const Vector& other) const { return {m_x - other.m_x, m_y - other.m_y}; }
  /// Component by component.
  Vector& operator+=(const Vector& other) {
    m_x += other.m_x;
    m_y += other.m_y;
    return *this;
  }
  /// Exact; a NaN component makes vectors unequal.
  bool operator==(const Vector& other) const { return m_x == other.m_x && m_y == other.m_y; }
  /// Not ==.
  bool operator!=(const Vector& other) const { return !(*this == other); }

  /// "(x,y)", for the log.
  std::string toString() const;

  /// Writes both components; -1 when the stream fails.
  int serialize(std::iostream& stream) const;
  /// Reads what serialize wrote.
  int deserialize(std::iostream& stream);

 private:
  float m_x;
  float m_y;
};

/// Euclidean.
float distance(const Vector& a, const Vector& b);
/// min <= value <= max; NaN is in no range.
inline bool valueInRange(float value, float min, float max) { return value >= min && value <= max; }
/// Six significant digits, as a default output stream writes a float.
std::string toString(float value);

}  // namespace ob
