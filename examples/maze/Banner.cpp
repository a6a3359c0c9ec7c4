#include "Banner.h"

#include "display/DisplayManager.h"
#include "events/EventStep.h"
#include "world/WorldManager.h"

namespace {

constexpr int SHOWN_STEPS = 100;

}  // namespace

Banner::Banner() : m_steps_left(SHOWN_STEPS) {
  setType("Banner");
  setSolidness(ob::SPECTRAL);
  setAltitude(ob::MAX_ALTITUDE);
  registerInterest(ob::STEP_EVENT);
}

int Banner::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::STEP_EVENT && --m_steps_left == 0) {
    ob::WorldManager::getInstance().markForDelete(this);
    return 1;
  }
  return 0;
}

int Banner::draw() {
  // [panel]
  // A box of line-drawing characters around text, each cell on a
  // background of its own: a panel that hides what lies under it.
  const ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const ob::Vector middle = getPosition();
  const float x = middle.getX();
  const float y = middle.getY();
  display.drawText(ob::Vector(x, y - 1), "╔══════════════════════╗", ob::ALIGN_CENTER, ob::CYAN, ob::BLUE);
  display.drawText(ob::Vector(x, y), "║  MAZE: run, it hunts ║", ob::ALIGN_CENTER, ob::WHITE, ob::BLUE);
  display.drawText(ob::Vector(x, y + 1), "╚══════════════════════╝", ob::ALIGN_CENTER, ob::CYAN, ob::BLUE);
  // [/panel]
  return 0;
}
