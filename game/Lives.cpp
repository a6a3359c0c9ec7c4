/*
 * Shows a magenta counter, top right, that starts at START_LIVES and leaves its events to
 * ViewObject.
 */
#include "Lives.h"

Lives::Lives() : m_lives(START_LIVES) {
  setType("Lives");
  setLocation(ob::TOP_RIGHT);
  setViewString("Lives");
  setColor(ob::MAGENTA);
  setValue(m_lives);
}

int Lives::eventHandler(const ob::Event* p_event) {
  return ViewObject::eventHandler(p_event) != 0 ? 1 : 0;
}
