#pragma once

#include <string>
#include <vector>

#include "display/Color.h"
#include "display/Frame.h"

namespace ob {

/// A named, coloured sequence of equally sized frames. Owned by the resource
/// manager (or by whoever built it in code); animations only point to it.
class Sprite {
 public:
  explicit Sprite(int frame_capacity);
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  /// -1 once the sprite holds its capacity of frames.
  int pushFrame(const Frame& frame);
  /// The empty frame for an index outside the frames added.
  Frame getFrame(int index) const;

  int getWidth() const;
  void setWidth(int width);
  int getHeight() const;
  void setHeight(int height);
  Color getColor() const;
  void setColor(Color color);
  int getSlowdown() const;
  void setSlowdown(int slowdown);
  char getTransparency() const;
  void setTransparency(char transparency);
  std::string getLabel() const;
  void setLabel(const std::string& label);
  int getFrameCount() const;
  int getFrameCapacity() const;

  int draw(int index, const Vector& position, char transparency, Transform transform) const;

 private:
  int m_width;
  int m_height;
  int m_frame_capacity;
  Color m_color;
  int m_slowdown;
  char m_transparency;
  /// Grows as frames arrive, so a claimed capacity reserves nothing.
  std::vector<Frame> m_frames;
  std::string m_label;
};

}  // namespace ob
