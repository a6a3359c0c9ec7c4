#include "world/Vector.h"

#include <cmath>
#include <sstream>

#include "network/Serialize.h"

namespace ob {

Vector::Vector() : m_x(0.0f), m_y(0.0f) {}

Vector::Vector(float x, float y) : m_x(x), m_y(y) {}

float Vector::getX() const { return m_x; }
float Vector::getY() const { return m_y; }
void Vector::setX(float x) { m_x = x; }
void Vector::setY(float y) { m_y = y; }

void Vector::setXY(float x, float y) {
  m_x = x;
  m_y = y;
}

float Vector::getMagnitude() const { return std::sqrt(m_x * m_x + m_y * m_y); }

void Vector::normalize() {
  const float length = getMagnitude();
  if (length > 0.0f) {
    m_x /= length;
    m_y /= length;
  }
}

void Vector::scale(float s) {
  m_x *= s;
  m_y *= s;
}

Vector Vector::operator+(const Vector& other) const { return {m_x + other.m_x, m_y + other.m_y}; }

Vector Vector::operator-(const Vector& other) const { return {m_x - other.m_x, m_y - other.m_y}; }

Vector& Vector::operator+=(const Vector& other) {
  m_x += other.m_x;
  m_y += other.m_y;
  return *this;
}

bool Vector::operator==(const Vector& other) const { return m_x == other.m_x && m_y == other.m_y; }

bool Vector::operator!=(const Vector& other) const { return !(*this == other); }

std::string Vector::toString() const {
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
  setXY(x, y);
  return 0;
}

float distance(const Vector& a, const Vector& b) {
  const float dx = std::fabs(a.getX() - b.getX());
  const float dy = std::fabs(a.getY() - b.getY());
  return std::sqrt(dx * dx + dy * dy);
}

bool valueInRange(float value, float min, float max) { return value >= min && value <= max; }

std::string toString(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace ob
