#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display/Color.h"
#include "display/Frame.h"

namespace ob {

/// A named, coloured sequence of equally sized frames. Owned by the resource
/// manager (or by whoever built it in code); animations only point to it.
class Sprite {
 public:
  /// Room for this many frames; none added yet.
  explicit Sprite(int frame_capacity);
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  /// -1 once the sprite holds its capacity of frames.
  int pushFrame(const Frame& frame);
  /// The empty frame for an index outside the frames added.
  Frame getFrame(int index) const;

  /// Columns of every frame.
  int getWidth() const;
  /// Columns of every frame.
  void setWidth(int width);
  /// Rows of every frame.
  int getHeight() const;
  /// Rows of every frame.
  void setHeight(int height);
  /// What the frames are drawn in.
  Color getColor() const;
  /// What the frames are drawn in.
  void setColor(Color color);
  /// Game frames each picture stays; 0 never advances.
  int getSlowdown() const;
  /// Game frames each picture stays; 0 never advances.
  void setSlowdown(int slowdown);
  /// The character left undrawn; 0 for none.
  char getTransparency() const;
  /// The character left undrawn; 0 for none.
  void setTransparency(char transparency);
  /// The colour behind every cell of its frames; none: the window's
  /// background colour.
  [[nodiscard]] std::optional<Color> getBackground() const;
  /// The colour behind every cell of its frames; none: the window's
  /// background colour.
  void setBackground(std::optional<Color> background);
  /// The name objects find it by.
  std::string getLabel() const;
  /// The name objects find it by.
  void setLabel(const std::string& label);
  /// Frames added.
  int getFrameCount() const;
  /// Frames it has room for.
  int getFrameCapacity() const;

  /// Takes the other sprite's frames and looks (all but the label), as when
  /// its file is read again.
  void takeFramesOf(Sprite& other);
  /// Draws one frame in the sprite's colour, centred on the position.
  int draw(int index, const Vector& position, char transparency, Transform transform) const;

 private:
  int m_width;
  int m_height;
  int m_frame_capacity;
  Color m_color;
  int m_slowdown;
  char m_transparency;
  std::optional<Color> m_background;
  /// Grows as frames arrive, so a claimed capacity reserves nothing.
  std::vector<Frame> m_frames;
  std::string m_label;
};

}  // namespace ob
