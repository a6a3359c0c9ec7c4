/*
 * Plays a start-up banner as an ordinary object in the game loop. splash() creates the banner and
 * stays in GameManager::run(); from then on step events drive everything. The banner counts its
 * steps to decide when to halt, change its letters, create the SplashOrbane emblem and remove
 * itself. Both objects pass each event to endSplashObject() before acting on it, so a key sets
 * game over whichever of them receives it first.
 */
#include "display/Splash.h"

#include <string>
#include <vector>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "display/Sprite.h"
#include "display/SplashOrbane.h"
#include "events/EventKeyboard.h"
#include "events/EventStep.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

// Both pictures below have to keep this size, 8 rows of 47 characters, since it is set once for
// the whole sprite.
constexpr int WIDTH = 47;
constexpr int HEIGHT = 8;

// The engine's name in upright block letters.
const std::vector<std::string> BLOCK_LETTERS = {
    "                                               ",
    "    ###   ####   ####    ###   #   #  #####    ",
    "   #   #  #   #  #   #  #   #  ##  #  #        ",
    "   #   #  ####   ####   #   #  # # #  ####     ",
    "   #   #  # #    #   #  #####  #  ##  #        ",
    "   #   #  #  #   #   #  #   #  #   #  #        ",
    "    ###   #   #  ####   #   #  #   #  #####    ",
    "                                               ",
};

// The same name leaning forward.
const std::vector<std::string> SLANTED_LETTERS = {
    "                                               ",
    "       @@@   @@@@   @@@@    @@@   @   @  @@@@@ ",
    "     @   @  @   @  @   @  @   @  @@  @  @      ",
    "    @   @  @@@@   @@@@   @   @  @ @ @  @@@@    ",
    "   @   @  @ @    @   @  @@@@@  @  @@  @        ",
    "  @   @  @  @   @   @  @   @  @   @  @         ",
    "  @@@   @   @  @@@@   @   @  @   @  @@@@@      ",
    "                                               ",
};

// The banner's speed divides by half the frame time; keep the divisor
// positive so a frame time of 0 or 1 still gives a finite speed.
float stepsToCentre() {
  // Integer division: a frame time of 33 gives 16.
  const int half_frame = Config::getInstance().getFrameTime() / 2;
  return static_cast<float>(half_frame > 0 ? half_frame : 1);
}

}  // namespace

Splash::Splash() : m_countdown(15), m_p_sprite(std::make_unique<Sprite>(2)) {
  m_p_sprite->setWidth(WIDTH);
  m_p_sprite->setHeight(HEIGHT);
  m_p_sprite->setColor(GREEN);
  m_p_sprite->pushFrame(Frame::fromRows(BLOCK_LETTERS));
  m_p_sprite->pushFrame(Frame::fromRows(SLANTED_LETTERS));
  m_p_sprite->setLabel("splash");

  Animation animation;
  // The animation gets a plain pointer while m_p_sprite keeps ownership, so the sprite has to last
  // as long as the animation is in use.
  animation.setSprite(m_p_sprite.get());
  animation.setSlowdownCount(-1);
  setAnimation(animation, true);
  setType("Splash");
  setSolidness(SPECTRAL);

  const Box view = WorldManager::getInstance().getView();
  const Box box = getBox();
  // Starts just outside the right edge: with a view 80 wide from 0 and a box 47 wide, x is 80 +
  // 23.5 = 103.5.
  setPosition(Vector(view.getCorner().getX() + view.getHorizontal() + box.getHorizontal() * 0.5f,
                     view.getCorner().getY() + view.getVertical() * 0.5f));
  // The speed aims 11 columns left of the view's centre. In the same example that is 23.5 + 40 +
  // 11 = 74.5 columns, over 16 steps about 4.7 a step. The countdown, not the arrival, halts the
  // banner.
  setVelocity(Vector(
      -(box.getHorizontal() * 0.5f + view.getHorizontal() * 0.5f + 11.0f) / stepsToCentre(), 0));

  m_countdown = 15;
  registerInterest(STEP_EVENT);
  registerInterest(KEYBOARD_EVENT);
}

Splash::~Splash() {
  unregisterInterest(STEP_EVENT);
  unregisterInterest(KEYBOARD_EVENT);
  m_p_sprite.reset();
}

SplashEnd endSplashObject(Object& object, const Event* p_event) {
  GameManager& game_manager = GameManager::getInstance();
  // Tested before the key, so once one object has ended the screen the other reports GAME_OVER and
  // not KEY.
  if (game_manager.getGameOver()) {
    WorldManager::getInstance().markForDelete(&object);
    return SplashEnd::GAME_OVER;
  }
  if (p_event->getType() == KEYBOARD_EVENT) {
    game_manager.setGameOver(true);
    WorldManager::getInstance().markForDelete(&object);
    return SplashEnd::KEY;
  }
  return SplashEnd::NOT_ENDED;
}

int Splash::eventHandler(const Event* p_event) {
  // endSplashObject() has to stay left of the ||: with the order reversed, a key event would
  // return before reaching it.
  if (endSplashObject(*this, p_event) != SplashEnd::NOT_ENDED || p_event->getType() != STEP_EVENT) {
    return 0;
  }
  m_countdown--;
  // The count runs on below zero, so each equality holds for a single step: 0 on the 15th and -75
  // on the 90th.
  if (m_countdown == 0) {
    Animation animation = getAnimation();
    animation.setIndex(1);
    setAnimation(animation, true);
    setVelocity(Vector(0, 0));
    const Vector position = getPosition();
    new SplashOrbane(Vector(position.getX() + 24, position.getY() + 1));
  }
  if (m_countdown == -75) {
    WorldManager::getInstance().markForDelete(this);
  }
  return 1;
}

int splash() {
  const LogManager& log = LogManager::getInstance();
  log.writeLog(LOG_MOVES, "splash(): Started.");
  GameManager& game_manager = GameManager::getInstance();
  if (!game_manager.isStarted()) {
    log.writeLog("splash(): Error! Cannot run splash screen until game manger is started.");
    return -1;
  }
  // No pointer is kept, because the banner marks itself for deletion from its event handler.
  new Splash;
  game_manager.run();
  log.writeLog(LOG_MOVES, "splash(): Finished.");
  return 0;
}

}  // namespace ob
