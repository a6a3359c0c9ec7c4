// The build root's set-up as a fresh or a damaged machine meets it: the
// script's own steps, with stand-ins for debootstrap, apt-get, apt-cache and
// dpkg first on PATH and the entry into the root run in place, so nothing is
// downloaded and no real root is made.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Engine.h"

namespace {

struct SetUpRun {
  int status = -1;
  std::string output;
  std::vector<std::string> calls;
};

// Each test works in a directory named after itself. The root and the scenario files last through
// the test, so a second ensure() meets what the first one left.
class BuildRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sandbox = obtest::tempDir() + "/" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_fake = m_sandbox + "/fake";
    m_root = m_sandbox + "/root";
    ASSERT_EQ(std::system(("mkdir -p " + m_fake).c_str()), 0);
  }

  // Sets a scenario file the stand-ins read.
  void scenario(const std::string& name, const std::string& text = "") {
    // The file stays in place for the later runs of the same test; for some scenarios its mere
    // presence is the message, with no text in it.
    obtest::writeFile(m_fake + "/" + name, text);
  }

  // Lets a run's calls hold that run alone. On the first run there is no file yet, and the failed
  // removal does not matter.
  void clearCalls() { std::remove((m_fake + "/calls").c_str()); }

  // Runs `tools/buildroot.sh ensure ARGS` with the stand-ins.
  SetUpRun ensure(const std::string& args = "", const std::string& suite = "") {
    clearCalls();
    // A suite set in the developer's own environment is dropped, and ORBANE_SUITE comes back only
    // when the test names one. The inner shell reads the script first and redefines as_root and
    // enter_root after it; the other way round the script's definitions would win. The lone sh
    // before the arguments fills $0, so that args begin at $1 and reach main through "$@".
    const std::string command =
        "cd " + m_sandbox + " && env -u ORBANE_SUITE PATH=" + obtest::fixturesDir() + "/buildroot:$PATH" +
        " FAKE_DIR=" + m_fake + " ORBANE_BUILDROOT=" + m_root +
        " ORBANE_MIRROR=http://mirror.invalid/debian ORBANE_RETRY_PAUSE=0"
        " ORBANE_BUILDROOT_SOURCED=1 TMPDIR=" + m_sandbox +
        (suite.empty() ? "" : " ORBANE_SUITE=" + suite) +
        " sh -c '. " + obtest::sourcePath("tools/buildroot.sh") + ";"
        " as_root() { \"$@\"; }; enter_root() { \"$@\"; }; main ensure \"$@\"' sh " + args +
        " 2>&1";
    const obtest::CommandRun command_run = obtest::runCommand(command);
    SetUpRun run{command_run.status, command_run.output, {}};
    std::string calls = obtest::readFile(m_fake + "/calls");
    std::size_t start = 0;
    // A call counts once its newline is there: "a\nb\n" gives two calls, and an empty log gives
    // none.
    for (std::size_t end = calls.find('\n'); end != std::string::npos;
         start = end + 1, end = calls.find('\n', start)) {
      run.calls.push_back(calls.substr(start, end - start));
    }
    return run;
  }

  // The line's newline is kept, so tests compare with "testing\n".
  std::string suiteOfBase() const { return obtest::readFile(m_root + "/.orbane-base"); }
  std::string sources() const { return obtest::readFile(m_root + "/etc/apt/sources.list"); }
  // Says that a stamp was written, not that it fits the present package list.
  bool ready() const { return !obtest::readFile(m_root + "/.orbane-stamp").empty(); }
  // The log lies beside the root, not in it.
  std::string log() const { return obtest::readFile(m_root + ".log"); }

  std::string m_sandbox, m_fake, m_root;
};

// An apt-get call as the script makes it.
std::string apt(const std::string& what) {
  // Tests look for this text word for word, so the options and their order must stay the same as
  // in the script.
  return "apt-get -o Acquire::Check-Valid-Until=false -o APT::Install-Recommends=false "
         "-o Dpkg::Use-Pty=0 " + what;
}

