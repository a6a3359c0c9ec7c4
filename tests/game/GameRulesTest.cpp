/*
 * Checks the rules of the fishing game by building its objects in a headless engine and feeding
 * them made-up keyboard and mouse events, without running the game loop. Input goes through the
 * input manager and takes effect inside the call, while movement, countdowns and the release of
 * marked objects wait for a step, which is a step event followed by a world update. Tests mostly
 * begin with startGame(), put a fish or can in the hook's column and move the mouse to its row to
 * make the two meet. The tests share the world and the can and leave counters of Junk, so results
 * depend on which objects are alive and on the order of calls.
 */
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Boat.h"
#include "Fish.h"
#include "Hook.h"
#include "Junk.h"
#include "Lives.h"
#include "Points.h"
#include "Seaweed.h"
#include "TitleScreen.h"
#include "Waterline.h"
#include "core/GameManager.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventStep.h"
#include "input/InputManager.h"
#include "resources/ResourceManager.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "support/Wav.h"
#include "world/WorldManager.h"

namespace {

using ob::Vector;

using obtest::world;

int count(const std::string& type) { return world().objectsOfType(type).getCount(); }

// Gives the world's first object of a type, or null when there is none or when it is not a T. The
// world keeps the object, so the pointer must not be used once the object has been deleted.
template <typename T>
T* first(const std::string& type) {
  const ob::ObjectList objects = world().objectsOfType(type);
  return objects.isEmpty() ? nullptr : dynamic_cast<T*>(objects[0]);
}

// The first part of a game-loop step: its step event.
void stepEvent() {
  // Static, so the step numbers keep rising from test to test within one run of the program.
  static int step_count = 0;
  const ob::EventStep event(step_count++);
  ob::GameManager::getInstance().onEvent(&event);
}

// One game-loop step without the loop: step event, world update.
void step() {
  stepEvent();
  world().update();
}

// Only the row is a parameter: the hook stays in column 40 whatever the mouse's column, so a fixed
// 12 will do. Clicks carry a position too, and therefore also move the hook.
void mouse(int action, int button, float row) {
  ob::EventMouse event;
  event.setMouseAction(action);
  event.setMouseButton(button);
  event.setMousePosition(Vector(12, row));
  ob::InputManager::getInstance().onEvent(&event);
}

// Sends a key press unless told otherwise; a release or a held key has to be asked for by its
// action.
void press(ob::Key key, int action = ob::KEY_PRESS) {
  ob::EventKeyboard event;
  event.setKey(key);
  event.setKeyboardAction(action);
  ob::InputManager::getInstance().onEvent(&event);
}

class GameTest : public obtest::EngineTest {
 protected:
  // The fixed seed makes the random rows, speeds and columns the same on each run, and headless
  // needs no display.
  std::string config() const override { return "headless:true,random_seed:4242"; }

  // Loads the sprites and sounds under the names the game's objects use, before a test creates any
  // of them. One short generated tone stands in for both sounds and the music, as the tests never
  // listen to them.
  void SetUp() override {
    obtest::EngineTest::SetUp();
    ob::ResourceManager& resources = ob::ResourceManager::getInstance();
    for (const char* name : {"fish", "junk", "hook", "boat", "seaweed"}) {
      ASSERT_EQ(resources.loadSprite(obtest::sourcePath(std::string("game/sprites/") + name + "-spr.txt"), name), 0);
    }
    const std::string tone = obtest::tempPath("tone.wav");
    obtest::writeWav(tone, 0.1);
    ASSERT_EQ(resources.loadSound(tone, "junk-hit"), 0);
    ASSERT_EQ(resources.loadSound(tone, "point"), 0);
    ASSERT_EQ(resources.loadMusic(tone, "background-music"), 0);
  }

  // Starts a game from a title screen, as the space key does.
  Hook* startGame() {
    // The title needs no pointer here: it is found through the world and goes away when the game
    // starts. The step after the key completes the change, so a test begins with only the round's
    // objects.
    new TitleScreen;
    press(ob::KEY_SPACE);
    step();
    return first<Hook>("Hook");
  }

