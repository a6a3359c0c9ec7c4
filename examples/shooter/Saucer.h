#pragma once

#include "world/Object.h"

// Drifts across the sky, turning at the edges.
class Saucer : public ob::Object {
 public:
  Saucer();
  int eventHandler(const ob::Event* p_event) override;
};
