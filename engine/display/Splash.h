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

/// How a splash object's event ended it, if it did.
enum class SplashEnd {
  NOT_ENDED,  ///< It goes on.
  GAME_OVER,  ///< The game was over already.
  KEY,        ///< A key ended the splash screen.
};
/// What both splash objects do first with an event: once the game is over
/// they go, and any key ends the splash screen and them with it.
SplashEnd endSplashObject(Object& object, const Event* p_event);

/// Runs the splash screen in the game loop; -1 when the game manager has not
/// started.
int splash();

}  // namespace ob