  // Puts an object where the hook will meet it on its next move.
  static void placeAt(ob::Object* p_o, Vector position) {
    // Without a velocity the object stays where it is put during later updates, so a mouse move to
    // its row is sure to meet it.
    p_o->setVelocity(Vector(0, 0));
    p_o->setPosition(position);
  }
};

TEST_F(GameTest, SpaceStartsOneGameWithEveryObject) {
  auto* p_title = new TitleScreen;
  press(ob::KEY_SPACE, ob::KEY_RELEASE);
  press(ob::KEY_SPACE, ob::KEY_HELD);
  EXPECT_FALSE(p_title->isGameStarted());
  press(ob::KEY_SPACE);
  // A second press before the title is gone must not start a second game; the counts below would
  // show doubled objects.
  press(ob::KEY_SPACE);
  step();
  EXPECT_EQ(count("TitleScreen"), 0);
  EXPECT_EQ(count("Fish"), 6);
  EXPECT_EQ(count("Junk"), 2);
  EXPECT_EQ(count("Hook"), 1);
  EXPECT_EQ(count("Waterline"), 1);
  EXPECT_EQ(count("Boat"), 1);
  EXPECT_EQ(count("Points"), 1);
  EXPECT_EQ(count("Lives"), 1);
  EXPECT_EQ(count("Seaweed"), 7);
}

TEST_F(GameTest, TitleScreenQuits_OnQOnly) {
  new TitleScreen;
  mouse(ob::MOUSE_CLICK, ob::BUTTON_LEFT, 5);
  press(ob::KEY_A);
  EXPECT_FALSE(ob::GameManager::getInstance().getGameOver());
  press(ob::KEY_Q);
  EXPECT_TRUE(ob::GameManager::getInstance().getGameOver());
}

TEST_F(GameTest, Hook_FollowsTheMouseBetweenRowFourAndTheBottom) {
  Hook* p_hook = startGame();
  ASSERT_NE(p_hook, nullptr);
  EXPECT_EQ(p_hook->getPosition(), Vector(40, 4));
  struct Case {
    float mouse_row, hook_row;
  };
  // Rows are clamped to 4 to 23: 1.5 and -3 give 4, 30 gives 23, and 12.2 passes through
  // unrounded. The column stays 40 although the mouse is at 12.
  for (const Case& c : {Case{1.5f, 4}, Case{12.2f, 12.2f}, Case{23, 23}, Case{30, 23}, Case{-3, 4}}) {
    mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, c.mouse_row);
    EXPECT_EQ(p_hook->getPosition(), Vector(40, c.hook_row)) << c.mouse_row;
  }
}

TEST_F(GameTest, Hook_CatchesOneFishAtATime) {
  Hook* p_hook = startGame();
  const ob::ObjectList fish = world().objectsOfType("Fish");
  placeAt(fish[0], Vector(40, 10));
  placeAt(fish[1], Vector(40, 14));
  mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, 10);
  EXPECT_EQ(p_hook->getCaughtFish(), fish[0]);
  // The second fish is met while the first is still on the hook, and must not replace it. The step
  // then carries the first along to the hook's new row.
  mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, 14);
  EXPECT_EQ(p_hook->getCaughtFish(), fish[0]);
  step();
  EXPECT_EQ(fish[0]->getPosition(), p_hook->getPosition());
}

TEST_F(GameTest, Scoring_OnlyWithTheLeftButtonAtRowFour) {
  Hook* p_hook = startGame();
  Fish* p_fish = first<Fish>("Fish");
  placeAt(p_fish, Vector(40, 10));
  mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, 10);
  ASSERT_EQ(p_hook->getCaughtFish(), p_fish);

  mouse(ob::MOUSE_CLICK, ob::BUTTON_LEFT, 10);
  EXPECT_EQ(p_hook->getCaughtFish(), p_fish);
  // Row 2 is clamped to 4, so the hook is now where scoring is allowed and only the wrong button
  // prevents it.
  mouse(ob::MOUSE_CLICK, ob::BUTTON_RIGHT, 2);
  EXPECT_EQ(p_hook->getPosition(), Vector(40, 4));
  EXPECT_EQ(p_hook->getCaughtFish(), p_fish);
  EXPECT_EQ(first<Points>("Points")->getValue(), 0);

  // Taken before the scoring click, so the comparison at the end also covers what the click itself
  // might log.
  const std::string log_before = obtest::logText();
  mouse(ob::MOUSE_CLICK, ob::BUTTON_LEFT, 2);
  EXPECT_EQ(p_hook->getCaughtFish(), nullptr);
  EXPECT_EQ(first<Points>("Points")->getValue(), 5);
  EXPECT_FALSE(world().objectsOfType("Fish").contains(p_fish));
  // Still six without a step in between: a new fish replaces the scored one during the click.
  EXPECT_EQ(count("Fish"), 6);
  // The scored fish is released at the end of the step, with no error.
  step();
  EXPECT_EQ(obtest::logText(), log_before);
}

