/*
 * Tests the game loop's timing, the clock and the engine's start-up and shutdown. The loop tests
 * replace both time and sleep: a probe moves the fake clock forward during each step event, the
 * loop works out its sleep from that clock, and the fake sleep records the request and moves the
 * clock on. Results are therefore exact and need no waiting. The start-up tests use the real clock
 * and read the log or the standard error stream.
 */
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "events/EventStep.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "world/WorldManager.h"

namespace {

using obtest::Probe;

// A fake clock: steps take the time the test gives them, and sleeps take
// what they ask for plus the test's oversleep.
std::int64_t g_now = 0;
// The requests in order, in milliseconds; a sleep of 0 is recorded too, unlike no sleep at all.
std::vector<int> g_sleeps;
// Extra microseconds for each sleep, matched by position; sleeps beyond the end of the list are
// exact.
std::vector<std::int64_t> g_oversleep;

std::int64_t fakeNow() { return g_now; }

void fakeSleep(int milliseconds) {
  // Taken before the push, so the first sleep uses entry 0. A request of 23 with an oversleep of
  // 2'000 moves the clock by 25'000.
  const std::size_t index = g_sleeps.size();
  g_sleeps.push_back(milliseconds);
  g_now += std::int64_t{milliseconds} * 1000 +
           (index < g_oversleep.size() ? g_oversleep[index] : 0);
}

// Resets the fake clock for each test and starts a headless engine whose frame time a derived
// class can change.
class GameLoopTest : public obtest::EngineTest {
 protected:
  std::string config() const override { return "headless:true,frame_time:" + frameTime(); }
  virtual std::string frameTime() const { return "33"; }

  void SetUp() override {
    g_now = 1'000'000;
    g_sleeps.clear();
    g_oversleep.clear();
    // Comes before the engine starts, so that clocks begun during start-up already read fake time.
    ob::Clock::setTimeSource(fakeNow);
    obtest::EngineTest::SetUp();
    ob::GameManager::getInstance().setSleepFunction(fakeSleep);
  }
  void TearDown() override {
    obtest::EngineTest::TearDown();
    // Put back after the engine has stopped, so one clock never measures across two time sources.
    ob::Clock::setTimeSource(nullptr);
  }

