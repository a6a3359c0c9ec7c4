#pragma once

#include "display/ViewObject.h"

// The score, top left; the hook adds 5 for each fish scored.
class Points : public ob::ViewObject {
 public:
  Points();

  int eventHandler(const ob::Event* p_event) override;
};
