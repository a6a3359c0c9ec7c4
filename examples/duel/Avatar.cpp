/*
 * Moves one player's figure by keyboard, or leaves it to be placed from outside when it is made
 * without a sprite name. Key steps set the position directly, with no collision check, and stay
 * within the world boundary.
 */
#include "Avatar.h"

#include "core/GameManager.h"
#include "events/EventKeyboard.h"
#include "input/Key.h"
#include "world/WorldManager.h"

Avatar::Avatar(const std::string& sprite, const ob::Vector& position) {
  setType("Avatar");
  setSolidness(ob::SPECTRAL);
  setPosition(position);
  // An empty name also means no keyboard interest, so the local keys never move the other player's
  // figure.
  if (!sprite.empty()) {
    setSprite(sprite);
    registerInterest(ob::KEYBOARD_EVENT);
  }
}

int Avatar::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() != ob::KEYBOARD_EVENT) {
    return ob::Object::eventHandler(p_event);
  }
  const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
  if (p_key->getKeyboardAction() == ob::KEY_PRESS && p_key->getKey() == ob::KEY_Q) {
    ob::GameManager::getInstance().setGameOver();
  } else if (p_key->getKeyboardAction() == ob::KEY_HELD) {
    ob::Vector step;
    switch (p_key->getKey()) {
      case ob::KEY_UP_ARROW: step = ob::Vector(0, -1); break;
      case ob::KEY_DOWN_ARROW: step = ob::Vector(0, 1); break;
      case ob::KEY_LEFT_ARROW: step = ob::Vector(-1, 0); break;
      case ob::KEY_RIGHT_ARROW: step = ob::Vector(1, 0); break;
      default: return 1;
    }
    const ob::Vector where = getPosition() + step;
    // A step that would leave the boundary is dropped whole, not shortened.
    if (ob::boxContainsPosition(ob::WorldManager::getInstance().getBoundary(), where)) {
      setPosition(where);
    }
  }
  return 1;
}
