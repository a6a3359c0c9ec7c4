/*
 * Draws the title and its instructions from a table and waits for a key: SPACE builds a whole game
 * and takes the title away, Q ends the program. The step count drives the blinking prompt. The
 * game is made in one go, round first, and that round later makes a new title screen, so the two
 * take turns.
 */
#include "TitleScreen.h"

#include "Boat.h"
#include "Fish.h"
#include "Hook.h"
#include "Junk.h"
#include "Lives.h"
#include "Points.h"
#include "Round.h"
#include "Seaweed.h"
#include "Waterline.h"
#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "events/EventStep.h"
#include "input/Key.h"
#include "resources/ResourceManager.h"
#include "world/WorldManager.h"

namespace {

struct Line {
  int row;
  bool control;  // the four control lines start left of centre
  ob::Color color;
  const char* text;
};

const char* const WAVES = "~  ~  ~  ~  ~  ~  ~  ~  ~  ~  ~  ~  ~  ~  ~  ~";

// Kept in rising row order, which draw() relies on to slip the prompt in at the right place.
const Line LINES[] = {
    {1, false, ob::CYAN, WAVES},
    {3, false, ob::YELLOW, "O R B A N E"},
    {4, false, ob::YELLOW, "F I S H I N G"},
    {5, false, ob::CYAN, WAVES},
    {7, false, ob::YELLOW, "}(0)        }(0)        }(0)"},
    {9, false, ob::GREEN, "HOW TO PLAY"},
    {10, false, ob::WHITE, "Move the mouse up and down to move your hook (J)."},
    {11, false, ob::WHITE, "Touch a fish with the hook to catch it."},
    {12, false, ob::WHITE, "Avoid the tin cans! Each can you hit costs a life."},
    {13, false, ob::WHITE, "You have 3 lives. Lose them all and it's game over."},
    {15, false, ob::GREEN, "CONTROLS"},
    {16, true, ob::WHITE, "Mouse  :  move the hook up / down"},
    {17, true, ob::WHITE, "SPACE  :  start the game"},
    // Scoring takes the left button.
    {18, true, ob::WHITE, "Left Click  :  score fish"},
    {19, true, ob::WHITE, "Q      :  quit"},
    {22, false, ob::CYAN, "Made with the Orbane engine 4.25  -  good fishing!"},
};

const char* const PROMPT = "Press SPACE to play";
constexpr int PROMPT_ROW = 21;
// The prompt shows for this many steps, then hides for as many.
constexpr int BLINK_STEPS = 15;

}  // namespace

TitleScreen::TitleScreen() : m_step_count(0), m_started(false) {
  setType("TitleScreen");
  setAltitude(4);
  const ob::Box boundary = ob::WorldManager::getInstance().getBoundary();
  setPosition(ob::Vector(boundary.getHorizontal() * 0.5f, boundary.getVertical() * 0.5f));
  m_step_count = 0;
  registerInterest(ob::KEYBOARD_EVENT);
  registerInterest(ob::STEP_EVENT);
}

int TitleScreen::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::KEYBOARD_EVENT) {
    const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
    if (p_key->getKeyboardAction() != ob::KEY_PRESS) {
      return 1;
    }
    if (p_key->getKey() == ob::KEY_SPACE) {
      startGame();
    } else if (p_key->getKey() == ob::KEY_Q) {
      // Here Q ends the whole program; during a game the round takes it as the way back to this
      // screen.
      ob::GameManager::getInstance().setGameOver(true);
    }
    return 1;
  }
  if (p_event->getType() == ob::STEP_EVENT) {
    m_step_count++;
    return 1;
  }
  return 0;
}

void TitleScreen::startGame() {
  // The title screen stays until its deletion is carried out, so a second SPACE before then must
  // not build a second game.
  if (m_started) {
    return;
  }
  m_started = true;
  // First: whatever is made from here on belongs to the round.
  new Round;
  // The count is shared by all cans and would carry over: an odd number left from the last game
  // would bring the first extra can one exit early.
  Junk::resetLeaveCount();
  for (int i = 0; i < FISH; i++) {
    new Fish;
  }
  for (int i = 0; i < CANS; i++) {
    new Junk;
  }
  new Hook;
  new Waterline;
  new Boat;
  new Points;
  new Lives;
  for (int i = 0; i < SEAWEED; i++) {
    new Seaweed;
  }
  if (ob::Music* p_music = ob::ResourceManager::getInstance().getMusic("background-music")) {
    p_music->play(true);
  }
  // Marked here because the title is older than the round, so the round's own sweep passes it by.
  ob::WorldManager::getInstance().markForDelete(this);
}

int TitleScreen::draw() {
  const ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const float x = ob::WorldManager::getInstance().getBoundary().getHorizontal() * 0.5f;
  // Row by row, the prompt in its place: a row drawn after the one below it
  // would cover the tops of that row's glyphs with its cells' backgrounds.
  bool prompt_done = false;
  auto prompt = [&] {
    // Shown for steps 0 to 14, hidden for 15 to 29, shown again from 30.
    if ((m_step_count / BLINK_STEPS) % 2 == 0) {
      display.drawText(ob::Vector(x, PROMPT_ROW), PROMPT, ob::ALIGN_CENTER, ob::YELLOW);
    }
    prompt_done = true;
  };
  for (const Line& line : LINES) {
    // With this table the test first holds at row 22, so the prompt on row 21 is drawn right after
    // row 19.
    if (!prompt_done && line.row > PROMPT_ROW) {
      prompt();
    }
    // Control lines start 16 columns left of centre: in a world 80 wide, at column 24.
    display.drawText(ob::Vector(line.control ? x - 16 : x, static_cast<float>(line.row)), line.text,
                     line.control ? ob::ALIGN_LEFT : ob::ALIGN_CENTER, line.color);
  }
  // Needed when the table has no line below the prompt's row.
  if (!prompt_done) {
    prompt();
  }
  return 0;
}

int TitleScreen::getStepCount() const { return m_step_count; }

bool TitleScreen::isGameStarted() const { return m_started; }
