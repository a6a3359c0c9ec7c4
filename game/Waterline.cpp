/*
 * Fills the surface row cell by cell from column 0, reading the world boundary's width again at
 * each draw, so a changed boundary is followed.
 */
#include "Waterline.h"

#include "display/DisplayManager.h"
#include "world/WorldManager.h"

Waterline::Waterline() {
  setType("Waterline");
  setSolidness(ob::SPECTRAL);
}

int Waterline::draw() {
  const ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const int width = static_cast<int>(ob::WorldManager::getInstance().getBoundary().getHorizontal());
  for (int column = 0; column < width; column++) {
    display.drawCharacter(ob::Vector(static_cast<float>(column), ROW), '=', ob::BLUE, 0.0f);
  }
  return 0;
}
