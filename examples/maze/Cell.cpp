/*
 * Gives a grid object its type, sprite, box and position; a sprite that cannot be set is logged
 * and construction goes on.
 */
#include "Cell.h"

#include "core/LogManager.h"

Cell::Cell(const std::string& type, const std::string& sprite, const ob::Vector& position) {
  setType(type);
  if (setSprite(sprite) != 0) {
    ob::LogManager::getInstance().writeLog("Cell::Cell(): Error! No sprite '%s'.", sprite.c_str());
  }
  // [one-cell-box]
  setBox(ob::Box(ob::Vector(-0.5f, -0.5f), 0.99f, 0.99f));
  // [/one-cell-box]
  setPosition(position);
}