  // Runs one loop whose steps take the given microseconds of work.
  void runSteps(const std::vector<std::int64_t>& work) {
    Probe stepper;
    stepper.registerInterest(ob::STEP_EVENT);
    // Holds the list by reference, which is sound because run() returns before this method does.
    stepper.on_event = [&work](Probe&, const ob::Event* p_event) {
      const int step = dynamic_cast<const ob::EventStep*>(p_event)->getStepCount();
      g_now += work[static_cast<std::size_t>(step)];
      // Ends the run from inside the last step, which the loop still completes.
      if (step + 1 == static_cast<int>(work.size())) {
        ob::GameManager::getInstance().setGameOver();
      }
    };
    ob::GameManager::getInstance().run();
  }
};

TEST_F(GameLoopTest, Sleep_FillsTheRestOfTheFrame) {
  // The frame is 33'000 microseconds. Work of 10'000 leaves 23 ms; 32'500 leaves half a
  // millisecond, which is cut to a sleep of 0.
  runSteps({10'000, 32'500, 0});
  EXPECT_EQ(g_sleeps, (std::vector<int>{23, 0, 33}));
  EXPECT_EQ(obtest::logText().find("Can't keep up"), std::string::npos);
}

TEST_F(GameLoopTest, Overrun_OnFirstStepIsQuietAndReportedLater) {
  runSteps({43'000, 43'000});
  EXPECT_TRUE(g_sleeps.empty());
  EXPECT_EQ(obtest::countLogLines("GameManager::run(): Can't keep up! frame_time 33 ms, split 43 ms"),
            1);
  // The number before the message is the step: the overrun of step 0 went unreported.
  EXPECT_NE(obtest::logText().find("   1 GameManager::run(): Can't keep up!"), std::string::npos);
}

TEST_F(GameLoopTest, Oversleep_ShortensTheNextSleep) {
  g_oversleep = {2'000, 0};
  // Step 0 sleeps 23 ms but takes 25, so step 1 sleeps 33 - 10 - 2 = 21. Nothing is carried into
  // step 2.
  runSteps({10'000, 10'000, 10'000});
  EXPECT_EQ(g_sleeps, (std::vector<int>{23, 21, 23}));
}

TEST_F(GameLoopTest, Oversleep_WithNoTimeLeftIsDroppedWithoutMessage) {
  g_oversleep = {2'000};
  // Step 0 sleeps 2 ms too long; the other two steps overrun the frame and so do not sleep.
  runSteps({10'000, 40'000, 40'000});
  EXPECT_EQ(g_sleeps, (std::vector<int>{23}));
  // Step 1 only drops the carry-over; step 2 has none and reports.
  EXPECT_EQ(obtest::countLogLines("GameManager::run(): Can't keep up! frame_time 33 ms, split 40 ms"),
            1);
  EXPECT_NE(obtest::logText().find("   2 GameManager::run(): Can't keep up!"), std::string::npos);
}

TEST_F(GameLoopTest, GameOverDuringStepEvent_StepStillUpdatesAndSleeps) {
  Probe mover;
  mover.setVelocity(ob::Vector(1, 0));
  const float start_x = mover.getPosition().getX();
  // One step of 5 ms, which is also the last. The mover's single move and the 28 ms sleep both
  // happen after game over was set.
  runSteps({5'000});
  EXPECT_EQ(mover.getPosition().getX(), start_x + 1);
  EXPECT_EQ(g_sleeps, (std::vector<int>{28}));
}

TEST_F(GameLoopTest, SecondRun_StartsAgainAtStepZero) {
  Probe counter;
  counter.registerInterest(ob::STEP_EVENT);
  // The counter outlives both runs, while each call brings its own stepper.
  runSteps({0, 0, 0});
  runSteps({0, 0});
  std::vector<int> steps;
  for (const obtest::Received& seen : counter.events) {
    steps.push_back(seen.step);
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 0, 1}));
}

class ZeroFrameTimeTest : public GameLoopTest {
 protected:
  std::string frameTime() const override { return "0"; }
};

TEST_F(ZeroFrameTimeTest, NeverSleepsNorReports) {
  // Every step is longer than a frame of 0 ms, yet this counts as no limit and not as a constant
  // overrun.
  runSteps({5'000, 5'000, 5'000});
  EXPECT_TRUE(g_sleeps.empty());
  EXPECT_EQ(obtest::logText().find("Can't keep up"), std::string::npos);
}

TEST(ClockTest, DeltaRestartsAndSplitDoesNot) {
  ob::Clock::setTimeSource(fakeNow);
  g_now = 5'000;
  ob::Clock clock;
  g_now += 1'500;
  EXPECT_EQ(clock.split(), 1'500);
  g_now += 500;
  // Counts all 2'000 since the clock was made, as the split before it restarted nothing. The next
  // split then starts from here and gives 700.
  EXPECT_EQ(clock.delta(), 2'000);
  g_now += 700;
  EXPECT_EQ(clock.split(), 700);
  ob::Clock::setTimeSource(nullptr);
}

TEST(ClockTest, TimeSteppingBack_GivesZeroNotNegative) {
  ob::Clock::setTimeSource(fakeNow);
  g_now = 5'000;
  ob::Clock clock;
  // The source falls back by 4'000 microseconds, which must not come out as a negative time.
  g_now = 1'000;
  EXPECT_EQ(clock.split(), 0);
  EXPECT_EQ(clock.delta(), 0);
  ob::Clock::setTimeSource(nullptr);
}

TEST(ClockTest, SystemClock_CountsMicroseconds) {
  ob::Clock clock;
  const std::int64_t first = clock.split();
  EXPECT_GE(first, 0);
  EXPECT_GE(clock.split(), first);
}

TEST(GameManagerTest, StartUp_WritesBannerAndSetsUpTheWorld) {
  ASSERT_EQ(obtest::startEngine("headless:true,window_horizontal_chars:100,window_vertical_chars:30"), 0);
  const ob::WorldManager& wm = ob::WorldManager::getInstance();
  EXPECT_EQ(wm.getBoundary(), ob::Box(ob::Vector(0, 0), 100, 30));
  EXPECT_EQ(wm.getView(), ob::Box(ob::Vector(0, 0), 100, 30));
  EXPECT_EQ(wm.getViewSlack(), ob::Vector(0.33333334f, 0.33333334f));
  EXPECT_TRUE(obtest::logHasLine("** Orbane version 4.25 **"));
  EXPECT_TRUE(obtest::logHasLine("** Game engine started **"));
  // A second start is refused and leaves the running engine as it is, so one stop is enough below.
  EXPECT_EQ(ob::GameManager::getInstance().startUp(), -1);
  EXPECT_TRUE(
      obtest::logHasLine("GameManager::startup(): Warning! GameManager already started."));
  obtest::stopEngine();
  EXPECT_FALSE(ob::GameManager::getInstance().isStarted());
  EXPECT_FALSE(ob::WorldManager::getInstance().isStarted());
  EXPECT_NE(obtest::logText().find("** Game engine stopped **"), std::string::npos);
}

TEST(GameManagerTest, RandomSeed_SeedsTheGenerator) {
  ASSERT_EQ(obtest::startEngine("headless:true,random_seed:42"), 0);
  // Must be the first number drawn after seeding; a start-up that drew one itself would break the
  // comparison.
  const int first = std::rand();
  std::srand(42);
  EXPECT_EQ(first, std::rand());
  obtest::stopEngine();
}

TEST(GameManagerTest, RandomSeedMinusOne_LeavesGeneratorUnseeded) {
  ASSERT_EQ(obtest::startEngine("headless:true,random_seed:-1"), 0);
  const int first = std::rand();
  // The C library's unseeded generator behaves as if seeded with 1. The test thus needs a process
  // in which nothing has seeded or used it before.
  std::srand(1);
  EXPECT_EQ(first, std::rand());
  obtest::stopEngine();
}

TEST(GameManagerTest, StartUp_LogFileCannotOpen_FailsWithBothMessages) {
  obtest::writeFile(obtest::tempPath("config.txt"), "headless:true");
  setenv("ORBANE_CONFIG", obtest::tempPath("config.txt").c_str(), 1);
  setenv("ORBANE_LOG", "/no/such/folder/x.log", 1);
  ::testing::internal::CaptureStderr();
  // The log cannot take its own failure, so both the log manager's reason and the game manager's
  // summary go to the standard error stream.
  const int result = ob::GameManager::getInstance().startUp();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, -1);
  EXPECT_NE(errors.find("LogManager::startup(): Warning! Unable to open file '"),
            std::string::npos);
  EXPECT_NE(errors.find("GameManager::startUp(): Error! Starting log manager."),
            std::string::npos);
  obtest::stopEngine();
}

}  // namespace

TEST(GameManagerTest, StartUp_LinesReachTheFileAtOnceAndFlushIsRestored) {
  obtest::writeFile(obtest::tempPath("config.txt"), "headless:true");
  setenv("ORBANE_CONFIG", obtest::tempPath("config.txt").c_str(), 1);
  setenv("ORBANE_LOG", obtest::tempPath("start.log").c_str(), 1);
  ob::LogManager& log = ob::LogManager::getInstance();
  // Flushing must be off beforehand, or the check after the start could not show that the old
  // setting came back.
  ASSERT_FALSE(log.getFlush());
  ASSERT_EQ(ob::GameManager::getInstance().startUp(), 0);
  // Read while the file is still open: a process dying now loses nothing.
  EXPECT_NE(obtest::readFile(obtest::tempPath("start.log")).find("** Game engine started **"),
            std::string::npos);
  EXPECT_FALSE(log.getFlush());
  obtest::stopEngine();
}

TEST(GameManagerTest, StartUp_ManagerFails_ItsReasonOnTheStandardErrorStream) {
  // Zero cells: the display refuses to start, even before looking for X.
  obtest::writeFile(obtest::tempPath("config.txt"), "window_horizontal_chars:0");
  setenv("ORBANE_CONFIG", obtest::tempPath("config.txt").c_str(), 1);
  setenv("ORBANE_LOG", obtest::tempPath("fail.log").c_str(), 1);
  ::testing::internal::CaptureStderr();
  const int result = ob::GameManager::getInstance().startUp();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, -1);
  // Compares the whole output, so no other line may appear. The 24 rows are the default, as the
  // file sets only the columns.
  EXPECT_EQ(errors,
            "DisplayManager::startUp(): Unable to allocate window!\n"
            "DisplayManager::startUp(): Error! The window's size must be positive: 1024 x 768 pixels, 0 x 24 "
            "cells.\n");
  obtest::stopEngine();
}
