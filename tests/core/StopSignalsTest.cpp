// Ctrl+C, SIGTERM and SIGHUP in a window or headless game: the first ends the
// game as closing its window does, its recording complete; a second ends the
// program at once.
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/StopSignals.h"
#include "events/EventStep.h"
#include "support/Engine.h"
#include "support/Probe.h"

namespace {

class StopSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalsTest, FirstSignal_EndsTheGameCleanlyWithTheRecordingsEnd) {
  const std::string recording = obtest::tempPath("run.txt");
  ASSERT_EQ(obtest::startEngine("headless:true,real_time:false,record:" + recording), 0);
  auto* p_probe = new obtest::Probe("Stopper");
  p_probe->registerInterest(ob::STEP_EVENT);
  const int signal = GetParam();
  p_probe->on_event = [signal](obtest::Probe&, const ob::Event*) {
    if (ob::GameManager::getInstance().getTotalSteps() == 5) {
      raise(signal);
    }
  };
  ob::GameManager::getInstance().run();
  EXPECT_EQ(ob::GameManager::getInstance().getExitStatus(), 0);
  obtest::stopEngine();
  const std::string text = obtest::readFile(recording);
  EXPECT_NE(text.find("\nend 6\n"), std::string::npos) << text;
  EXPECT_NE(obtest::logText().find("** Game engine stopped **"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalsTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST(StopSignalsDeathTest, SecondSignal_EndsTheProgramAtOnce) {
  EXPECT_EXIT(
      {
        ob::StopSignals::install();
        raise(SIGINT);
        if (ob::StopSignals::takeRequest()) {
          raise(SIGINT);
        }
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
