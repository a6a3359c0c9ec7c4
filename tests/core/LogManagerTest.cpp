/*
 * Checks the log from its line format and level filter to the choice of file and the moment
 * buffered lines reach the disk. Tests on the shared fixture write through the LogManager
 * singleton of a running engine and read the text back with the obtest helpers. The standalone
 * tests start and stop the engine themselves, because they need the time before the file opens,
 * the time after it closes, or their own environment. That environment has to be set before
 * startUp(). The death tests write in a child process that is then killed, and the parent reads
 * the file it leaves.
 */
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <regex>
#include <stdexcept>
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
  // The return value counts the message alone: "hello 42" is 8 characters, without the time, the
  // step or the newline.
  const int written = ob::LogManager::getInstance().writeLog("hello %d", 42);
  EXPECT_EQ(written, 8);
  // The group at the front ties the time to the start of a line. The step is padded, so step 0
  // shows as four blanks and a digit.
  EXPECT_TRUE(std::regex_search(obtest::logText(),
                                std::regex("(^|\n)[0-2][0-9]:[0-5][0-9]:[0-5][0-9]    0 hello 42\n")));
}

TEST_F(LogManagerTest, Line_CarriesTheStepOfTheLoop) {
  // With a sleep that returns at once, the loop gets through its 1235 steps without waiting in
  // real time.
  ob::GameManager::getInstance().setSleepFunction([](int) {});
  obtest::Probe stepper;
  stepper.registerInterest(ob::STEP_EVENT);
  stepper.on_event = [](obtest::Probe&, const ob::Event* p_event) {
    // The cast relies on the probe being registered for step events only.
    const int step = dynamic_cast<const ob::EventStep*>(p_event)->getStepCount();
    ob::LogManager::getInstance().writeLog("at step %d", step);
    // Step 1234 is the first checked here with four digits. Ending the game in the handler is what
    // lets run() return.
    if (step == 1234) {
      ob::GameManager::getInstance().setGameOver();
    }
  };
  ob::GameManager::getInstance().run();
  const std::string log = obtest::logText();
  // The blanks are part of the check: one, two or four digits still take the same width, so "
  // 7" and " 1234" are both five characters.
  EXPECT_NE(log.find("    0 at step 0\n"), std::string::npos);
  EXPECT_NE(log.find("    7 at step 7\n"), std::string::npos);
  EXPECT_NE(log.find(" 1234 at step 1234\n"), std::string::npos);
}

