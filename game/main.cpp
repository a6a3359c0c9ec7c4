// Orbane Fishing: catch fish with the hook, score them at the top, and
// keep clear of the tin cans.
#include "Camera.h"
#include "TitleScreen.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "input/Key.h"
#include "display/Splash.h"
#include "resources/ResourceManager.h"

namespace {

void loadResources() {
  ob::ResourceManager& resources = ob::ResourceManager::getInstance();
  resources.loadSprite("sprites/fish-spr.txt", "fish");
  resources.loadSprite("sprites/junk-spr.txt", "junk");
  resources.loadSprite("sprites/hook-spr.txt", "hook");
  resources.loadSprite("sprites/boat-spr.txt", "boat");
  resources.loadSprite("sprites/seaweed-spr.txt", "seaweed");
  resources.loadSound("sounds/junk-hit.wav", "junk-hit");
  resources.loadMusic("sounds/background-music.wav", "background-music");
  resources.loadSound("sounds/point.wav", "point");
}

}  // namespace

int main() {
  ob::GameManager& game_manager = ob::GameManager::getInstance();
  if (game_manager.startUp() != 0) {
    ob::LogManager::getInstance().writeLog("Error starting game manager!");
    game_manager.shutDown();
    return 1;
  }
  ob::LogManager::getInstance().setFlush(true);
  // F3 shows and hides what the game costs.
  game_manager.setStatsKey(ob::KEY_F3);
  ob::splash();
  loadResources();
  new Camera;
  new TitleScreen;
  game_manager.run();
  game_manager.shutDown();
  return game_manager.getExitStatus();
}
