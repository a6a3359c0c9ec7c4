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
  Animation();

  /// Restarts at frame 0; a null sprite shows nothing.
  void setSprite(Sprite* p_sprite);
  Sprite* getSprite() const;
  std::string getName() const;
  void setIndex(int index);
  int getIndex() const;
  /// -1 freezes the animation on its frame.
  void setSlowdownCount(int slowdown_count);
  int getSlowdownCount() const;
  void setTransform(Transform transform);
  Transform getTransform() const;

  /// Draws the current frame, then advances the playback.
  int draw(const Vector& position);
  /// The sprite's extent, centred on the object's position.
  Box getBox() const;

  std::string toString() const;
  int serialize(std::iostream& stream) const;
  int deserialize(std::iostream& stream);

 private:
  Sprite* m_p_sprite;
  int m_index;
  int m_slowdown_count;
  std::string m_name;
  Transform m_transform;
};

}  // namespace ob
