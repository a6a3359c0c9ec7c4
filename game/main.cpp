#include "core/GameManager.h"
#include "core/LogManager.h"

int main() {
  ob::GameManager& game_manager = ob::GameManager::getInstance();
  if (game_manager.startUp() != 0) {
    ob::LogManager::getInstance().writeLog("Error starting game manager!");
    game_manager.shutDown();
    return 1;
  }
  ob::LogManager::getInstance().setFlush(true);
  game_manager.run();
  game_manager.shutDown();
  return 0;
}
