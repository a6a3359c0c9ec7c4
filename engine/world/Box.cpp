/*
 * Writes a Box as text for the log and moves it through a stream as corner, horizontal, vertical.
 * Both directions must keep that order.
 */
#include "world/Box.h"

#include "network/Serialize.h"

namespace ob {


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
  // Checked before the assignment, so a failed read leaves this box as it was.
  if (checkStream(stream, "Box::deserialize()") != 0) {
    return -1;
  }
  *this = Box(corner, horizontal, vertical);
  return 0;
}

}  // namespace ob
