#pragma once

#include "world/Object.h"

// A small yellow circle flying up; it takes down the first saucer it meets.
class Shot : public ob::Object {
 public:
  explicit Shot(const ob::Vector& start);
  int eventHandler(const ob::Event* p_event) override;
};
