// The smallest game: an @ on the arrow keys, a wall it cannot pass, a line
// of text, and Q to quit.
#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "input/Key.h"
#include "world/Object.h"
#include "world/WorldManager.h"

// [wall]
// A wall is an object that is HARD (the default) and draws itself: nothing
// HARD moves onto it.
class Wall : public ob::Object {
 public:
  explicit Wall(const ob::Vector& where) {
    setType("Wall");
    setPosition(where);
  }
  int draw() override {
    return ob::DisplayManager::getInstance().drawCharacter(getPosition(), U'█', ob::BLUE);
  }
};
// [/wall]

class Player : public ob::Object {
 public:
  Player() {
    setType("Player");
    setPosition(ob::Vector(10, 12));
    registerInterest(ob::KEYBOARD_EVENT);
  }

  // [read-a-key]
  int eventHandler(const ob::Event* p_event) override {
    if (p_event->getType() != ob::KEYBOARD_EVENT) {
      return ob::Object::eventHandler(p_event);
    }
    const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
    const ob::KeyboardAction action = p_key->getKeyboardAction();
    if (action == ob::KEY_PRESS && p_key->getKey() == ob::KEY_Q) {
      ob::GameManager::getInstance().setGameOver();  // the loop ends after this step
    } else if (action == ob::KEY_HELD) {             // every step the key is down
      ob::Vector step;
      switch (p_key->getKey()) {
        case ob::KEY_LEFT_ARROW: step = ob::Vector(-1, 0); break;
        case ob::KEY_RIGHT_ARROW: step = ob::Vector(1, 0); break;
        case ob::KEY_UP_ARROW: step = ob::Vector(0, -1); break;
        case ob::KEY_DOWN_ARROW: step = ob::Vector(0, 1); break;
        default: return 1;
      }
      // Refused, and nothing moves, when a wall is in the way.
      ob::WorldManager::getInstance().moveObject(this, getPosition() + step);
    }
    return 1;
  }
  // [/read-a-key]

  // [draw-a-string]
  int draw() override {
    const ob::DisplayManager& display = ob::DisplayManager::getInstance();
    display.drawText(ob::Vector(40, 2), "Arrows move, Q quits", ob::ALIGN_CENTER, ob::WHITE);
    return display.drawCharacter(getPosition(), '@', ob::YELLOW);
  }
  // [/draw-a-string]
};

int main() {
  ob::GameManager& game = ob::GameManager::getInstance();
  if (game.startUp() != 0) {  // the reason is in the log and on the standard error stream
    game.shutDown();
    return 1;
  }
  for (int y = 6; y < 19; y++) {
    new Wall(ob::Vector(30, static_cast<float>(y)));  // the world manager owns them
  }
  new Player;
  game.run();  // until setGameOver(), or the window is closed
  game.shutDown();
  return game.getExitStatus();
}
