#pragma once

#include "world/Object.h"

// A plant swaying on the bottom, at a random column from 10 to 72.
class Seaweed : public ob::Object {
 public:
  Seaweed();

  int draw() override;

  int getColumn() const;

 private:
  int m_column;
};
