#include <cstdlib>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "events/EventStep.h"
#include "support/Engine.h"
#include "support/Probe.h"

namespace {

class LogManagerTest : public obtest::EngineTest {};

TEST_F(LogManagerTest, Line_StartsWithTimeAndStep) {
  const int written = ob::LogManager::getInstance().writeLog("hello %d", 42);
  EXPECT_EQ(written, 8);
  EXPECT_TRUE(std::regex_search(obtest::logText(),
                                std::regex("(^|\n)[0-2][0-9]:[0-5][0-9]:[0-5][0-9]    0 hello 42\n")));
}

TEST_F(LogManagerTest, Line_CarriesTheStepOfTheLoop) {
  ob::GameManager::getInstance().setSleepFunction([](int) {});
  obtest::Probe stepper;
  stepper.registerInterest(ob::STEP_EVENT);
  stepper.on_event = [](obtest::Probe&, const ob::Event* p_event) {
    const int step = dynamic_cast<const ob::EventStep*>(p_event)->getStepCount();
    ob::LogManager::getInstance().writeLog("at step %d", step);
    if (step == 1234) {
      ob::GameManager::getInstance().setGameOver();
    }
  };
  ob::GameManager::getInstance().run();
  const std::string log = obtest::logText();
  EXPECT_NE(log.find("    0 at step 0\n"), std::string::npos);
  EXPECT_NE(log.find("    7 at step 7\n"), std::string::npos);
  EXPECT_NE(log.find(" 1234 at step 1234\n"), std::string::npos);
}

TEST_F(LogManagerTest, Levels_FilterLevelledMessagesOnly) {
  ob::LogManager& log = ob::LogManager::getInstance();
  EXPECT_EQ(log.writeLog(1, "quiet"), 0);
  EXPECT_EQ(log.writeLog("loud"), 4);
  log.setLogLevel(5);
  EXPECT_EQ(log.writeLog(5, "level five"), 10);
  EXPECT_EQ(log.writeLog(6, "level six"), 0);

  EXPECT_FALSE(obtest::logHasLine("quiet"));
  EXPECT_TRUE(obtest::logHasLine("loud"));
  EXPECT_TRUE(obtest::logHasLine("level five"));
  EXPECT_FALSE(obtest::logHasLine("level six"));
}

TEST_F(LogManagerTest, SecondStartUp_WarnsAndKeepsTheFile) {
  ob::LogManager& log = ob::LogManager::getInstance();
  log.writeLog("before");
  EXPECT_EQ(log.startUp(), -1);
  log.writeLog("after");
  EXPECT_TRUE(obtest::logHasLine("before"));
  EXPECT_TRUE(obtest::logHasLine("LogManager::startup(): Warning! LogManager already started."));
  EXPECT_TRUE(obtest::logHasLine("after"));
}

TEST(LogManagerStandaloneTest, NoFileOpen_LinesGoToStandardError) {
  ob::LogManager& log = ob::LogManager::getInstance();
  ::testing::internal::CaptureStderr();
  log.writeLog("early %s", "bird");
  const std::string before = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_match(before, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]    0 early bird\n")))
      << before;

  ASSERT_EQ(obtest::startEngine(), 0);
  obtest::stopEngine();
  ::testing::internal::CaptureStderr();
  log.writeLog("late");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("    0 late\n"), std::string::npos);
  EXPECT_EQ(obtest::logText().find("late"), std::string::npos);
}

TEST(LogManagerStandaloneTest, EnvironmentVariable_OverridesConfiguredFile) {
  const std::string configured = obtest::tempPath("configured.log");
  ASSERT_EQ(obtest::startEngine("headless:true,logfile:" + configured), 0);
  ob::LogManager::getInstance().writeLog("where am I");
  obtest::stopEngine();
  EXPECT_NE(obtest::logText().find("where am I"), std::string::npos);
  EXPECT_TRUE(obtest::readFile(configured).empty());
}

TEST(LogManagerStandaloneTest, WithoutEnvironmentVariable_UsesConfiguredFile) {
  const std::string configured = obtest::tempPath("configured.log");
  obtest::writeFile(obtest::tempPath("config.txt"), "headless:true,logfile:" + configured);
  setenv("ORBANE_CONFIG", obtest::tempPath("config.txt").c_str(), 1);
  unsetenv("ORBANE_LOG");
  ASSERT_EQ(ob::GameManager::getInstance().startUp(), 0);
  ob::LogManager::getInstance().writeLog("here");
  ob::GameManager::getInstance().shutDown();
  EXPECT_NE(obtest::readFile(configured).find("here"), std::string::npos);
}

TEST(LogManagerStandaloneTest, TimeString_IsHoursMinutesSeconds) {
  EXPECT_TRUE(std::regex_match(ob::getTimeString(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")));
}

}  // namespace
