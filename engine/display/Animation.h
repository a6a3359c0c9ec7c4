#pragma once

#include <iosfwd>
#include <string>

#include "display/Frame.h"
#include "world/Box.h"

namespace ob {

class Sprite;

/// An object's playback of a sprite: the frame shown next, the draws left
/// before the next frame, and the mirroring.
class Animation {
 public:
  /// No sprite: draws nothing.
  Animation();

  /// Restarts at frame 0; a null sprite shows nothing.
  void setSprite(Sprite* p_sprite);
  /// The sprite played, or nullptr.
  Sprite* getSprite() const;
  /// The sprite's label, which records carry.
  std::string getName() const;
  /// The frame drawn next.
  void setIndex(int index);
  /// The frame drawn next.
  int getIndex() const;
  /// -1 freezes the animation on its frame.
  void setSlowdownCount(int slowdown_count);
  /// Draws made of the current frame; -1 when frozen.
  int getSlowdownCount() const;
  /// Mirrors the frames as they are drawn.
  void setTransform(Transform transform);
  /// How the frames are mirrored.
  Transform getTransform() const;

  /// Draws the current frame, then advances the playback.
  int draw(const Vector& position);
  /// The sprite's extent, centred on the object's position.
  Box getBox() const;

  /// For the log.
  std::string toString() const;
  /// Writes the sprite's label, frame, count and mirroring; -1 when the stream fails.
  int serialize(std::iostream& stream) const;
  /// Reads what serialize wrote; the sprite is found again by its label.
  int deserialize(std::iostream& stream);

 private:
  Sprite* m_p_sprite;
  int m_index;
  int m_slowdown_count;
  // Interned: every object of a kind shows the same sprite name.
  const std::string* m_p_name;
  Transform m_transform;
};

}  // namespace ob
