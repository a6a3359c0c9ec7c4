/*
 * Shows a magenta counter, top left, and leaves its events to ViewObject.
 */
#include "Points.h"

Points::Points() {
  setType("Points");
  setLocation(ob::TOP_LEFT);
  setViewString("Points");
  setColor(ob::MAGENTA);
}

int Points::eventHandler(const ob::Event* p_event) {
  return ViewObject::eventHandler(p_event) != 0 ? 1 : 0;
}
