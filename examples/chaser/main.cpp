// Chaser: run through the maze with the arrow keys; the hunter finds its way
// to you with the engine's path search, which runs in the time left over in
// each frame, and follows the path it gets.
#include "Hunter.h"
#include "Maze.h"
#include "Runner.h"
#include "core/GameManager.h"
#include "display/ViewObject.h"

int main() {
  ob::GameManager& game = ob::GameManager::getInstance();
  if (game.startUp() != 0) {
    game.shutDown();
    return 1;
  }
  buildMaze();

  auto* p_caught = new ob::ViewObject;
  p_caught->setViewString("Caught");
  p_caught->setLocation(ob::BOTTOM_CENTER);
  p_caught->setColor(ob::RED);

  auto* p_runner = new Runner(ob::Vector(4, 3));
  new Hunter(ob::Vector(74, 21), p_runner);
  game.run();
  game.shutDown();
  return game.getExitStatus();  // non-zero when the run failed (a recording lost)
}
