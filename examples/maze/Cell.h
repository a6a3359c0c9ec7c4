#pragma once

#include <string>

#include "world/Object.h"

// Something that takes one cell of the grid: a one-cell sprite and a box a
// hair smaller than the cell. A one-cell sprite alone gets a box exactly one
// cell wide, and boxes that touch count as overlapping, so HARD neighbours
// would collide and a one-cell corridor between walls would be closed.
class Cell : public ob::Object {
 public:
  Cell(const std::string& type, const std::string& sprite, const ob::Vector& position);
};