TEST_F(GameTest, TinCans_CostLivesUntilGameOverThenTheTitleReturns) {
  Hook* p_hook = startGame();
  for (int hit = 1; hit <= 3; hit++) {
    Junk* p_can = nullptr;
    // Looks for a can not yet hit, as a hit one costs no second life. The rows used are 12, 14 and
    // 16, so the hook has to move to reach each can.
    for (ob::Object* p_o : {world().objectsOfType("Junk")[0], world().objectsOfType("Junk")[1]}) {
      if (!dynamic_cast<Junk*>(p_o)->isHit()) {
        p_can = dynamic_cast<Junk*>(p_o);
      }
    }
    ASSERT_NE(p_can, nullptr);
    placeAt(p_can, Vector(40, 10 + hit * 2));
    mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, static_cast<float>(10 + hit * 2));
    // Checked before the step: the life is lost during the mouse move, giving 2, 1 and 0 lives.
    EXPECT_EQ(p_hook->getLives(), 3 - hit);
    EXPECT_EQ(first<Lives>("Lives")->getValue(), 3 - hit);
    step();
  }
  EXPECT_TRUE(p_hook->isGameOver());
  EXPECT_FALSE(ob::ResourceManager::getInstance().getMusic("background-music")->isPlaying());
  EXPECT_TRUE(obtest::logHasLine("Hook: GAME OVER"));
  EXPECT_TRUE(obtest::logHasLine("Hook: hit junk! Lives left: 0"));

  // Nothing costs a life during the countdown.
  Junk* p_more = first<Junk>("Junk");
  placeAt(p_more, Vector(40, 20));
  mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, 20);
  EXPECT_EQ(first<Lives>("Lives")->getValue(), 0);

  // One step of the countdown went by with the last hit.
  EXPECT_EQ(p_hook->getGameOverCountdown(), Hook::GAME_OVER_STEPS - 1);
  // The countdown stands at GAME_OVER_STEPS - 1, so GAME_OVER_STEPS - 2 more steps leave exactly
  // 1. The round must still be there then, and end with the step after.
  for (int i = 0; i < Hook::GAME_OVER_STEPS - 2; i++) {
    step();
  }
  ASSERT_EQ(count("Hook"), 1);
  EXPECT_EQ(p_hook->getGameOverCountdown(), 1);
  step();
  EXPECT_EQ(count("TitleScreen"), 1);
  for (const char* type : {"Hook", "Fish", "Junk", "Waterline", "Boat", "Points", "Lives", "Seaweed"}) {
    EXPECT_EQ(count(type), 0) << type;
  }
  EXPECT_EQ(Junk::getCanCount(), 0);
}

TEST_F(GameTest, Q_ReturnsToTheTitleOnTheNextStep) {
  startGame();
  press(ob::KEY_Q);
  EXPECT_TRUE(obtest::logHasLine("Hook: Q pressed, returning to title"));
  // The key alone only asks for the end of the round; the title appears with the next step event.
  // Unlike Q on the title screen, it does not end the program.
  EXPECT_EQ(count("TitleScreen"), 0);
  step();
  EXPECT_EQ(count("TitleScreen"), 1);
  EXPECT_EQ(count("Hook"), 0);
  EXPECT_EQ(count("Fish"), 0);
  EXPECT_FALSE(ob::GameManager::getInstance().getGameOver());
  // The new title screen starts a new game, from a fresh score.
  press(ob::KEY_SPACE);
  step();
  EXPECT_EQ(first<Points>("Points")->getValue(), 0);
  EXPECT_EQ(first<Lives>("Lives")->getValue(), 3);
}

// Whatever its type: a class the round knows nothing of goes too, and what
// was there before the round stays.
TEST_F(GameTest, ReturnToTitle_ClearsEveryObjectOfTheRoundOnly) {
  // Made before the round starts, so it must outlive it; Driftwood is made during the round and
  // must go with it.
  new obtest::Probe("Lighthouse");
  startGame();
  new obtest::Probe("Driftwood");
  press(ob::KEY_Q);
  step();
  EXPECT_EQ(count("TitleScreen"), 1);
  EXPECT_EQ(count("Driftwood"), 0);
  EXPECT_EQ(count("Round"), 0);
  EXPECT_EQ(count("Lighthouse"), 1);
}

