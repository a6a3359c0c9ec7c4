/*
 * Holds a sprite's frames together with the look they share, and draws one of them on request. The
 * constructor sets a fixed capacity, pushFrame fills up to it, and getFrame and draw check their
 * index against the frames really added. takeFramesOf swaps in another sprite's content while this
 * object stays in place, so pointers to it remain valid.
 */
#include "display/Sprite.h"

#include <utility>

#include "core/LogManager.h"

namespace ob {

Sprite::Sprite(int frame_capacity)
    : m_width(0),
      m_height(0),
      m_frame_capacity(frame_capacity),
      m_color(WHITE),
      m_slowdown(1),
      m_transparency(0),
      m_label("[Undefined]") {
  if (frame_capacity < 0) {
    LogManager::getInstance().writeLog("Sprite::Sprite(): Error! Unable to allocate %d frames.",
                                       frame_capacity);
    // With a capacity of 0 the sprite stays usable but empty: pushFrame then refuses every frame.
    m_frame_capacity = 0;
  }
}

int Sprite::pushFrame(const Frame& frame) {
  // With a capacity of 2, the third push finds a count of 2 and returns -1, leaving the frames as
  // they were.
  if (getFrameCount() >= m_frame_capacity) {
    return -1;
  }
  m_frames.push_back(frame);
  return 0;
}

Frame Sprite::getFrame(int index) const {
  if (index < 0 || index >= getFrameCount()) {
    return Frame();
  }
  return m_frames[static_cast<std::size_t>(index)];
}

int Sprite::getWidth() const { return m_width; }
void Sprite::setWidth(int width) { m_width = width; }
int Sprite::getHeight() const { return m_height; }
void Sprite::setHeight(int height) { m_height = height; }
Color Sprite::getColor() const { return m_color; }
void Sprite::setColor(Color color) { m_color = color; }
int Sprite::getSlowdown() const { return m_slowdown; }
void Sprite::setSlowdown(int slowdown) { m_slowdown = slowdown; }
char Sprite::getTransparency() const { return m_transparency; }
void Sprite::setTransparency(char transparency) { m_transparency = transparency; }
std::optional<Color> Sprite::getBackground() const { return m_background; }
void Sprite::setBackground(std::optional<Color> background) { m_background = background; }
std::string Sprite::getLabel() const { return m_label; }
void Sprite::setLabel(const std::string& label) { m_label = label; }
int Sprite::getFrameCount() const { return static_cast<int>(m_frames.size()); }
int Sprite::getFrameCapacity() const { return m_frame_capacity; }

int Sprite::draw(int index, const Vector& position, char transparency, Transform transform) const {
  // An index outside the frames draws nothing, yet returns 0 and not an error.
  if (index < 0 || index >= getFrameCount()) {
    return 0;
  }
  // Colour and background are the sprite's own, but the transparent character is the caller's
  // argument, not m_transparency.
  return m_frames[static_cast<std::size_t>(index)].draw(position, m_color, transparency, transform, m_background);
}

void Sprite::takeFramesOf(Sprite& other) {
  m_width = other.m_width;
  m_height = other.m_height;
  m_frame_capacity = other.m_frame_capacity;
  m_color = other.m_color;
  m_slowdown = other.m_slowdown;
  m_transparency = other.m_transparency;
  m_background = other.m_background;
  m_frames = std::move(other.m_frames);
  // A moved-from vector has unspecified content; clearing it makes the other sprite's frame count
  // 0 for certain.
  other.m_frames.clear();
}

}  // namespace ob
