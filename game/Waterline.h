#pragma once

#include "world/Object.h"

// The water's surface: a row of blue "=" across the world on row 3.
class Waterline : public ob::Object {
 public:
  static constexpr int ROW = 3;

  Waterline();

  int draw() override;
};
