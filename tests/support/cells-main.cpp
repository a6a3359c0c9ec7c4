// A screen of cells beyond ASCII, for the terminal tests: a double-lined
// box, accented text, the shades and a full block, a cell with a blue
// background; Q ends it.
#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "input/Key.h"
#include "world/Object.h"

namespace {

class Screen : public ob::Object {
 public:
  Screen() {
    setType("Screen");
    setSolidness(ob::SPECTRAL);
    registerInterest(ob::KEYBOARD_EVENT);
  }

  int eventHandler(const ob::Event* p_event) override {
    if (p_event->getType() == ob::KEYBOARD_EVENT) {
      const auto* p_key = static_cast<const ob::EventKeyboard*>(p_event);
      if (p_key->getKey() == ob::KEY_Q && p_key->getKeyboardAction() == ob::KEY_PRESS) {
        ob::GameManager::getInstance().setGameOver();
      }
      return 1;
    }
    return 0;
  }

  int draw() override {
    const ob::DisplayManager& display = ob::DisplayManager::getInstance();
    display.drawText(ob::Vector(2, 1), "╔═╗", ob::ALIGN_LEFT, ob::CYAN);
    display.drawText(ob::Vector(2, 2), "║ ║", ob::ALIGN_LEFT, ob::CYAN);
    display.drawText(ob::Vector(2, 3), "╚═╝", ob::ALIGN_LEFT, ob::CYAN);
    display.drawText(ob::Vector(2, 5), "Zoë Jérôme", ob::ALIGN_LEFT, ob::WHITE);
    display.drawText(ob::Vector(2, 7), "░▒▓█", ob::ALIGN_LEFT, ob::YELLOW);
    display.drawCell(ob::Vector(2, 9), U'@', ob::WHITE, ob::BLUE);
    return 0;
  }
};

}  // namespace

int main() {
  ob::GameManager& game = ob::GameManager::getInstance();
  if (game.startUp() != 0) {
    game.shutDown();
    return 1;
  }
  new Screen;
  game.run();
  game.shutDown();
  return 0;
}