// Q ends a round; the next step's event brings the title back, SPACE in that
// step's input starts a new game, and only then does the world update, with
// the finished round's objects still in it until the update ends.
void quitAndStartAgainInOneStep(const std::function<void()>& before_update) {
  press(ob::KEY_Q);
  stepEvent();
  ASSERT_EQ(count("TitleScreen"), 1);
  press(ob::KEY_SPACE);
  // The one moment when objects of both rounds are in the world together. Whatever the callback
  // sets up takes effect in the update that follows.
  before_update();
  world().update();
}

// Each case has leftovers of the old round do something that would cost a life, add a can or
// score. The new round must still show 3 lives, 0 points, 2 cans and a leave count of 0.
TEST_F(GameTest, FinishedRound_ItsHookAndCansNeverTouchTheNextOne) {
  struct Case {
    const char* name;
    // Sets the finished round's objects up to act in the last update.
    std::function<void(Hook* p_old_hook, const std::vector<Junk*>& old_cans)> act;
  };
  const std::vector<Case> cases = {
      {"a can meets the old hook",
       [](Hook* p_old_hook, const std::vector<Junk*>& old_cans) {
         // Below the new hook, which starts at the top.
         p_old_hook->setPosition(Vector(40, 12));
         old_cans[0]->setPosition(Vector(40, 12));
         // The can was parked without velocity; it needs a little so that the update moves it and
         // it meets the old hook.
         old_cans[0]->setVelocity(Vector(0.1f, 0));
       }},
      {"both old cans leave on the right",
       [](Hook*, const std::vector<Junk*>& old_cans) {
         for (Junk* p_can : old_cans) {
           // From column 79 a velocity of 5 leads to 84, past the last of the 80 columns. Two cans
           // leaving would be enough to add another if they still counted.
           p_can->setPosition(Vector(79, 10));
           p_can->setVelocity(Vector(5, 0));
         }
       }},
      {"the old hook is clicked with a fish at the top",
       [](Hook*, const std::vector<Junk*>&) { mouse(ob::MOUSE_CLICK, ob::BUTTON_LEFT, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hook* p_old_hook = startGame();
    // A fish on the old hook, pulled to the top; the cans out of its way.
    Fish* p_fish = first<Fish>("Fish");
    placeAt(p_fish, Vector(40, 10));
    mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, 10);
    mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, 2);
    ASSERT_EQ(p_old_hook->getCaughtFish(), p_fish);
    std::vector<Junk*> old_cans;
    const ob::ObjectList cans = world().objectsOfType("Junk");
    for (ob::ObjectListIterator it(&cans); !it.isDone(); it.next()) {
      old_cans.push_back(dynamic_cast<Junk*>(it.currentObject()));
      // Away from column 40, so that no can touches the hook before the case wants it to.
      placeAt(it.currentObject(), Vector(10, 20));
    }
    const std::string log_before = obtest::logText();

    quitAndStartAgainInOneStep([&] { c.act(p_old_hook, old_cans); });

    EXPECT_EQ(count("Hook"), 1);
    EXPECT_EQ(first<Hook>("Hook")->getLives(), 3);
    EXPECT_EQ(first<Lives>("Lives")->getValue(), 3);
    EXPECT_EQ(first<Points>("Points")->getValue(), 0);
    EXPECT_EQ(count("Junk"), 2);
    EXPECT_EQ(Junk::getCanCount(), 2);
    EXPECT_EQ(Junk::getLeaveCount(), 0);
    // Searches from the old length of the log, so hits logged by earlier cases do not count.
    EXPECT_EQ(obtest::logText().find("Hook: hit junk!", log_before.size()), std::string::npos);

    // Back to an empty world for the next case.
    press(ob::KEY_Q);
    step();
    // Ending the round leaves a title screen behind. It has to go, or the next case's SPACE would
    // reach two of them; marking only requests this, and the update carries it out.
    world().markForDelete(first<ob::Object>("TitleScreen"));
    world().update();
  }
}

TEST_F(GameTest, CaughtFishDeletedByOthers_HookLetsGoOfIt) {
  Hook* p_hook = startGame();
  Fish* p_fish = first<Fish>("Fish");
  placeAt(p_fish, Vector(40, 10));
  mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, 10);
  ASSERT_EQ(p_hook->getCaughtFish(), p_fish);
  // Deletes the fish behind the hook's back. The hook must drop its pointer, or the click below
  // would score a fish that no longer exists.
  world().markForDelete(p_fish);
  step();
  EXPECT_EQ(p_hook->getCaughtFish(), nullptr);
  mouse(ob::MOUSE_CLICK, ob::BUTTON_LEFT, 2);
  step();
  EXPECT_EQ(first<Points>("Points")->getValue(), 0);
  // Free again for the next one.
  Fish* p_next = first<Fish>("Fish");
  placeAt(p_next, Vector(40, 10));
  mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, 10);
  EXPECT_EQ(p_hook->getCaughtFish(), p_next);
}

