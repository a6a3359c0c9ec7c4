/*
 * Raises a winged emblem from below the view to a target point, swaps it for a smaller picture,
 * then ends the splash screen. A single countdown, lowered on each step event, times all of this:
 * 30 steps for the climb, then negative counts for the later changes. When it runs out, the
 * handler itself sets game over, so the screen also ends without a key.
 */
#include "display/SplashOrbane.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "display/Splash.h"
#include "display/Sprite.h"
#include "events/EventKeyboard.h"
#include "events/EventStep.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

// The emblem, a winged orb, in its two poses, and its smaller picture.
const std::vector<std::string> WINGS_UP = {
    R"(\\  ___  //)", R"( \\/   \// )", R"(  | o o |  )", R"(  |  ^  |  )",
    R"(   \___/   )", R"(    / \    )", R"(   ~   ~   )",
};
const std::vector<std::string> WINGS_DOWN = {
    R"(    ___    )", R"(   /   \   )", R"(__| o o |__)", R"(\\|  ^  |//)",
    R"(   \___/   )", R"(    / \    )", R"(   ~   ~   )",
};
const std::vector<std::string> SMALL = {
    R"(   ___   )", R"(  /   \  )", R"( | o o | )", R"( |  -  | )", R"(  \___/  )", R"(  ORBANE )",
};

}  // namespace

SplashOrbane::SplashOrbane(const Vector& target)
    : m_target(target), m_countdown(30), m_p_sprite(std::make_unique<Sprite>(2)) {
  // Has to match the two poses above, each 7 rows of 11 characters.
  m_p_sprite->setWidth(11);
  m_p_sprite->setHeight(7);
  m_p_sprite->setColor(BLUE);
  m_p_sprite->pushFrame(Frame::fromRows(WINGS_UP));
  m_p_sprite->pushFrame(Frame::fromRows(WINGS_DOWN));
  m_p_sprite->setLabel("splash-orbane");
  m_p_sprite->setSlowdown(2);

  Animation animation;
  animation.setSprite(m_p_sprite.get());
  setAnimation(animation, true);
  setType("SplashOrbane");
  setSolidness(SPECTRAL);

  const Box view = WorldManager::getInstance().getView();
  const float start_y = view.getCorner().getY() + view.getVertical() + 6.0f;
  setPosition(Vector(target.getX(), start_y));
  // The climb is spread over the 30 steps of the countdown. With the view's bottom at 24 the start
  // is 30; a target at 13 then gives -17 / 30, about -0.57 a step, negative being up.
  setVelocity(Vector(0, -(start_y - target.getY()) / 30.0f));

  m_countdown = 30;
  registerInterest(STEP_EVENT);
  registerInterest(KEYBOARD_EVENT);
}

SplashOrbane::~SplashOrbane() {
  unregisterInterest(STEP_EVENT);
  unregisterInterest(KEYBOARD_EVENT);
  m_p_sprite.reset();
}

int SplashOrbane::eventHandler(const Event* p_event) {
  // The emblem, unlike the banner, reports a key it ended on as handled.
  const SplashEnd end = endSplashObject(*this, p_event);
  if (end == SplashEnd::KEY) {
    return 1;
  }
  if (end == SplashEnd::GAME_OVER || p_event->getType() != STEP_EVENT) {
    return 0;
  }
  m_countdown--;
  // The position is tested as well as the count, because 30 rounded steps can end a hair short of
  // the target.
  if (m_countdown <= 0 && getPosition().getY() <= m_target.getY()) {
    setVelocity(Vector(0, 0));
  }
  if (m_countdown == -15) {
    // The assignment destroys the two-pose sprite that the current animation was given, so the new
    // animation has to be set before the next draw.
    m_p_sprite = std::make_unique<Sprite>(1);
    m_p_sprite->setWidth(9);
    m_p_sprite->setHeight(6);
    m_p_sprite->setColor(GREEN);
    m_p_sprite->pushFrame(Frame::fromRows(SMALL));
    Animation animation;
    animation.setSprite(m_p_sprite.get());
    // Index 1 is past the single frame: the first draw is empty, then it wraps.
    animation.setIndex(1);
    setAnimation(animation, true);
    const Vector position = getPosition();
    setPosition(Vector(position.getX() - 1, position.getY()));
  }
  // This is the 75th step, 30 after the small picture appeared.
  if (m_countdown == -45) {
    GameManager::getInstance().setGameOver(true);
    WorldManager::getInstance().markForDelete(this);
  }
  return 1;
}

}  // namespace ob
