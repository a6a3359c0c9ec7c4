/*
 * Turns held arrow keys into moves of one column and a held space into shots. A countdown links
 * the two kinds of event it registers for: a shot sets it, step events run it down, and the next
 * shot has to wait until it reaches zero.
 */
#include "Cannon.h"

#include "Shot.h"
#include "core/GameManager.h"
#include "display/Shape.h"
#include "events/EventKeyboard.h"
#include "events/EventStep.h"
#include "input/Key.h"
#include "resources/ResourceManager.h"
#include "world/WorldManager.h"

namespace {
constexpr int RELOAD_STEPS = 6;
}

Cannon::Cannon() : m_cooldown(0) {
  setType("Cannon");
  // [shape]
  ob::Shape triangle;  // make shapes once the display is up: they read its cell size
  // The shape is filled in completely before setShape() hands it to the object.
  triangle.setType(ob::TRIANGLE);
  triangle.setColor(ob::CYAN);
  triangle.setSize(30);  // in pixels
  setShape(triangle);
  // [/shape]
  setSolidness(ob::SPECTRAL);
  const ob::Box world = ob::WorldManager::getInstance().getBoundary();
  setPosition(ob::Vector(world.getHorizontal() / 2, world.getVertical() - 2));
  registerInterest(ob::KEYBOARD_EVENT);
  registerInterest(ob::STEP_EVENT);
}

int Cannon::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::STEP_EVENT) {
    // Stops at zero. After a shot sets it to 6, the sixth step event brings it back to 0 and space
    // fires again.
    m_cooldown = m_cooldown > 0 ? m_cooldown - 1 : 0;
    return 1;
  }
  if (p_event->getType() != ob::KEYBOARD_EVENT) {
    return ob::Object::eventHandler(p_event);
  }
  const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
  const ob::Box world = ob::WorldManager::getInstance().getBoundary();
  const ob::Vector position = getPosition();
  switch (p_key->getKey()) {
    case ob::KEY_LEFT_ARROW:
    case ob::KEY_RIGHT_ARROW:
      if (p_key->getKeyboardAction() == ob::KEY_HELD) {
        const float dx = p_key->getKey() == ob::KEY_LEFT_ARROW ? -1.0f : 1.0f;
        // The target column is tested before the move, so the cannon stays from 1 to the width
        // minus 2: 1 to 78 in a world 80 wide.
        if (position.getX() + dx >= 1 && position.getX() + dx <= world.getHorizontal() - 2) {
          setPosition(ob::Vector(position.getX() + dx, position.getY()));
        }
      }
      break;
    case ob::KEY_SPACE:
      if (p_key->getKeyboardAction() == ob::KEY_HELD && m_cooldown == 0) {
        // The shot starts one row above the cannon. It is made whether or not the sound below is
        // found.
        new Shot(ob::Vector(position.getX(), position.getY() - 1));
        m_cooldown = RELOAD_STEPS;
        // [play]
        if (ob::Sound* p_sound = ob::ResourceManager::getInstance().getSound("shot")) {
          p_sound->play(false);  // true loops it
        }
        // [/play]
      }
      break;
    case ob::KEY_Q:
      if (p_key->getKeyboardAction() == ob::KEY_PRESS) {
        ob::GameManager::getInstance().setGameOver();
      }
      break;
    default:
      break;
  }
  return 1;
}
