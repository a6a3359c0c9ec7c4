/*
 * Plays a sprite one frame at a time for an object. Each draw shows the current frame and then
 * moves the slowdown counter, and when that counter runs out, the frame index. Drawing and the box
 * go through the sprite pointer, while the text form and the stream record use the interned label,
 * so those work without a sprite.
 */
#include "display/Animation.h"

#include <cstdint>

#include "core/InternedName.h"
#include "display/Sprite.h"
#include "network/Serialize.h"

namespace ob {

Animation::Animation()
    : m_p_sprite(nullptr), m_index(0), m_slowdown_count(0), m_p_name(internName("")), m_transform(NONE) {}

void Animation::setSprite(Sprite* p_sprite) {
  // A null sprite leaves the previous label in place, so getName, toString and serialize go on
  // reporting it.
  if (p_sprite != nullptr) {
    m_p_name = internName(p_sprite->getLabel());
  }
  m_p_sprite = p_sprite;
  m_index = 0;
  m_slowdown_count = 0;
}

Sprite* Animation::getSprite() const { return m_p_sprite; }
std::string Animation::getName() const { return *m_p_name; }
void Animation::setIndex(int index) { m_index = index; }
int Animation::getIndex() const { return m_index; }
void Animation::setSlowdownCount(int slowdown_count) { m_slowdown_count = slowdown_count; }
int Animation::getSlowdownCount() const { return m_slowdown_count; }
void Animation::setTransform(Transform transform) { m_transform = transform; }
Transform Animation::getTransform() const { return m_transform; }

int Animation::draw(const Vector& position) {
  if (m_p_sprite == nullptr) {
    return 0;
  }
  const int result =
      m_p_sprite->draw(m_index, position, m_p_sprite->getTransparency(), m_transform);
  // Frozen: neither counter moves, so the same index is drawn again next time.
  if (m_slowdown_count == -1) {
    return result;
  }
  // Counted wide: a record may set either counter to any value.
  const std::int64_t count = std::int64_t{m_slowdown_count} + 1;
  // With a slowdown of 3 the counter goes 0, 1, 2, then back to 0 as the frame changes, giving
  // three draws per frame; 0 or 1 changes it on every draw.
  if (count < m_p_sprite->getSlowdown()) {
    m_slowdown_count = static_cast<int>(count);
    return result;
  }
  m_slowdown_count = 0;
  const std::int64_t next = std::int64_t{m_index} + 1;
  // With 4 frames, index 3 gives 4 and wraps to 0; an index set far past the end also returns to
  // 0.
  m_index = next >= m_p_sprite->getFrameCount() ? 0 : static_cast<int>(next);
  return result;
}

Box Animation::getBox() const {
  if (m_p_sprite == nullptr) {
    // Spans -0.5 to 0.49 on both axes, just under one unit.
    return Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f);
  }
  const float width = static_cast<float>(m_p_sprite->getWidth());
  const float height = static_cast<float>(m_p_sprite->getHeight());
  return Box(Vector(-width * 0.5f, -height * 0.5f), width, height);
}

std::string Animation::toString() const {
  return "sprite " + *m_p_name + ", frame_idx " + std::to_string(m_index) + ", slowdown_count " +
         std::to_string(m_slowdown_count) + ", transform " + transformToString(m_transform);
}

int Animation::serialize(std::iostream& stream) const {
  // deserialize reads these fields in this same order, so change both together.
  writeString(stream, *m_p_name);
  writeInt(stream, m_index);
  writeInt(stream, m_slowdown_count);
  writeInt(stream, m_transform);
  return checkStream(stream, "Animation::serialize()");
}

int Animation::deserialize(std::iostream& stream) {
  std::string name;
  if (readString(stream, name, "Animation::deserialize()") != 0) {
    return -1;
  }
  std::int32_t index = 0;
  std::int32_t slowdown_count = 0;
  std::int32_t transform = NONE;
  readInt(stream, index);
  readInt(stream, slowdown_count);
  readInt(stream, transform);
  if (checkStream(stream, "Animation::deserialize()") != 0) {
    return -1;
  }
  // Members are assigned only after every read has succeeded, so a failed record leaves the
  // animation as it was.
  m_p_name = internName(name);
  m_index = index;
  m_slowdown_count = slowdown_count;
  m_transform = static_cast<Transform>(transform);
  return 0;
}

}  // namespace ob
