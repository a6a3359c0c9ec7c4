#include "Player.h"

#include "core/GameManager.h"
#include "events/EventKeyboard.h"
#include "input/Key.h"
#include "world/WorldManager.h"

namespace {
// A key held down moves the player once every this many steps.
constexpr int STEPS_PER_CELL = 4;
}  // namespace

Player::Player(const ob::Vector& start) : Cell("Player", "player", start), m_held_steps(0) {
  registerInterest(ob::KEYBOARD_EVENT);
}

int Player::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() != ob::KEYBOARD_EVENT) {
    return ob::Object::eventHandler(p_event);
  }
  const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
  if (p_key->getKeyboardAction() == ob::KEY_PRESS && p_key->getKey() == ob::KEY_Q) {
    ob::GameManager::getInstance().setGameOver();
    return 1;
  }
  if (p_key->getKeyboardAction() == ob::KEY_PRESS) {
    m_held_steps = 0;
  } else if (p_key->getKeyboardAction() != ob::KEY_HELD || ++m_held_steps % STEPS_PER_CELL != 0) {
    return 1;
  }
  ob::Vector step;
  switch (p_key->getKey()) {
    case ob::KEY_UP_ARROW: step = ob::Vector(0, -1); break;
    case ob::KEY_DOWN_ARROW: step = ob::Vector(0, 1); break;
    case ob::KEY_LEFT_ARROW: step = ob::Vector(-1, 0); break;
    case ob::KEY_RIGHT_ARROW: step = ob::Vector(1, 0); break;
    default: return 1;
  }
  // Whole cells: a move is checked where it ends, and a wall refuses it.
  ob::WorldManager::getInstance().moveObject(this, getPosition() + step);
  return 1;
}
