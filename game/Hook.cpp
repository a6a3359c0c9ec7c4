#include "Hook.h"

#include <algorithm>
#include <string>

#include "Fish.h"
#include "Junk.h"
#include "TitleScreen.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "events/EventCollision.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventStep.h"
#include "events/EventView.h"
#include "input/Key.h"
#include "resources/ResourceManager.h"
#include "world/WorldManager.h"

namespace {

ob::WorldManager& world() { return ob::WorldManager::getInstance(); }

void markAllForDelete(const std::string& type) {
  const ob::ObjectList objects = world().objectsOfType(type);
  for (ob::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    world().markForDelete(it.currentObject());
  }
}

void playSound(const std::string& label) {
  if (ob::Sound* p_sound = ob::ResourceManager::getInstance().getSound(label)) {
    p_sound->play(false);
  }
}

void stopMusic() {
  if (ob::Music* p_music = ob::ResourceManager::getInstance().getMusic("background-music")) {
    p_music->stop();
  }
}

}  // namespace

Hook::Hook()
    : m_lives(LIVES),
      m_points(0),
      m_game_over(false),
      m_quit(false),
      m_reset_done(false),
      m_game_over_countdown(GAME_OVER_STEPS),
      m_p_caught_fish(nullptr),
      m_has_catch(false) {
  if (setSprite("hook") != 0) {
    ob::LogManager::getInstance().writeLog("Hook::Hook(): Warning! Sprite 'hook' not found");
  }
  setType("Hook");
  setSolidness(ob::SOFT);
  setAltitude(3);
  const int width = static_cast<int>(world().getBoundary().getHorizontal());
  setPosition(ob::Vector(static_cast<float>(width) * 0.5f, TOP_ROW));
  registerInterest(ob::MOUSE_EVENT);
  registerInterest(ob::KEYBOARD_EVENT);
  registerInterest(ob::STEP_EVENT);
}

int Hook::eventHandler(const ob::Event* p_event) {
  const std::string type = p_event->getType();
  if (type == ob::MOUSE_EVENT) {
    if (m_game_over || m_quit) {
      return 1;
    }
    const auto* p_mouse = dynamic_cast<const ob::EventMouse*>(p_event);
    const float mouse_y = ob::viewToWorld(p_mouse->getMousePosition()).getY();
    const float bottom = static_cast<float>(static_cast<int>(world().getBoundary().getVertical()) - 1);
    const float y = std::min(bottom, std::max(static_cast<float>(TOP_ROW), mouse_y));
    world().moveObject(this, ob::Vector(getPosition().getX(), y));
    // Only the left button scores.
    if (p_mouse->getMouseAction() == ob::MOUSE_CLICK && p_mouse->getMouseButton() == ob::BUTTON_LEFT) {
      score();
    }
    return 1;
  }
  if (type == ob::KEYBOARD_EVENT) {
    const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
    if (p_key->getKeyboardAction() == ob::KEY_PRESS && p_key->getKey() == ob::KEY_Q) {
      ob::LogManager::getInstance().writeLog("Hook: Q pressed, returning to title");
      m_quit = true;
    }
    return 1;
  }
  if (type == ob::COLLISION_EVENT) {
    if (!m_game_over && !m_quit) {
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
    if (m_has_catch && m_p_caught_fish != nullptr) {
      m_p_caught_fish->setPosition(getPosition());
    }
    if (m_game_over && !m_quit) {
      m_game_over_countdown--;
    }
    if (m_quit || (m_game_over && m_game_over_countdown <= 0)) {
      returnToTitle();
    }
    return 1;
  }
  return 0;
}

void Hook::hit(ob::Object* p_other) {
  const ob::LogManager& log = ob::LogManager::getInstance();
  if (p_other->getType() == "Fish") {
    if (!m_has_catch) {
      m_has_catch = true;
      m_p_caught_fish = p_other;
      log.writeLog("Hook: caught a fish");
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
  p_can->setHit(true);
  world().markForDelete(p_can);
  new Junk;
  m_lives--;
  log.writeLog("Hook: hit junk! Lives left: %d", m_lives);
  const ob::EventView lives("Lives", -1, true);
  world().onEvent(&lives);
  playSound("junk-hit");
  if (m_lives <= 0) {
    stopMusic();
    m_game_over = true;
    m_game_over_countdown = GAME_OVER_STEPS;
    log.writeLog("Hook: GAME OVER");
  }
}

void Hook::score() {
  if (!m_has_catch || m_p_caught_fish == nullptr) {
    return;
  }
  // The catch counts only with the hook pulled all the way up.
  if (getPosition().getY() > TOP_ROW) {
    return;
  }
  auto* p_fish = dynamic_cast<Fish*>(m_p_caught_fish);
  if (p_fish != nullptr && !p_fish->isScored()) {
    p_fish->setScored(true);
    playSound("point");
    const ob::EventView points("Points", 5, true);
    world().onEvent(&points);
    m_points += 5;
    // Out of the world at once; its storage goes at the end of this step.
    world().removeObject(p_fish);
    world().markForDelete(p_fish);
    new Fish;
  }
  m_p_caught_fish = nullptr;
  m_has_catch = false;
}

void Hook::returnToTitle() {
  if (m_reset_done) {
    return;
  }
  m_quit = true;
  m_reset_done = true;
  ob::LogManager::getInstance().writeLog("Hook: back to the title with %d points and %d lives", m_points,
                                         m_lives);
  stopMusic();
  markAllForDelete("Fish");
  const ob::ObjectList cans = world().objectsOfType("Junk");
  for (ob::ObjectListIterator it(&cans); !it.isDone(); it.next()) {
    if (auto* p_can = dynamic_cast<Junk*>(it.currentObject())) {
      p_can->setHit(true);
    }
    world().markForDelete(it.currentObject());
  }
  for (const char* type : {"Waterline", "Boat", "Points", "Lives", "Seaweed"}) {
    markAllForDelete(type);
  }
  world().markForDelete(this);
  // The fish on the hook goes with the others.
  m_p_caught_fish = nullptr;
  m_has_catch = false;
  new TitleScreen;
}

int Hook::draw() {
  const ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const float x = getPosition().getX();
  for (int row = TOP_ROW; static_cast<float>(row) < getPosition().getY(); row++) {
    display.drawCharacter(ob::Vector(x, static_cast<float>(row)), '|', ob::WHITE, 0.0f);
  }
  const int result = Object::draw();
  if (m_game_over && !m_quit) {
    const ob::Box boundary = world().getBoundary();
    display.drawText(ob::Vector(boundary.getHorizontal() * 0.5f, boundary.getVertical() * 0.5f),
                     "GAME OVER", ob::ALIGN_CENTER, ob::RED);
  }
  return result;
}

int Hook::getLives() const { return m_lives; }
bool Hook::isGameOver() const { return m_game_over; }
bool Hook::isQuit() const { return m_quit; }
int Hook::getGameOverCountdown() const { return m_game_over_countdown; }
ob::Object* Hook::getCaughtFish() const { return m_p_caught_fish; }
