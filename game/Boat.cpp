/*
 * Dresses a spectral object as the boat and places it once, at column 40, row 2.
 */
#include "Boat.h"

Boat::Boat() {
  setType("Boat");
  setSprite("boat");
  setAltitude(4);
  setPosition(ob::Vector(40, 2));
  setSolidness(ob::SPECTRAL);
}
