// Maze: a grid game. Walls, corridors, the player and the hunter each take
// one cell; the arrow keys move the player a cell at a time, and the hunter
// finds its way to the player with the engine's path search and takes it
// cell by cell. Q quits.
#include "Banner.h"
#include "Hunter.h"
#include "Maze.h"
#include "Player.h"
#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "display/ViewObject.h"
#include "paths/PathManager.h"
#include "resources/ResourceManager.h"

int main() {
  ob::GameManager& game = ob::GameManager::getInstance();
  if (game.startUp() != 0) {
    game.shutDown();
    return 1;
  }
  ob::ResourceManager& resources = ob::ResourceManager::getInstance();
  resources.loadSprite("sprites/wall-spr.txt", "wall");
  resources.loadSprite("sprites/player-spr.txt", "player");
  resources.loadSprite("sprites/hunter-spr.txt", "hunter");

  // The maze fills the window but its last row, where the catches show.
  const int columns = ob::DisplayManager::getInstance().getHorizontalChars();
  const int rows = ob::DisplayManager::getInstance().getVerticalChars() - 1;
  buildMaze(columns, rows);
  auto* p_caught = new ob::ViewObject;
  p_caught->setViewString("Caught");
  p_caught->setLocation(ob::BOTTOM_CENTER);
  p_caught->setColor(ob::RED);
  p_caught->setBorder(false);
  p_caught->setBackgroundColor(ob::WHITE);

  // Searches run in the time a frame has left; a millisecond at least, so
  // the hunter finds its way even on a machine that draws slowly.
  ob::PathManager::getInstance().setMinCycleTime(1);

  auto* p_player = new Player(playerStart());
  new Hunter(hunterStart(columns, rows), p_player);
  auto* p_banner = new Banner;
  p_banner->setPosition(ob::Vector(static_cast<float>(columns / 2), static_cast<float>(rows / 2)));
  game.run();
  game.shutDown();
  return game.getExitStatus();  // non-zero when the run failed (a recording lost)
}
