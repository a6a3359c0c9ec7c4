#pragma once

#include <memory>

#include "world/Object.h"

namespace ob {

class Sprite;

/// The engine's banner: slides in from the right, stops, and after a while
/// lets the emblem rise beside it. Any key ends the splash screen.
class Splash : public Object {
 public:
  Splash();
  ~Splash() override;

  int eventHandler(const Event* p_event) override;

 private:
  int m_countdown;
  std::unique_ptr<Sprite> m_p_sprite;
};

/// Runs the splash screen in the game loop; -1 when the game manager has not
/// started.
int splash();

}  // namespace ob