// Counts calls that begin with the text, unlike firstCall, which finds it at any place in the
// line.
int countCalls(const SetUpRun& run, const std::string& start) {
  int count = 0;
  for (const std::string& call : run.calls) {
    count += call.rfind(start, 0) == 0 ? 1 : 0;
  }
  return count;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Index of the first call that holds `part`, or -1.
int firstCall(const SetUpRun& run, const std::string& part) {
  for (std::size_t i = 0; i < run.calls.size(); i++) {
    if (has(run.calls[i], part)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

TEST_F(BuildRootTest, FreshMachine_MinimalBaseThenAptInstallsTheListInside) {
  const SetUpRun run = ensure();
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_GE(firstCall(run, "debootstrap"), 0);
  // The assertion above must stop the test first: a -1 would index outside the list.
  const std::string debootstrap = run.calls[firstCall(run, "debootstrap")];
  EXPECT_EQ(debootstrap, "debootstrap --variant=minbase testing " + m_root +
                             " http://mirror.invalid/debian");
  // This also fails when the install is missing, since its -1 is not greater than the index of
  // debootstrap.
  EXPECT_GT(firstCall(run, apt("install -y -qq g++ cmake make pkg-config libsfml-dev")),
            firstCall(run, "debootstrap"));
  EXPECT_TRUE(has(run.output, "using Debian testing (libsfml-dev 3.1.0+dfsg-1)")) << run.output;
  EXPECT_EQ(suiteOfBase(), "testing\n");
  EXPECT_TRUE(ready());
  // What only one command needs stays out of the base.
  for (const char* extra : {"doxygen", "clang"}) {
    for (const std::string& call : run.calls) {
      EXPECT_FALSE(has(call, extra)) << call;
    }
  }
}

TEST_F(BuildRootTest, ReadyRoot_NothingRunsAgain) {
  ASSERT_EQ(ensure().status, 0);
  const SetUpRun again = ensure();
  EXPECT_EQ(again.status, 0) << again.output;
  // The message is put together only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(again.calls.empty()) << again.calls.front();
}

TEST_F(BuildRootTest, TestingWithoutSfml3_FallsBackToUnstableAndSaysSo) {
  scenario("sfml-testing", "2.6.1+dfsg-3");
  const SetUpRun run = ensure();
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, "Debian testing has no SFML 3 (libsfml-dev: 2.6.1+dfsg-3)"))
      << run.output;
  EXPECT_TRUE(has(run.output, "using Debian unstable")) << run.output;
  EXPECT_EQ(sources(), "deb http://mirror.invalid/debian unstable main\n");
  EXPECT_EQ(suiteOfBase(), "unstable\n");
  // Above 0 rather than at least 0: the upgrade has to be found and cannot be the run's first
  // call.
  EXPECT_GT(firstCall(run, apt("dist-upgrade")),
            0);
  EXPECT_TRUE(ready());
}

TEST_F(BuildRootTest, SuiteChosen_NoFallbackWhenItLacksSfml3) {
  scenario("sfml-testing", "(none)");
  // Testing is also what a run without a suite begins with. Naming it is the one difference from
  // the fallback test, and it must turn a switch to unstable into a failure.
  const SetUpRun run = ensure("", "testing");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.output, "no Debian suite with SFML 3 among: testing")) << run.output;
  // Neither a dist-upgrade nor a repair with -f install begins like this, so the count covers
  // plain installs.
  EXPECT_EQ(countCalls(run, apt("install")),
            0);
  EXPECT_FALSE(ready());
}

TEST_F(BuildRootTest, SuiteChosen_UsedAsAsked) {
  const SetUpRun run = ensure("", "unstable");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.calls.front(), "--variant=minbase unstable ")) << run.calls.front();
  EXPECT_EQ(suiteOfBase(), "unstable\n");
}

TEST_F(BuildRootTest, MirrorFailsTwiceThenWorks_RetriedToReady) {
  // Two failures use up the first two of three tries, and the last one succeeds.
  scenario("update-failures", "2");
  const SetUpRun run = ensure();
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, "(try 1 of 3); trying again")) << run.output;
  EXPECT_TRUE(has(run.output, "(try 2 of 3); trying again")) << run.output;
  EXPECT_TRUE(ready());
}

TEST_F(BuildRootTest, MirrorDown_FailsNamingStepAndLog) {
  // Far more failures than there are tries, so the script has to give up.
  scenario("update-failures", "100");
  const SetUpRun run = ensure();
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.output, "step 'apt-get update (testing)' failed; see " + m_root + ".log"))
      << run.output;
  // The output names the step and the log's place; the cause itself is looked for in the log.
  EXPECT_TRUE(has(log(), "Could not connect"));
  EXPECT_FALSE(ready());
}

TEST_F(BuildRootTest, ResolverFailure_NamesThePackageAndTheLog) {
  scenario("unresolvable", "libsfml-dev");
  const SetUpRun run = ensure();
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.output, "step 'install the package list' failed; the package at fault: "
                              "libsfml-dev; see " + m_root + ".log"))
      << run.output;
  // The resolver's full complaint belongs in the log, while the output gives just the package
  // name.
  EXPECT_TRUE(has(log(), "libsfml-dev : Depends: libspdlog1.15-fmt11"));
  EXPECT_FALSE(ready());
}

