// Shooter: a cannon on the arrow keys fires shots with space at saucers that
// drift across the sky. The cannon and the shots are shapes drawn in pixels.
#include "Cannon.h"
#include "Saucer.h"
#include "core/GameManager.h"
#include "display/ViewObject.h"
#include "resources/ResourceManager.h"

int main() {
  ob::GameManager& game = ob::GameManager::getInstance();
  if (game.startUp() != 0) {
    game.shutDown();
    return 1;
  }
  ob::ResourceManager& resources = ob::ResourceManager::getInstance();
  resources.loadSprite("sprites/saucer-spr.txt", "saucer");
  // [sounds]
  resources.loadSound("sounds/shot.wav", "shot");  // any format SFML reads
  // [/sounds]

  auto* p_points = new ob::ViewObject;
  p_points->setViewString("Points");
  p_points->setLocation(ob::TOP_RIGHT);
  p_points->setColor(ob::GREEN);

  new Cannon;
  for (int i = 0; i < 4; i++) {
    new Saucer;
  }
  game.run();
  game.shutDown();
  return game.getExitStatus();  // non-zero when the run failed (a recording lost)
}