TEST_F(LogManagerTest, Levels_FilterLevelledMessagesOnly) {
  ob::LogManager& log = ob::LogManager::getInstance();
  // At the starting level even a level 1 message is dropped and reports 0 characters, while a
  // message without a level passes.
  EXPECT_EQ(log.writeLog(1, "quiet"), 0);
  EXPECT_EQ(log.writeLog("loud"), 4);
  log.setLogLevel(5);
  // The limit is inclusive: at level 5 a message of level 5 is written, all 10 characters of it,
  // and one of level 6 is not.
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
  // The refused start must leave the open file alone. Reopening it could lose "before", and
  // closing it would send "after" elsewhere.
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
  // regex_match has to cover the whole capture, so exactly this one line may have gone to standard
  // error.
  EXPECT_TRUE(std::regex_match(before, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]    0 early bird\n")))
      << before;

  ASSERT_EQ(obtest::startEngine(), 0);
  obtest::stopEngine();
  ::testing::internal::CaptureStderr();
  // After a full start and stop the manager is back to standard error, and the closed log file
  // must not receive the line.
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
  // The setting passed to startEngine() names this file, yet the line went to the one logText()
  // reads.
  EXPECT_TRUE(obtest::readFile(configured).empty());
}

TEST(LogManagerStandaloneTest, WithoutEnvironmentVariable_UsesConfiguredFile) {
  const std::string configured = obtest::tempPath("configured.log");
  // The engine is started by hand here rather than through startEngine(), so that the log variable
  // can be absent when startUp() runs.
  obtest::writeFile(obtest::tempPath("config.txt"), "headless:true,logfile:" + configured);
  setenv("ORBANE_CONFIG", obtest::tempPath("config.txt").c_str(), 1);
  // A value left by an earlier test in the same process would win over the logfile setting.
  unsetenv("ORBANE_LOG");
  ASSERT_EQ(ob::GameManager::getInstance().startUp(), 0);
  ob::LogManager::getInstance().writeLog("here");
  ob::GameManager::getInstance().shutDown();
  EXPECT_NE(obtest::readFile(configured).find("here"), std::string::npos);
}

// A game that dies leaves every line it wrote in the log, and one last line
// that says how it died, though it never asked for lines to be flushed.
struct Death {
  const char* name;
  // Must not return normally to a passing exit. As a plain function pointer it takes only
  // functions and lambdas without captures.
  void (*die)();
  // The last line expected in the log, without its newline.
  std::string last;
};

// GoogleTest runs suites whose names end in DeathTest before the others. The engine is started
// only in the child, so no engine fixture is needed.
class LogDeathTest : public ::testing::TestWithParam<Death> {};

[[noreturn]] void tearTheNet() { throw std::runtime_error("the net tore"); }
// An exception that tries to leave a noexcept function calls std::terminate, whatever handlers the
// callers have. Its text, "the net tore", has to turn up in the log.
void throwFromNoexcept() noexcept { tearTheNet(); }

TEST_P(LogDeathTest, EveryLineWrittenSoFarAndTheCause) {
  const Death& death = GetParam();
  const std::string path = obtest::tempPath("death.log");
  obtest::writeFile(obtest::tempPath("config.txt"), "headless:true,log_level:10");
  setenv("ORBANE_CONFIG", obtest::tempPath("config.txt").c_str(), 1);
  setenv("ORBANE_LOG", path.c_str(), 1);
  EXPECT_EXIT(
      {
        ob::LogManager& log = ob::LogManager::getInstance();
        if (ob::GameManager::getInstance().startUp() != 0) {
          // Zero is the one exit status the predicate below refuses, so an engine that fails to
          // start fails the test.
          std::_Exit(0);
        }
        log.setFlush(false);
        for (int i = 0; i < 200; i++) {
          log.writeLog(5, "trace line %d", i);
        }
        death.die();
      },
      [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }, "");
  const std::string text = obtest::readFile(path);
  EXPECT_NE(text.find("** Game engine started **"), std::string::npos);
  EXPECT_NE(text.find(" trace line 199\n"), std::string::npos) << text.substr(text.size() - 300);
  // Guards the unsigned subtraction below, which would wrap around if the text were shorter than
  // the expected line.
  ASSERT_GT(text.size(), death.last.size() + 1);
  // Comparing the tail, not searching for it, proves that nothing was written after the cause.
  EXPECT_EQ(text.substr(text.size() - death.last.size() - 1), death.last + "\n") << text;
}

// The Terminate case also checks that a death is reported once: std::terminate normally ends in
// abort(), but no SIGABRT line may follow the one from onTerminate().
INSTANTIATE_TEST_SUITE_P(
    Causes, LogDeathTest,
    ::testing::Values(
        Death{"Segv", [] { std::raise(SIGSEGV); },
              "LogManager::onFatalSignal(): Error! Signal SIGSEGV (segmentation fault): the program ends here."},
        Death{"Abort", [] { std::abort(); },
              "LogManager::onFatalSignal(): Error! Signal SIGABRT (abort): the program ends here."},
        Death{"Bus", [] { std::raise(SIGBUS); },
              "LogManager::onFatalSignal(): Error! Signal SIGBUS (bus error): the program ends here."},
        Death{"Fpe", [] { std::raise(SIGFPE); },
              "LogManager::onFatalSignal(): Error! Signal SIGFPE (arithmetic error): the program ends here."},
        Death{"Terminate", throwFromNoexcept,
              "LogManager::onTerminate(): Error! std::terminate called by an uncaught exception: the net "
              "tore: the program ends here."}),
    [](const ::testing::TestParamInfo<Death>& param) { return param.param.name; });

// A headless engine logging at this level into its own file, lines kept in
// the buffer until something makes them urgent.
void startBuffered(int level, const std::string& log_file) {
  obtest::writeFile(obtest::tempPath("config.txt"), "headless:true,log_level:" + std::to_string(level));
  setenv("ORBANE_CONFIG", obtest::tempPath("config.txt").c_str(), 1);
  setenv("ORBANE_LOG", obtest::tempPath(log_file).c_str(), 1);
  // A failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop as well.
  ASSERT_EQ(ob::GameManager::getInstance().startUp(), 0);
  ob::LogManager::getInstance().setFlush(false);
}

// Warnings and errors are in the file as soon as they are written.
TEST(LogManagerStandaloneTest, WarningsAndErrors_InTheFileAtOnce) {
  ASSERT_NO_FATAL_FAILURE(startBuffered(10, "at-once.log"));
  ob::LogManager& log = ob::LogManager::getInstance();
  log.writeLog(5, "a quiet trace");
  log.writeLog(1, "Thing::do(): Warning! levelled warning");
  // Read while the engine still runs, as a shutdown would write out the buffer anyway. The trace
  // is there too, because the warning takes the lines buffered before it along.
  const std::string text = obtest::readFile(obtest::tempPath("at-once.log"));
  EXPECT_NE(text.find("a quiet trace\n"), std::string::npos);
  EXPECT_NE(text.find("Warning! levelled warning\n"), std::string::npos);
  log.writeLog(5, "another trace");
  // An ordinary levelled line stays in the buffer, until the message without a level pushes it out
  // below.
  EXPECT_EQ(obtest::readFile(obtest::tempPath("at-once.log")).find("another trace"), std::string::npos);
  log.writeLog("Thing::do(): unconditional");
  EXPECT_NE(obtest::readFile(obtest::tempPath("at-once.log")).find("another trace"), std::string::npos);
  ob::GameManager::getInstance().shutDown();
}

// The kind decides, not the words: a warning written as one is on disk at
// once whatever it says, and filtered by its level like any leveled line.
TEST(LogManagerStandaloneTest, WriteWarning_AtOnceByItsKindAndFilteredByItsLevel) {
  ASSERT_NO_FATAL_FAILURE(startBuffered(5, "kind.log"));
  ob::LogManager& log = ob::LogManager::getInstance();
  log.writeLog(5, "a quiet trace");
  EXPECT_EQ(log.writeWarning(10, "too fine to be written"), 0);
  // The text holds no "Warning!", so only the call used can make it urgent. Level 5 passes the
  // limit of 5, where the 10 above did not.
  EXPECT_GT(log.writeWarning(5, "the disk is nearly full"), 0);
  const std::string text = obtest::readFile(obtest::tempPath("kind.log"));
  EXPECT_NE(text.find("a quiet trace\n"), std::string::npos);
  EXPECT_NE(text.find("the disk is nearly full\n"), std::string::npos);
  EXPECT_EQ(text.find("too fine"), std::string::npos);
  ob::GameManager::getInstance().shutDown();
}

TEST(LogManagerStandaloneTest, TimeString_IsHoursMinutesSeconds) {
  EXPECT_TRUE(std::regex_match(ob::getTimeString(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")));
}

}  // namespace
