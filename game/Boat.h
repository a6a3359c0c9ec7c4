#pragma once

#include "world/Object.h"

// The fishing boat on the water, at column 40 whatever the world's width.
class Boat : public ob::Object {
 public:
  Boat();
};
