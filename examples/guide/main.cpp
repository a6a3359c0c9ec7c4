// The guide's game, whole: a ship on the arrow keys among drifting rocks.
// Every rock that gets past scores a point; touching one loses them all.
#include "Rock.h"
#include "Ship.h"
#include "core/GameManager.h"
#include "display/ViewObject.h"
#include "resources/ResourceManager.h"

int main() {
  ob::GameManager& game = ob::GameManager::getInstance();
  if (game.startUp() != 0) {  // configuration, log, window, input, ...
    game.shutDown();          // stops whatever did start
    return 1;
  }
  ob::ResourceManager& resources = ob::ResourceManager::getInstance();
  resources.loadSprite("sprites/ship-spr.txt", "ship");
  resources.loadSprite("sprites/rock-spr.txt", "rock");

  // [score]
  auto* p_score = new ob::ViewObject;  // the world manager owns it
  p_score->setViewString("Score");
  p_score->setLocation(ob::TOP_LEFT);
  p_score->setColor(ob::YELLOW);
  // [/score]

  new Ship;
  for (int i = 0; i < 10; i++) {
    new Rock;
  }
  game.run();  // until someone calls setGameOver()
  game.shutDown();
  return game.getExitStatus();  // non-zero when the run failed (a recording lost)
}