TEST_F(GameTest, Displays_AddUpTheHooksEvents) {
  Hook* p_hook = startGame();
  for (int catch_number = 0; catch_number < 2; catch_number++) {
    Fish* p_fish = first<Fish>("Fish");
    placeAt(p_fish, Vector(40, 10));
    mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, 10);
    mouse(ob::MOUSE_CLICK, ob::BUTTON_LEFT, 0);
    step();
  }
  Junk* p_can = first<Junk>("Junk");
  placeAt(p_can, Vector(40, 15));
  mouse(ob::MOUSE_MOVE, ob::NO_BUTTON, 15);
  // Two fish at 5 points each make 10, and one can takes the lives from 3 to 2.
  EXPECT_EQ(first<Points>("Points")->getValue(), 10);
  EXPECT_EQ(first<Lives>("Lives")->getValue(), 2);
  EXPECT_EQ(p_hook->getLives(), 2);
}

TEST_F(GameTest, FishAndCans_StartLeftOfTheWorldAtRandomRowsAndSpeeds) {
  struct Case {
    const char* type;
    int rows;
    float min, max;
  };
  for (const Case& c : {Case{"Fish", 16, 0.2f, 0.6f}, Case{"Junk", 15, 0.15f, 0.35f}}) {
    // Draws the three numbers, then seeds again so the constructor gets the same ones. They must
    // be used in this order: start column, row, speed. With a width of 7 and r1 % 30 = 12 the
    // object starts at x = -19; r2 = 20 puts a fish at row 20 % 16 + 6 = 10. Any extra draw in a
    // constructor would shift the numbers and fail the test.
    std::srand(77);
    const int r1 = std::rand();
    const int r2 = std::rand();
    const int r3 = std::rand();
    std::srand(77);
    ob::Object* p_o = std::string(c.type) == "Fish" ? static_cast<ob::Object*>(new Fish)
                                                    : static_cast<ob::Object*>(new Junk);
    const float width = p_o->getBox().getHorizontal();
    EXPECT_EQ(p_o->getPosition(), Vector(-(width + static_cast<float>(r1 % 30)),
                                         static_cast<float>(r2 % c.rows + 6)))
        << c.type;
    const float speed = static_cast<float>(r3) / static_cast<float>(RAND_MAX) * (c.max - c.min) + c.min;
    EXPECT_FLOAT_EQ(p_o->getSpeed(), speed) << c.type;
    EXPECT_EQ(p_o->getDirection(), Vector(1, 0)) << c.type;
  }
}

TEST_F(GameTest, FishAndCans_RowsAndSpeedsStayInTheirRanges) {
  for (int i = 0; i < 200; i++) {
    const Fish* p_fish = new Fish;
    const Junk* p_can = new Junk;
    EXPECT_GE(p_fish->getPosition().getY(), 6);
    // 16 rows from 6 end at 21 for fish; 15 rows from 6 end at 20 for cans.
    EXPECT_LE(p_fish->getPosition().getY(), 21);
    EXPECT_LE(p_can->getPosition().getY(), 20);
    EXPECT_LT(p_fish->getPosition().getX(), 0);
    EXPECT_GE(p_fish->getSpeed(), 0.2f);
    EXPECT_LE(p_fish->getSpeed(), 0.6f);
    EXPECT_GE(p_can->getSpeed(), 0.15f);
    EXPECT_LE(p_can->getSpeed(), 0.35f);
  }
}