TEST_F(BuildRootTest, DebootstrapFailure_NamesThePackageDebootstrapBlames) {
  scenario("debootstrap-fails");
  const SetUpRun run = ensure();
  EXPECT_EQ(run.status, 1);
  // A plain ensure() does not ask for doxygen, so the name has to come from what debootstrap
  // reported, not from the package list.
  EXPECT_TRUE(has(run.output, "step 'debootstrap testing' failed; the package at fault: doxygen"))
      << run.output;
}

TEST_F(BuildRootTest, HalfMadeRoot_RepairedInPlaceAndFinished) {
  ASSERT_EQ(ensure().status, 0);
  // An install cut short: no stamp, and dpkg's work half done.
  std::remove((m_root + "/.orbane-stamp").c_str());
  scenario("broken");
  const SetUpRun run = ensure();
  ASSERT_EQ(run.status, 0) << run.output;
  // Calls are counted from this run alone; the debootstrap that first made the root is not among
  // them.
  EXPECT_EQ(countCalls(run, "debootstrap"), 0);
  const int configure = firstCall(run, "dpkg --configure -a");
  const int fix = firstCall(run, apt("-f install"));
  // Does not match the repair call, where -f stands between the options and install.
  const int install = firstCall(run, apt("install"));
  // With this lower bound, the two comparisons below also prove that the other calls were found: a
  // -1 would break the chain.
  ASSERT_GE(configure, 0);
  EXPECT_LT(configure, fix);
  EXPECT_LT(fix, install);
  EXPECT_TRUE(ready());
  // And the next run finds it ready.
  EXPECT_TRUE(ensure().calls.empty());
}

TEST_F(BuildRootTest, UnrepairableRoot_MadeAnew) {
  ASSERT_EQ(ensure().status, 0);
  std::remove((m_root + "/.orbane-stamp").c_str());
  scenario("broken");
  // Added to the broken state, this makes the repair fail as well, which leaves starting over as
  // the way to a ready root.
  scenario("unrepairable");
  const SetUpRun run = ensure();
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, "the root cannot be repaired; making it anew")) << run.output;
  // Exactly one: the root is made again once, and the first set-up's call was cleared before this
  // run.
  EXPECT_EQ(countCalls(run, "debootstrap"), 1);
  EXPECT_TRUE(ready());
}

TEST_F(BuildRootTest, ChangedPackageList_TopsUpWithoutDebootstrap) {
  ASSERT_EQ(ensure().status, 0);
  // The stamp exists but holds another text, so the script must compare its content; checking that
  // the file is there would pass this root as ready.
  obtest::writeFile(m_root + "/.orbane-stamp", "an older list\n");
  const SetUpRun run = ensure();
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(countCalls(run, "debootstrap"), 0);
  EXPECT_EQ(countCalls(run, apt("install")),
            1);
}

TEST_F(BuildRootTest, CommandsOwnPackage_InstalledOnceOnFirstUse) {
  ASSERT_EQ(ensure().status, 0);
  const SetUpRun first = ensure("doxygen");
  ASSERT_EQ(first.status, 0) << first.output;
  // The command's own package comes last, after whatever the base needed.
  EXPECT_TRUE(has(first.calls.back(), "install -y -qq doxygen")) << first.calls.back();
  const SetUpRun second = ensure("doxygen");
  EXPECT_EQ(second.status, 0);
  // Other tools may still be called to find out that the package is there; apt-get may not.
  EXPECT_EQ(countCalls(second, "apt-get"), 0);
}

TEST_F(BuildRootTest, CommandsOwnPackageBroken_FailsThatCommandAloneAndLeavesTheBase) {
  ASSERT_EQ(ensure().status, 0);
  // Set after the base is complete, so the failure can hit nothing but the extra package.
  scenario("unresolvable", "doxygen");
  const SetUpRun docs = ensure("doxygen");
  EXPECT_EQ(docs.status, 1);
  EXPECT_TRUE(has(docs.output, "step 'install doxygen' failed; the package at fault: doxygen; "
                               "see " + m_root + ".log"))
      << docs.output;
  // The base stays ready: the next build neither repairs nor installs.
  const SetUpRun test = ensure();
  EXPECT_EQ(test.status, 0) << test.output;
  EXPECT_TRUE(test.calls.empty());
}

}  // namespace
