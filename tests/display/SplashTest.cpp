/*
 * Runs the complete splash screen in a headless engine and looks at it from inside its own loop,
 * since the call returns only when the loop has ended. Probes listening for step events serve as
 * hooks: they watch for the banner and the emblem, or hand in a key at a chosen step. Afterwards
 * the step counter tells how long the splash ran, and counts of objects by type tell whether it
 * removed what it made.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "display/Splash.h"
#include "events/EventKeyboard.h"
#include "events/EventStep.h"
#include "input/InputManager.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "world/WorldManager.h"

namespace {

using obtest::world;

class SplashTest : public obtest::EngineTest {
 protected:
  void SetUp() override {
    obtest::EngineTest::SetUp();
    // Replaced after the base class has set up the engine. With a sleep that does nothing, ninety
    // steps pass without waiting for real time.
    ob::GameManager::getInstance().setSleepFunction([](int) {});
  }

  // Presses a key in the given step of the splash's loop.
  void pressKeyInStep(int step) {
    // Allocated on the heap because it has to outlive this function, which returns before the
    // splash starts. For the same reason the handler captures the step by value.
    auto* p_presser = new obtest::Probe("Presser");
    p_presser->setSolidness(ob::SPECTRAL);
    p_presser->registerInterest(ob::STEP_EVENT);
    p_presser->on_event = [step](obtest::Probe&, const ob::Event* p_event) {
      const auto* p_step = dynamic_cast<const ob::EventStep*>(p_event);
      if (p_step->getStepCount() == step) {
        ob::EventKeyboard key;
        key.setKey(ob::KEY_SPACE);
        key.setKeyboardAction(ob::KEY_PRESS);
        // The input manager's list: headless, it delivers what it is given.
        ob::InputManager::getInstance().onEvent(&key);
      }
    };
  }

  int count(const char* type) const { return world().objectsOfType(type).getCount(); }
};

TEST_F(SplashTest, RunsNinetyStepsAndLeavesNothingBehind) {
  obtest::Probe watcher("Watcher");
  watcher.setSolidness(ob::SPECTRAL);
  int emblem_first_seen = -1;
  watcher.registerInterest(ob::STEP_EVENT);
  watcher.on_event = [&emblem_first_seen](obtest::Probe&, const ob::Event* p_event) {
    // The negative start value marks "not seen yet", so only the first step with an emblem is
    // recorded and later ones do not overwrite it.
    if (emblem_first_seen < 0 && world().objectsOfType("SplashOrbane").getCount() > 0) {
      emblem_first_seen = dynamic_cast<const ob::EventStep*>(p_event)->getStepCount();
    }
  };
  EXPECT_EQ(ob::splash(), 0);
  EXPECT_EQ(ob::GameManager::getInstance().getStepCount(), 90);
  EXPECT_EQ(emblem_first_seen, 15);
  EXPECT_EQ(count("Splash"), 0);
  EXPECT_EQ(count("SplashOrbane"), 0);
}

TEST_F(SplashTest, KeyBeforeTheEmblem_EndsAfterThatStep) {
  pressKeyInStep(5);
  EXPECT_EQ(ob::splash(), 0);
  // Steps count from 0 and the step with the key is still completed: a key in step 5 leaves the
  // counter at 6.
  EXPECT_EQ(ob::GameManager::getInstance().getStepCount(), 6);
  EXPECT_EQ(count("Splash"), 0);
}

TEST_F(SplashTest, KeyAfterTheEmblem_DeletesBoth) {
  // The emblem is first seen in step 15, so by step 40 both objects exist and both have to be
  // removed.
  pressKeyInStep(40);
  EXPECT_EQ(ob::splash(), 0);
  EXPECT_EQ(ob::GameManager::getInstance().getStepCount(), 41);
  EXPECT_EQ(count("Splash"), 0);
  EXPECT_EQ(count("SplashOrbane"), 0);
}

TEST_F(SplashTest, Banner_StopsNearTheMiddleAndEmblemRisesToIt) {
  ob::Object* p_banner = nullptr;
  ob::Object* p_emblem = nullptr;
  obtest::Probe watcher("Watcher");
  watcher.setSolidness(ob::SPECTRAL);
  watcher.registerInterest(ob::STEP_EVENT);
  watcher.on_event = [&](obtest::Probe&, const ob::Event* p_event) {
    const int step = dynamic_cast<const ob::EventStep*>(p_event)->getStepCount();
    if (step == 20) {
      // Fetched in an earlier step than the one that uses it. Step 50 dereferences this pointer.
      p_banner = world().objectsOfType("Splash")[0];
    }
    if (step == 50) {
      p_emblem = world().objectsOfType("SplashOrbane")[0];
      // Checked here, while both still exist.
      EXPECT_EQ(p_banner->getVelocity(), ob::Vector(0, 0));
      EXPECT_EQ(p_banner->getAnimation().getIndex(), 1);
      EXPECT_EQ(p_banner->getBox().getHorizontal(), 47);
      EXPECT_EQ(p_emblem->getVelocity(), ob::Vector(0, 0));
      EXPECT_EQ(p_emblem->getPosition().getX(), p_banner->getPosition().getX() + 24);
      // Rows grow downwards, so an upper bound on the row says the emblem has risen at least to
      // one row below the banner's position.
      EXPECT_LE(p_emblem->getPosition().getY(), p_banner->getPosition().getY() + 1);
    }
  };
  ob::splash();
  // Shows that the block for step 50 ran. Had the splash ended sooner, the checks inside it would
  // have been skipped silently. The pointer is only compared, as its object may be gone by now.
  EXPECT_NE(p_emblem, nullptr);
}

TEST(SplashLifecycleTest, BeforeStartUp_Refused) {
  ::testing::internal::CaptureStderr();
  // A plain test without the engine fixture, so nothing has been started when the splash is
  // called.
  EXPECT_EQ(ob::splash(), -1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "splash(): Error! Cannot run splash screen until game manger is started."),
            std::string::npos);
}

class ZeroFrameSplashTest : public SplashTest {
 protected:
  std::string config() const override { return "headless:true,frame_time:0"; }
};

TEST_F(ZeroFrameSplashTest, FrameTimeZero_BannerSpeedStaysFinite) {
  bool finite = true;
  obtest::Probe watcher("Watcher");
  watcher.setSolidness(ob::SPECTRAL);
  watcher.registerInterest(ob::STEP_EVENT);
  watcher.on_event = [&finite](obtest::Probe&, const ob::Event*) {
    const ob::ObjectList banners = world().objectsOfType("Splash");
    if (!banners.isEmpty()) {
      // Once false, the flag stays false, so a single bad step is enough to fail. Dividing by a
      // frame time of 0 would give infinity or NaN, and isfinite rejects both.
      finite = finite && std::isfinite(banners[0]->getPosition().getX());
    }
  };
  EXPECT_EQ(ob::splash(), 0);
  EXPECT_TRUE(finite);
}

}  // namespace
