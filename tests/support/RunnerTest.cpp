// The test programs' entry point: each case in a process of its own, the
// filter read as gtest reads it, shards that together run every case, and
// how a case's process ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CaseFilter.h"
#include "support/Engine.h"

namespace {

// What an earlier case in the same process would have left behind.
int g_cases_run = 0;

class FreshProcessTest : public ::testing::TestWithParam<int> {};

TEST_P(FreshProcessTest, NoEarlierCaseRanInThisProcess) { EXPECT_EQ(g_cases_run++, 0); }

INSTANTIATE_TEST_SUITE_P(Cases, FreshProcessTest, ::testing::Values(1, 2, 3));

TEST(CaseFilterTest, ReadAsGtestReadsIt) {
  struct Case {
    const char* filter;
    const char* name;
    bool selected;
  };
  const std::vector<Case> cases = {
      {"", "Suite.Case", true},
      {"*", "Suite.Case", true},
      {"Suite.*", "Suite.Case", true},
      {"Suite.*", "Suites.Case", false},
      {"*.Case", "Suite.Case", true},
      {"Suite.Cas?", "Suite.Case", true},
      {"Suite.Cas?", "Suite.Cas", false},
      {"*a*e*", "Suite.Case", true},
      {"Other.*:Suite.*", "Suite.Case", true},
      {"Other.*:Another.*", "Suite.Case", false},
      {"Suite.*-Suite.Case", "Suite.Case", false},
      {"Suite.*-Suite.Other", "Suite.Case", true},
      {"-*Slow*", "Suite.SlowCase", false},
      {"-*Slow*", "Suite.Case", true},
      {"-A.*:*Case", "Suite.Case", false},
      {"Param/Suite.Case/*", "Param/Suite.Case/2", true},
      {"Suite.Case", "Suite.CaseTwo", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(obtest::filterMatches(c.filter, c.name), c.selected) << c.filter << " on " << c.name;
  }
}

// Runs this program on the fresh-process cases as one shard of `shards`;
// the cases it passed.
std::vector<std::string> casesPassed(int shards, int shard) {
  const obtest::CommandRun run = obtest::runCommand(
      "GTEST_TOTAL_SHARDS=" + std::to_string(shards) + " GTEST_SHARD_INDEX=" + std::to_string(shard) +
      " /proc/" + std::to_string(getpid()) + "/exe --gtest_filter='Cases/FreshProcessTest.*' 2>&1");
  EXPECT_EQ(run.status, 0) << run.output;
  std::vector<std::string> passed;
  std::istringstream lines(run.output);
  std::string line;
  const std::string ok = "[       OK ] ";
  while (std::getline(lines, line)) {
    if (line.starts_with(ok)) {
      passed.push_back(line.substr(ok.size(), line.find(" (") - ok.size()));
    }
  }
  return passed;
}

TEST(ShardTest, Shards_TogetherRunEveryCaseOnceEachInItsOwnProcess) {
  const std::vector<std::string> whole = casesPassed(1, 0);
  EXPECT_EQ(whole.size(), 3u);
  std::multiset<std::string> sharded;
  for (int shard = 0; shard < 2; shard++) {
    for (const std::string& name : casesPassed(2, shard)) {
      sharded.insert(name);
    }
  }
  EXPECT_EQ(sharded, std::multiset<std::string>(whole.begin(), whole.end()));
}

// Cases that end in the ways a case can end, run only by the tests below.
TEST(DISABLED_EndingTest, Leaks) {
  char* block = new char[4096];
  std::memset(block, 1, 4096);
}

// Says so as it is torn down, after the case's last words.
struct Sayer {
  ~Sayer() { std::printf("said as it ended\n"); }
};

TEST(DISABLED_EndingTest, FailsThenSaysAsItEnds) {
  static Sayer sayer;
  FAIL() << "the reason it failed";
}

TEST(DISABLED_EndingTest, ExitsWithThree) { std::exit(3); }

// Notes in a file, as it is torn down, that it was.
struct TornDownNote {
  explicit TornDownNote(const char* file) : path(file != nullptr ? file : "") {}
  ~TornDownNote() { std::ofstream(path) << "torn down"; }
  std::string path;
};

TEST(DISABLED_EndingTest, MakesAStatic) {
  static TornDownNote note(std::getenv("ORBANE_TEST_NOTE"));
  EXPECT_FALSE(note.path.empty());
}

// Runs one of the ending cases in a process of this program's own.
obtest::CommandRun runEnding(const std::string& name, const std::string& environment = "") {
  return obtest::runCommand(environment + " /proc/" + std::to_string(getpid()) +
                            "/exe --gtest_also_run_disabled_tests --gtest_filter=DISABLED_EndingTest." + name +
                            " 2>&1");
}

TEST(CaseEndingTest, FailedEndings_FailTheCaseAndShowWhy) {
  struct Ending {
    const char* name;
    const char* shown;
  };
  std::vector<Ending> endings = {
      {"FailsThenSaysAsItEnds", "the reason it failed"},
      {"FailsThenSaysAsItEnds", "said as it ended"},
      {"ExitsWithThree", "exit status 3"},
  };
#if defined(__SANITIZE_ADDRESS__)
  endings.push_back({"Leaks", "LeakSanitizer: detected memory leaks"});
#endif
  for (const Ending& ending : endings) {
    const obtest::CommandRun run = runEnding(ending.name);
    EXPECT_NE(run.status, 0) << ending.name << "\n" << run.output;
    EXPECT_NE(run.output.find("[  FAILED  ] DISABLED_EndingTest." + std::string(ending.name)), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(ending.shown), std::string::npos) << ending.name << "\n" << run.output;
  }
}

TEST(CaseEndingTest, StaticsTheCaseMade_TornDownBeforeItsProcessEnds) {
  const std::string note = obtest::tempPath("torn-down.txt");
  const obtest::CommandRun run = runEnding("MakesAStatic", "ORBANE_TEST_NOTE=" + obtest::shellQuoted(note));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(obtest::readFile(note), "torn down");
}

}  // namespace
