#pragma once

#include <iosfwd>
#include <string>

namespace ob {

// A 2-D position or direction in world units (character cells).
class Vector {
 public:
  Vector();
  Vector(float x, float y);

  float getX() const;
  float getY() const;
  void setX(float x);
  void setY(float y);
  void setXY(float x, float y);

  float getMagnitude() const;
  // A zero (or NaN-length) vector stays as it is.
  void normalize();
  void scale(float s);

  Vector operator+(const Vector& other) const;
  Vector operator-(const Vector& other) const;
  Vector& operator+=(const Vector& other);
  bool operator==(const Vector& other) const;
  bool operator!=(const Vector& other) const;

  std::string toString() const;

  int serialize(std::iostream& stream) const;
  int deserialize(std::iostream& stream);

 private:
  float m_x;
  float m_y;
};

float distance(const Vector& a, const Vector& b);
bool valueInRange(float value, float min, float max);
// Six significant digits, as a default output stream writes a float.
std::string toString(float value);

}  // namespace ob
