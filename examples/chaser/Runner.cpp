/*
 * Turns held arrow keys into one-cell moves through the world manager, which decides whether the
 * runner may enter the cell; events other than keys go to the base class.
 */
#include "Runner.h"

#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "input/Key.h"
#include "world/WorldManager.h"

Runner::Runner(const ob::Vector& start) {
  setType("Runner");
  setPosition(start);
  registerInterest(ob::KEYBOARD_EVENT);
}

int Runner::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() != ob::KEYBOARD_EVENT) {
    return ob::Object::eventHandler(p_event);
  }
  const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
  if (p_key->getKeyboardAction() == ob::KEY_PRESS && p_key->getKey() == ob::KEY_Q) {
    ob::GameManager::getInstance().setGameOver();
    return 1;
  }
  // KEY_HELD also comes in the step of the press, so acting on KEY_PRESS as well would move two
  // cells in that step.
  if (p_key->getKeyboardAction() != ob::KEY_HELD) {
    return 1;
  }
  // The right arrow at (4, 3) asks for (5, 3); with a wall there the position stays (4, 3).
  ob::Vector step;
  switch (p_key->getKey()) {
    case ob::KEY_UP_ARROW: step = ob::Vector(0, -1); break;
    case ob::KEY_DOWN_ARROW: step = ob::Vector(0, 1); break;
    case ob::KEY_LEFT_ARROW: step = ob::Vector(-1, 0); break;
    case ob::KEY_RIGHT_ARROW: step = ob::Vector(1, 0); break;
    default: return 1;
  }
  // A HARD object does not move onto another: the walls stop the runner.
  ob::WorldManager::getInstance().moveObject(this, getPosition() + step);
  return 1;
}

int Runner::draw() {
  return ob::DisplayManager::getInstance().drawCharacter(getPosition(), '@', ob::YELLOW);
}
