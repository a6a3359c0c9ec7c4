#include "Ship.h"

#include "core/GameManager.h"
#include "events/EventCollision.h"
#include "events/EventKeyboard.h"
#include "events/EventView.h"
#include "input/Key.h"
#include "world/WorldManager.h"

Ship::Ship() {
  setType("Ship");
  setSprite("ship");         // the box follows the sprite's size
  setPosition(ob::Vector(8, 12));
  setSolidness(ob::SOFT);    // HARD (default), SOFT or SPECTRAL
  setAltitude(3);            // 0 to 4: higher is drawn later, on top
  registerInterest(ob::KEYBOARD_EVENT);
}

int Ship::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::KEYBOARD_EVENT) {
    const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
    // A key held down gives KEY_HELD in every step it is down, the step of
    // its KEY_PRESS included: moving on KEY_HELD moves once per step.
    if (p_key->getKeyboardAction() == ob::KEY_HELD) {
      switch (p_key->getKey()) {
        case ob::KEY_UP_ARROW: move(0, -1); break;
        case ob::KEY_DOWN_ARROW: move(0, 1); break;
        case ob::KEY_LEFT_ARROW: move(-1, 0); break;
        case ob::KEY_RIGHT_ARROW: move(1, 0); break;
        default: break;
      }
    } else if (p_key->getKeyboardAction() == ob::KEY_PRESS && p_key->getKey() == ob::KEY_Q) {
      ob::GameManager::getInstance().setGameOver();
    }
    return 1;  // handled
  }
  if (p_event->getType() == ob::COLLISION_EVENT) {  // comes without registering
    const auto* p_collision = dynamic_cast<const ob::EventCollision*>(p_event);
    // Both objects get the event; the one that moved is getObject1().
    const ob::Object* p_other = p_collision->getObject1() == this ? p_collision->getObject2()
                                                                  : p_collision->getObject1();
    if (p_other->getType() == "Rock") {
      const ob::EventView lose_all("Score", 0, false);  // false: set the value
      ob::WorldManager::getInstance().onEvent(&lose_all);
    }
    return 1;
  }
  return ob::Object::eventHandler(p_event);  // the engine's own handling
}

void Ship::move(float dx, float dy) {
  const ob::Vector where = getPosition() + ob::Vector(dx, dy);
  if (ob::boxContainsPosition(ob::WorldManager::getInstance().getBoundary(), where)) {
    ob::WorldManager::getInstance().moveObject(this, where);  // collisions on the way
  }
}