TEST_F(GameTest, FishLeavingOnTheRight_ComesBackFromTheLeft) {
  Fish* p_fish = new Fish;
  placeAt(p_fish, Vector(78, 10));
  world().moveObject(p_fish, Vector(95, 10));
  EXPECT_LT(p_fish->getPosition().getX(), 0);
  // placeAt() had set the speed to 0, so a speed above 0 shows that a new one was given on the way
  // back.
  EXPECT_GT(p_fish->getSpeed(), 0);
}

// Fish start at negative columns and swim in from there, so being outside on the left must not
// send them back to a new start.
TEST_F(GameTest, FishLeavingOnTheLeft_StaysPut) {
  Fish* p_fish = new Fish;
  placeAt(p_fish, Vector(2, 10));
  world().moveObject(p_fish, Vector(-10, 10));
  EXPECT_EQ(p_fish->getPosition(), Vector(-10, 10));
}

// Sends a can out of the world on the right.
void leaveRight(Junk* p_can) {
  p_can->setVelocity(Vector(0, 0));
  // Back inside first, so the same can can leave again and again, each call making one exit.
  p_can->setPosition(Vector(78, 10));
  world().moveObject(p_can, Vector(95, 10));
}

TEST_F(GameTest, Cans_MultiplyOnEverySecondExitUpToTwelve) {
  startGame();
  Junk* p_can = first<Junk>("Junk");
  std::vector<int> counts;
  for (int exit = 1; exit <= 4; exit++) {
    leaveRight(p_can);
    counts.push_back(Junk::getCanCount());
  }
  // The round starts with 2 cans; the second and fourth exits add one each, the first and third
  // none.
  EXPECT_EQ(counts, (std::vector<int>{2, 3, 3, 4}));
  while (Junk::getCanCount() < Junk::MAX_CANS) {
    new Junk;
  }
  // Two exits in a row include an even one, which would add a thirteenth can but for the limit.
  leaveRight(p_can);
  leaveRight(p_can);
  EXPECT_EQ(Junk::getCanCount(), 12);
}

TEST_F(GameTest, NewGame_StartsTheLeaveCountAgain) {
  startGame();
  leaveRight(first<Junk>("Junk"));
  EXPECT_EQ(Junk::getLeaveCount(), 1);
  press(ob::KEY_Q);
  step();
  press(ob::KEY_SPACE);
  step();
  EXPECT_EQ(Junk::getLeaveCount(), 0);
  // If the one exit of the last round still counted, this would be the second and make 3 cans
  // instead of 2.
  leaveRight(first<Junk>("Junk"));
  EXPECT_EQ(Junk::getCanCount(), 2);
  leaveRight(first<Junk>("Junk"));
  EXPECT_EQ(Junk::getCanCount(), 3);
}

TEST_F(GameTest, HitCan_NeitherRespawnsNorSpawns) {
  startGame();
  Junk* p_can = first<Junk>("Junk");
  p_can->setHit(true);
  leaveRight(p_can);
  leaveRight(p_can);
  EXPECT_EQ(Junk::getLeaveCount(), 0);
  // The can stays at 95, where leaveRight() moved it, instead of starting again on the left.
  EXPECT_GT(p_can->getPosition().getX(), 80);
}

TEST_F(GameTest, Scenery_WhereItBelongs) {
  const Boat boat;
  EXPECT_EQ(boat.getPosition(), Vector(40, 2));
  EXPECT_EQ(boat.getAltitude(), 4);
  EXPECT_EQ(boat.getSolidness(), ob::SPECTRAL);
  for (int i = 0; i < 100; i++) {
    Seaweed weed;
    EXPECT_GE(weed.getColumn(), 10);
    EXPECT_LE(weed.getColumn(), 72);
    // The weed gets its place only when drawn: until then it is at (1, 1), afterwards at its own
    // column in row 22.
    EXPECT_EQ(weed.getPosition(), Vector(1, 1));
    weed.draw();
    EXPECT_EQ(weed.getPosition(), Vector(static_cast<float>(weed.getColumn()), 22));
  }
  const Points points;
  const Lives lives;
  EXPECT_EQ(points.getLocation(), ob::TOP_LEFT);
  EXPECT_EQ(lives.getLocation(), ob::TOP_RIGHT);
  EXPECT_EQ(lives.getValue(), 3);
  EXPECT_EQ(lives.getColor(), ob::MAGENTA);
}

}  // namespace
