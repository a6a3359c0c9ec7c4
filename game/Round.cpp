/*
 * Keeps the rules and tallies of one game and ends it. The newest round makes itself the current
 * one, and game objects reach it by id through withId(). A Q press or the last life lost only sets
 * a flag; the step event acts on it, at once after Q or after a countdown when the game is over,
 * by marking the round and what was made after it for deletion and making a new title screen.
 */
#include "Round.h"

#include "TitleScreen.h"
#include "core/LogManager.h"
#include "events/EventKeyboard.h"
#include "events/EventStep.h"
#include "events/EventView.h"
#include "input/Key.h"
#include "resources/ResourceManager.h"
#include "world/WorldManager.h"

namespace {

Round* g_p_current = nullptr;

ob::WorldManager& world() { return ob::WorldManager::getInstance(); }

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

Round::Round()
    : m_lives(LIVES),
      m_points(0),
      m_game_over(false),
      m_quit(false),
      m_reset_done(false),
      m_game_over_countdown(GAME_OVER_STEPS) {
  setType("Round");
  setSolidness(ob::SPECTRAL);
  registerInterest(ob::KEYBOARD_EVENT);
  registerInterest(ob::STEP_EVENT);
  g_p_current = this;
}

Round::~Round() {
  // A newer round may already have taken the place, and the end of an older one must not clear it.
  if (g_p_current == this) {
    g_p_current = nullptr;
  }
}

Round* Round::current() { return g_p_current; }

int Round::currentId() { return g_p_current != nullptr ? g_p_current->getId() : NO_ROUND; }

Round* Round::withId(int id) {
  return id != NO_ROUND && g_p_current != nullptr && g_p_current->getId() == id ? g_p_current : nullptr;
}

int Round::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::KEYBOARD_EVENT) {
    const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
    if (p_key->getKeyboardAction() == ob::KEY_PRESS && p_key->getKey() == ob::KEY_Q) {
      ob::LogManager::getInstance().writeLog("Hook: Q pressed, returning to title");
      m_quit = true;
    }
    return 1;
  }
  if (p_event->getType() == ob::STEP_EVENT) {
    // The countdown falls from 90 by one a step, so the 90th step event after the last life goes
    // back to the title; Q skips the rest.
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

void Round::loseLife() {
  const ob::LogManager& log = ob::LogManager::getInstance();
  m_lives--;
  log.writeLog("Hook: hit junk! Lives left: %d", m_lives);
  // A change of -1, not a total: the Lives view keeps its own value, starting from 3, and must be
  // told of each loss.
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

void Round::scoreFish() {
  playSound("point");
  const ob::EventView points("Points", POINTS_PER_FISH, true);
  world().onEvent(&points);
  m_points += POINTS_PER_FISH;
}

// Everything made since the round began goes (ids only grow), the round
// included; a new title screen comes.
void Round::returnToTitle() {
  // The round lives on until its deletion is carried out, and a further step event must not make a
  // second title screen.
  if (m_reset_done) {
    return;
  }
  m_quit = true;
  m_reset_done = true;
  ob::LogManager::getInstance().writeLog("Hook: back to the title with %d points and %d lives", m_points,
                                         m_lives);
  stopMusic();
  ob::SceneGraph& scene = world().getSceneGraph();
  // Inactive objects are gathered too, or they would outlive the round.
  const ob::ObjectList objects = scene.activeObjects() + scene.inactiveObjects();
  for (ob::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    if (it.currentObject()->getId() >= getId()) {
      world().markForDelete(it.currentObject());
    }
  }
  // Made after the sweep: its id is also higher than the round's, so made earlier it would be
  // marked as well.
  new TitleScreen;
}

bool Round::isPlaying() const { return !m_game_over && !m_quit; }
bool Round::isOver() const { return m_reset_done; }
int Round::getLives() const { return m_lives; }
bool Round::isGameOver() const { return m_game_over; }
bool Round::isQuit() const { return m_quit; }
int Round::getGameOverCountdown() const { return m_game_over_countdown; }
