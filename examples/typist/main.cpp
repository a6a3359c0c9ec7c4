// Typist: type your name on the title screen (any keyboard layout, accents
// included), press Enter, then scroll a long roll with the mouse wheel. Q
// quits from the roll.
#include "NameEntry.h"
#include "core/GameManager.h"
#include "world/WorldManager.h"

int main() {
  ob::GameManager& game = ob::GameManager::getInstance();
  if (game.startUp() != 0) {
    game.shutDown();
    return 1;
  }
  // A world taller than the window, for the roll, set before any object
  // exists: objects made before a boundary change drop out of its grid.
  ob::WorldManager& world = ob::WorldManager::getInstance();
  world.setBoundary(ob::Box(ob::Vector(0, 0), world.getView().getHorizontal(), 200));
  new NameEntry;
  game.run();
  game.shutDown();
  return game.getExitStatus();  // non-zero when the run failed (a recording lost)
}
