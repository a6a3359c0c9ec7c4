/*
 * Turns events into play: the mouse sets the hook's row, a collision catches a fish or costs a
 * life, each step carries the catch along, and a left click at the top row scores it. Lives,
 * points and game over are kept by the round, which the hook finds by the id it took when made, so
 * mouse and collisions do nothing once that round has ended or been replaced. The catch too is
 * kept as an id and looked up again at each use.
 */
#include "Hook.h"

#include <algorithm>
#include <string>

#include "Fish.h"
#include "Junk.h"
#include "Round.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "events/EventCollision.h"
#include "events/EventMouse.h"
#include "events/EventStep.h"
#include "input/Key.h"
#include "world/WorldManager.h"

namespace {

constexpr int NO_FISH = -1;

ob::WorldManager& world() { return ob::WorldManager::getInstance(); }

}  // namespace

// The round must exist before its hook: the id is read once, here, and a hook made without a round
// never plays.
Hook::Hook() : m_caught_fish_id(NO_FISH), m_round_id(Round::currentId()) {
  if (setSprite("hook") != 0) {
    ob::LogManager::getInstance().writeLog("Hook::Hook(): Warning! Sprite 'hook' not found");
  }
  setType("Hook");
  setSolidness(ob::SOFT);
  setAltitude(3);
  const int width = static_cast<int>(world().getBoundary().getHorizontal());
  setPosition(ob::Vector(static_cast<float>(width) * 0.5f, TOP_ROW));
  registerInterest(ob::MOUSE_EVENT);
  registerInterest(ob::STEP_EVENT);
}

int Hook::eventHandler(const ob::Event* p_event) {
  const std::string type = p_event->getType();
  if (type == ob::MOUSE_EVENT) {
    if (!isPlaying()) {
      return 1;
    }
    const auto* p_mouse = dynamic_cast<const ob::EventMouse*>(p_event);
    const float mouse_y = ob::viewToWorld(p_mouse->getMousePosition()).getY();
    // Rows run from TOP_ROW to the world's last: with a height of 24, a mouse at row 30 gives 23
    // and one at row 1 gives 4.
    const float bottom = static_cast<float>(static_cast<int>(world().getBoundary().getVertical()) - 1);
    const float y = std::min(bottom, std::max(static_cast<float>(TOP_ROW), mouse_y));
    world().moveObject(this, ob::Vector(getPosition().getX(), y));
    // Only the left button scores.
    if (p_mouse->getMouseAction() == ob::MOUSE_CLICK && p_mouse->getMouseButton() == ob::BUTTON_LEFT) {
      // Comes after the move, so the click is judged by the row it was made on.
      score();
    }
    return 1;
  }
  if (type == ob::COLLISION_EVENT) {
    if (isPlaying()) {
      const auto* p_collision = dynamic_cast<const ob::EventCollision*>(p_event);
      ob::Object* p_other = p_collision->getObject1() != this ? p_collision->getObject1()
                                                              : p_collision->getObject2();
      if (p_other != nullptr) {
        hit(p_other);
      }
    }
    return 1;
  }
  if (type == ob::STEP_EVENT) {
    if (ob::Object* p_fish = getCaughtFish()) {
      // Overrides the fish's own swimming: it is put back on the hook at every step.
      p_fish->setPosition(getPosition());
    }
    return 1;
  }
  return 0;
}

void Hook::hit(ob::Object* p_other) {
  // What an earlier round made is on its way out (ids only grow): never ours.
  if (p_other->getId() < m_round_id) {
    return;
  }
  if (p_other->getType() == "Fish") {
    // One at a time; a fish gone from the hook leaves it free.
    if (getCaughtFish() == nullptr) {
      m_caught_fish_id = p_other->getId();
      ob::LogManager::getInstance().writeLog("Hook: caught a fish");
    }
    return;
  }
  if (p_other->getType() != "Junk") {
    return;
  }
  auto* p_can = dynamic_cast<Junk*>(p_other);
  if (p_can == nullptr || p_can->isHit()) {
    return;
  }
  // Set at once, because the can stays until its deletion is carried out and a second collision
  // must not cost another life.
  p_can->setHit(true);
  world().markForDelete(p_can);
  // The replacement comes whatever the number of cans; MAX_CANS is checked only where cans leave
  // the world.
  new Junk;
  if (Round* p_round = round()) {
    p_round->loseLife();
  }
}

void Hook::score() {
  ob::Object* p_caught = getCaughtFish();
  if (p_caught == nullptr) {
    return;
  }
  // The catch counts only with the hook pulled all the way up.
  if (getPosition().getY() > TOP_ROW) {
    return;
  }
  auto* p_fish = dynamic_cast<Fish*>(p_caught);
  if (p_fish != nullptr && !p_fish->isScored()) {
    p_fish->setScored(true);
    if (Round* p_round = round()) {
      p_round->scoreFish();
    }
    // Out of the world at once; its storage goes at the end of this step.
    world().removeObject(p_fish);
    world().markForDelete(p_fish);
    new Fish;
  }
  m_caught_fish_id = NO_FISH;
}

int Hook::draw() {
  const ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const float x = getPosition().getX();
  // The line ends just above the hook: at row 7 it fills rows 4, 5 and 6, at row 4 none.
  for (int row = TOP_ROW; static_cast<float>(row) < getPosition().getY(); row++) {
    display.drawCharacter(ob::Vector(x, static_cast<float>(row)), '|', ob::WHITE, 0.0f);
  }
  const int result = Object::draw();
  if (isGameOver() && !isQuit()) {
    const ob::Box boundary = world().getBoundary();
    display.drawText(ob::Vector(boundary.getHorizontal() * 0.5f, boundary.getVertical() * 0.5f),
                     "GAME OVER", ob::ALIGN_CENTER, ob::RED);
  }
  return result;
}

Round* Hook::round() const { return Round::withId(m_round_id); }

bool Hook::isPlaying() const {
  const Round* p_round = round();
  return p_round != nullptr && p_round->isPlaying();
}

// With the round gone these four answer 0 or false, so a false isGameOver() does not prove that a
// game is running.
int Hook::getLives() const { return round() != nullptr ? round()->getLives() : 0; }
bool Hook::isGameOver() const { return round() != nullptr && round()->isGameOver(); }
bool Hook::isQuit() const { return round() != nullptr && round()->isQuit(); }
int Hook::getGameOverCountdown() const { return round() != nullptr ? round()->getGameOverCountdown() : 0; }

// Searches the world's fish by id instead of keeping a pointer, so a fish deleted meanwhile gives
// nullptr and not a dangling pointer.
ob::Object* Hook::getCaughtFish() const {
  if (m_caught_fish_id == NO_FISH) {
    return nullptr;
  }
  // [range-for]
  for (ob::Object* p_fish : world().objectsOfType("Fish")) {  // a copy: the world may change
    if (p_fish->getId() == m_caught_fish_id) {
      return p_fish;
    }
  }
  // [/range-for]
  return nullptr;
}
