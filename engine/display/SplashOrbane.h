#pragma once

#include <memory>

#include "world/Object.h"

namespace ob {

class Sprite;

/// The engine's emblem: rises from below the view to its target, flapping,
/// changes its picture once and then ends the splash screen.
class SplashOrbane : public Object {
 public:
  /// Rises to the target; the banner creates it.
  explicit SplashOrbane(const Vector& target);
  ~SplashOrbane() override;

  int eventHandler(const Event* p_event) override;

 private:
  Vector m_target;
  int m_countdown;
  std::unique_ptr<Sprite> m_p_sprite;
};

}  // namespace ob
