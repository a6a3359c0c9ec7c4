#pragma once

#include "world/Object.h"

// Drifts from right to left; scores a point each time it gets past.
class Rock : public ob::Object {
 public:
  Rock();
  int eventHandler(const ob::Event* p_event) override;

 private:
  void restart(float x);
};
