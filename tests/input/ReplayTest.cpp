// Recordings of a run: the text both ways, what a replay refuses and why,
// and replayed runs that get the recorded events at their recorded steps,
// end where the recording did, and record the same run again.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "display/ViewObject.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventStep.h"
#include "input/InputManager.h"
#include "input/Key.h"
#include "input/Recording.h"
#include "input/RecordingWriter.h"
#include "support/Engine.h"
#include "support/Probe.h"

namespace {

using obtest::Probe;

// The C library's name for the running executable, without its folder. Headers and expected errors
// are built from it, so they still match after the test binary is renamed.
const std::string GAME = program_invocation_short_name;

// The first lines of a recording of this program, made with the default
// settings.
std::string header(const std::string& seed = "42") {
  return "orbane-recording 1\n"
         "engine 4.25\n"
         "game " + GAME + "\n"
         "seed " + seed + "\n"
         "setting window_horizontal_chars 80\n"
         "setting window_title Orbane\n";
}

// The lines of a text that start with one of the words.
std::vector<std::string> linesStarting(const std::string& text, const std::vector<std::string>& words) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    for (const std::string& word : words) {
      // Searching backwards from position 0 can only match at the start of the line. The added
      // space keeps a word from matching a longer one, so "end" does not pick up a line that
      // starts with "ending".
      if (line.rfind(word + " ", 0) == 0) {
        lines.push_back(line);
      }
    }
  }
  return lines;
}

TEST(RecordingTest, WrittenThenRead_SameSeedEventsAndEnd) {
  const std::string path = obtest::tempPath("run.txt");
  // Positions no short decimal holds exactly.
  const std::vector<ob::Recording::Event> events = {
      {0, ob::Recording::MOUSE, ob::MOUSE_MOVE, ob::NO_BUTTON, 0.1f, 1.0f / 3.0f},
      {0, ob::Recording::KEYBOARD, ob::KEY_PRESS, ob::KEY_SPACE, 0, 0},
      {7, ob::Recording::KEYBOARD, ob::KEY_HELD, ob::KEY_BACKQUOTE, 0, 0},
      {7, ob::Recording::MOUSE, ob::MOUSE_CLICK, ob::BUTTON_MIDDLE, -12345.678f, 1e-7f},
      {9, ob::Recording::CLOSE, -1, -1, 0, 0},
  };
  {
    // The writing recording lives in a scope of its own, so it is gone before the file is read
    // back.
    ob::Recording recording;
    ASSERT_EQ(recording.create(path), 0);
    recording.writeHeader(GAME, -7, {{"window_horizontal_chars", "80"}, {"logfile", ""}});
    for (const auto& event : events) {
      recording.write(event);
    }
    // The end counts steps, while events carry step numbers from 0: with the last event at step 9,
    // 10 is the smallest end a load accepts.
    recording.finish(10);
  }
  ob::Recording read;
  ASSERT_EQ(read.load(path, GAME, {{"window_horizontal_chars", "80"}, {"logfile", ""}}), 0)
      << read.getError();
  EXPECT_EQ(read.getSeed(), -7);
  EXPECT_EQ(read.getEnd(), 10);
  // Stops the test on a wrong count, since the loop below indexes both lists by the same position.
  ASSERT_EQ(read.getEvents().size(), events.size());
  for (std::size_t i = 0; i < events.size(); i++) {
    const ob::Recording::Event& got = read.getEvents()[i];
    EXPECT_EQ(got.step, events[i].step) << i;
    EXPECT_EQ(got.kind, events[i].kind) << i;
    EXPECT_EQ(got.action, events[i].action) << i;
    EXPECT_EQ(got.code, events[i].code) << i;
    // Compared exactly, not within a tolerance: 0.1f and a third have to survive the trip through
    // decimal text bit for bit, or a replayed run could drift from the recorded one.
    EXPECT_EQ(got.x, events[i].x) << i;
    EXPECT_EQ(got.y, events[i].y) << i;
  }
}

// One refused text: the name becomes the last part of the test's name, so it must be unique and
// made of letters and digits; the text is the whole file; the error is the complete message,
// compared word for word.
struct Malformed {
  const char* name;
  std::string text;
  std::string error;
};

class MalformedRecordingTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedRecordingTest, Refused_SayingWhyAndWhere) {
  const Malformed& bad = GetParam();
  const std::string path = obtest::tempPath("bad.txt");
  obtest::writeFile(path, bad.text);
  ob::Recording recording;
  EXPECT_EQ(recording.load(path, GAME, {{"window_horizontal_chars", "80"}, {"window_title", "Orbane"}}), -1);
  EXPECT_EQ(recording.getError(), bad.error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedRecordingTest,
    ::testing::Values(
        Malformed{"NotARecording", "hello\n", "line 1: not an Orbane recording (it starts 'hello')"},
        Malformed{"OtherFormat", "# made later\norbane-recording 2\nengine 4.25\n",
                  "line 2: recording format 2, this engine reads format 1"},
        Malformed{"OtherEngine", "orbane-recording 1\nengine 3.10\n",
                  "line 2: made by engine 3.10, this is engine 4.25"},
        Malformed{"OtherGame", "orbane-recording 1\nengine 4.25\ngame snake\n",
                  "line 3: made by the game 'snake', this is '" + GAME + "'"},
        Malformed{"BadSeed", "orbane-recording 1\nengine 4.25\ngame " + GAME + "\nseed 4x\n",
                  "line 4: a seed is one whole number"},
        Malformed{"OtherWorld", header() + "setting window_horizontal_chars 120\n",
                  "line 7: recorded with window_horizontal_chars 120, this game has 80"},
        Malformed{"UnknownEvent", header() + "event 3 joystick press 1\nend 4\n",
                  "line 7: unknown event 'joystick'"},
        Malformed{"UnknownKey", header() + "event 3 keyboard press 77\n",
                  "line 7: a keyboard event is 'press', 'release' or 'held' and a key from -1 to 76"},
        Malformed{"KeyInTheGapOfTheList", header() + "event 3 keyboard press 73\n",
                  "line 7: a keyboard event is 'press', 'release' or 'held' and a key from -1 to 76; "
                  "73 is no key"},
        Malformed{"TerminalControlsEscaped", "\x1b]0;owned\x07\x1b[2J\n",
                  "line 1: not an Orbane recording (it starts '\\x1b]0;owned\\x07\\x1b[2J')"},
        Malformed{"LongLineQuotedInPart", header() + "pause " + std::string(100, 'x') + "\n",
                  "line 7: unknown line 'pause " + std::string(54, 'x') + "...'"},
        Malformed{"HugeLineRefusedUnread", header() + std::string(300000, 'y') + "\n",
                  "line 7: a line of more than 4096 characters (it starts '" + std::string(60, 'y') +
                      "...')"},
        Malformed{"MouseWithoutPosition", header() + "event 3 mouse click 0 10\n",
                  "line 7: a mouse event is 'move', 'click' or 'held', a button from -1 to 2 and a position"},
        Malformed{"StepGoingBack", header() + "event 5 close\nevent 4 close\n",
                  "line 8: step 4 comes before the step of the line above"},
        Malformed{"EndBeforeTheLastEvent", header() + "event 5 close\nend 5\n",
                  "line 8: the end is the number of steps taken, past the last event's step"},
        Malformed{"AfterTheEnd", header() + "end 5\nevent 6 close\n", "line 8: 'event 6 close' after the end"},
        Malformed{"UnknownLine", header() + "pause 3\n", "line 7: unknown line 'pause 3'"},
        Malformed{"NoSeed", "orbane-recording 1\nengine 4.25\ngame " + GAME + "\nend 1\n",
                  "it has no 'seed' line"},
        Malformed{"Empty", "\n# nothing\n", "it is empty"}),
    [](const ::testing::TestParamInfo<Malformed>& param) { return param.param.name; });

// What a replay must neither hang on nor read without end.
TEST(RecordingTest, NotARegularFileOrTooLarge_RefusedSayingWhatItIs) {
  // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
  // here does: a load that opened it plainly would hang the test instead of failing it.
  const std::string fifo = obtest::tempPath("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = obtest::tempPath("large.txt");
  obtest::writeFile(large, header());
  // Extends the file to 65 MiB, one past the limit, without writing the bytes. It still starts
  // with a good header, so its size is the only reason left to refuse it.
  ASSERT_EQ(truncate(large.c_str(), 65L << 20), 0);
  struct Case {
    std::string path, error;
  };
  for (const Case& c : {Case{obtest::tempDir(), "it is not a regular file: it is a directory"},
                        Case{fifo, "it is not a regular file: it is a FIFO"},
                        Case{"/dev/zero", "it is not a regular file: it is a character device"},
                        Case{large, "it is larger than 64 MiB"}}) {
    ob::Recording recording;
    EXPECT_EQ(recording.load(c.path, GAME, {}), -1) << c.path;
    EXPECT_EQ(recording.getError(), c.error);
  }
}

TEST(RecordingTest, MissingFile_Refused) {
  ob::Recording recording;
  // Nothing creates this file, so the message ends in the system's own text for a missing file.
  EXPECT_EQ(recording.load(obtest::tempPath("none.txt"), GAME, {}), -1);
  EXPECT_EQ(recording.getError(), "cannot open it: No such file or directory");
}

// A headless engine that replays a recording (and records what it plays),
// with a probe that notes the step each keyboard and mouse event came in.
class ReplayTest : public ::testing::Test {
 protected:
  // The engine is stopped here unless recorded() has already done it. That includes tests whose
  // start() failed, as they leave the flag unset too.
  void TearDown() override {
    if (!stopped) {
      obtest::stopEngine();
    }
  }

  // Writes the text to a file and starts the engine on it, returning what the engine's start
  // returns: 0, or -1 when the recording is refused. Extra settings go straight onto the end of
  // the list, so they must begin with a comma, as in ",random_seed:7".
  int start(const std::string& recording, const std::string& more = "") {
    replay = obtest::tempPath("replay.txt");
    record = obtest::tempPath("record.txt");
    obtest::writeFile(replay, recording);
    return obtest::startEngine("headless:true,real_time:false,replay:" + replay + ",record:" + record + more);
  }

  // Runs the game loop, ending it at `quit_at` if the replay has not.
  void run(long quit_at = 100000) {
    Probe* p_listener = new Probe("Listener");
    p_listener->registerInterest(ob::KEYBOARD_EVENT);
    p_listener->registerInterest(ob::MOUSE_EVENT);
    p_listener->registerInterest(ob::STEP_EVENT);
    // The callback keeps a pointer to the fixture and fills its list, so it may only be called
    // while the test is alive. Step events are used for the quit check alone and are not noted
    // down.
    p_listener->on_event = [this, quit_at](Probe&, const ob::Event* p_event) {
      // During a step this is the number of steps already finished, so the first step reads 0, the
      // same numbering that the recording's events use.
      const long step = ob::GameManager::getInstance().getTotalSteps();
      if (p_event->getType() == ob::STEP_EVENT) {
        // Game over is set from within the step, which still runs to its end and is counted:
        // quitting at 5 leaves a total of 6.
        if (step == quit_at) {
          ob::GameManager::getInstance().setGameOver();
        }
        return;
      }
      std::ostringstream seen;
      // Each note is the step, the event type, the action and the key or button, with the position
      // added for a mouse. "event 3 mouse click 0 10.5 4.25" comes out as "3 ob-mouse 0 0 10.5
      // 4.25", and a move has action 2.
      seen << step << " " << p_event->getType();
      if (const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event)) {
        seen << " " << p_key->getKeyboardAction() << " " << p_key->getKey();
      } else if (const auto* p_mouse = dynamic_cast<const ob::EventMouse*>(p_event)) {
        seen << " " << p_mouse->getMouseAction() << " " << p_mouse->getMouseButton() << " "
             << p_mouse->getMousePosition().getX() << " " << p_mouse->getMousePosition().getY();
      }
      delivered.push_back(seen.str());
    };
    ob::GameManager::getInstance().run();
    // Read after the loop, so it is a count of steps and not the number of the last one: a last
    // step of 11 gives 12.
    steps = ob::GameManager::getInstance().getTotalSteps();
  }

  // The engine is stopped before the file is read, so that the text is complete, end line
  // included. Call it once per test and after any check that needs the engine running; the flag
  // keeps TearDown() from stopping it again.
  std::string recorded() {
    obtest::stopEngine();
    stopped = true;
    return obtest::readFile(record);
  }

  std::string replay;
  std::string record;
  std::vector<std::string> delivered;
  long steps = 0;
  bool stopped = false;
};

// Three events share step 3, to show that they arrive in the order of their lines. The positions
// are exact in binary and short in decimal, so they print the same when noted and when recorded
// again.
const std::string EVENTS =
    "event 0 keyboard press 0\n"
    "event 3 mouse move -1 10.5 4.25\n"
    "event 3 mouse click 0 10.5 4.25\n"
    "event 3 keyboard held 1\n"
    "event 8 keyboard release 0\n";

TEST_F(ReplayTest, Run_GetsEachEventAtItsStepEndsWhereRecordedAndRecordsTheSame) {
  // An end of 12 means steps 0 to 11 are run, four of them after the last event at step 8: the
  // replay must go on through steps without input.
  ASSERT_EQ(start(header() + EVENTS + "end 12\n"), 0);
  run();
  EXPECT_EQ(delivered, (std::vector<std::string>{"0 ob-keyboard 0 0", "3 ob-mouse 2 -1 10.5 4.25",
                                                  "3 ob-mouse 0 0 10.5 4.25", "3 ob-keyboard 2 1",
                                                  "8 ob-keyboard 1 0"}));
  EXPECT_EQ(steps, 12);
  // Only these lines are compared; the engine, game and setting lines of the new header are left
  // out.
  const std::vector<std::string> kept = {"seed", "event", "end"};
  EXPECT_EQ(linesStarting(recorded(), kept), linesStarting(obtest::readFile(replay), kept));
}

TEST_F(ReplayTest, GameQuitsBeforeTheRecordingEnds_RunStopsThere) {
  ASSERT_EQ(start(header() + EVENTS + "end 500\n"), 0);
  // Steps 0 and 3 have passed by then, with one and three events. The new recording must end at 6,
  // where this run stopped, not at the 500 of the file it replays.
  run(5);
  EXPECT_EQ(delivered.size(), 4u) << "the release at step 8 comes after the game ended";
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(linesStarting(recorded(), {"end"}), std::vector<std::string>{"end 6"});
}

// A recording without its end line (its game killed or crashed) replays to
// its last event and stops there, saying so, with a status of its own: a run
// without input after it would never end.
TEST_F(ReplayTest, RecordingCutShort_StopsAfterItsLastEventAndSaysSo) {
  ASSERT_EQ(start(header() + EVENTS), 0);
  EXPECT_TRUE(obtest::logHasLine("InputManager::startUp(): '" + replay +
                                 "' has no end line (it was cut short): the replay stops after its last event."));
  run();
  EXPECT_EQ(delivered.size(), 5u);
  // The last event is at step 8, and that step is finished before the replay stops, so nine steps
  // have run.
  EXPECT_EQ(steps, 9);
  EXPECT_TRUE(obtest::logHasLine("InputManager::replayStep(): The recording '" + replay +
                                 "' ends at step 8 without its end line: the replay stops there."));
  EXPECT_EQ(ob::GameManager::getInstance().getExitStatus(), ob::REPLAY_CUT_SHORT);
}

TEST_F(ReplayTest, StatsKey_ShowsAndHidesTheOverlay) {
  const std::string f3 = std::to_string(ob::KEY_F3);
  // The release one step after the press must leave the overlay alone: if it switched too, the
  // overlay would be hidden again by the end of the run.
  ASSERT_EQ(start(header() + "event 2 keyboard press " + f3 + "\nevent 3 keyboard release " + f3 + "\nend 5\n"), 0);
  ob::GameManager& game = ob::GameManager::getInstance();
  EXPECT_FALSE(game.isShowingStats());
  // The key is set after the engine has started but before the run, so it is in force when the
  // press arrives at step 2.
  game.setStatsKey(ob::KEY_F3);
  run();
  EXPECT_TRUE(game.isShowingStats());
}

// The input manager writes the header when it starts: a game that still
// starts the recording itself, as it once had to, adds no second one.
TEST(RecordingTest, StartedAgain_OneHeaderOnly) {
  const std::string recording = obtest::tempPath("once.txt");
  ASSERT_EQ(obtest::startEngine("headless:true,real_time:false,random_seed:7,record:" + recording), 0);
  // The engine has already begun this recording with seed 7. A second header would show as a seed
  // 99 or as another game line.
  ob::InputManager::getInstance().startRecording(99);
  obtest::stopEngine();
  const std::string text = obtest::readFile(recording);
  EXPECT_NE(text.find("\nseed 7\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("seed 99"), std::string::npos) << text;
  // The first and the last match are at the same place only if there are no two of them.
  EXPECT_EQ(text.find("\ngame "), text.rfind("\ngame ")) << text;
}

TEST(StatsSettingTest, StatsTrue_ShowsFromTheStartWithNoKeyOfItsOwn) {
  ASSERT_EQ(obtest::startEngine("headless:true,stats:true"), 0);
  EXPECT_TRUE(ob::GameManager::getInstance().isShowingStats());
  EXPECT_EQ(ob::GameManager::getInstance().getStatsKey(), ob::NO_KEY);
  obtest::stopEngine();
}

TEST(StatsSettingTest, StatsCorner_FromTheSettingThenMovedByCallButOnlyToACorner) {
  ASSERT_EQ(obtest::startEngine("headless:true,stats_corner:bottom-left"), 0);
  ob::GameManager& game = ob::GameManager::getInstance();
  EXPECT_EQ(game.getStatsCorner(), ob::BOTTOM_LEFT);
  EXPECT_EQ(game.setStatsCorner(ob::TOP_RIGHT), 0);
  // A refused corner returns -1 and leaves the earlier choice in force, so the corner read next is
  // still the top right one.
  EXPECT_EQ(game.setStatsCorner(ob::CENTER_CENTER), -1);
  EXPECT_EQ(game.getStatsCorner(), ob::TOP_RIGHT);
  EXPECT_TRUE(obtest::logHasLine("GameManager::setStatsCorner(): Error! center-center is not a corner"));
  obtest::stopEngine();
}

TEST_F(ReplayTest, Seed_IsTheRecordedOne) {
  // The configuration asks for seed 7 as well, so the test shows that the recording's seed wins
  // over it.
  ASSERT_EQ(start(header("20261215") + "end 1\n", ",random_seed:7"), 0);
  // The first number drawn after the start has to equal the first one after seeding by hand. This
  // also fails if starting the engine draws from the generator itself.
  const int first = std::rand();
  std::srand(20261215);
  EXPECT_EQ(first, std::rand());
}

TEST_F(ReplayTest, Malformed_StartUpFailsNamingFileAndLine) {
  ASSERT_EQ(start(header() + "event 3 joystick press 1\n"), -1);
  // The log wraps the recording's own error, line number included, in the name of the replay file
  // and a closing full stop.
  EXPECT_TRUE(obtest::logHasLine("InputManager::startUp(): Error! Replay file '" + replay +
                                 "', line 7: unknown event 'joystick'."));
}

// The seed a recording names is the one the run used, also when the
// configuration left the choice to the engine.
TEST(RecordTest, Seed_IsTheOneActuallyUsed) {
  const std::string record = obtest::tempPath("record.txt");
  ASSERT_EQ(obtest::startEngine("headless:true,random_seed:0,record:" + record), 0);
  // Drawn before the engine is stopped, so that it is the first number of the run's own sequence.
  const int first = std::rand();
  obtest::stopEngine();
  const std::vector<std::string> seed = linesStarting(obtest::readFile(record), {"seed"});
  ASSERT_EQ(seed.size(), 1u);
  // Skips the five characters of "seed " to reach the number.
  const long used = std::strtol(seed[0].c_str() + 5, nullptr, 10);
  // The file must name the seed that was picked, not the 0 that asked for one to be picked.
  EXPECT_NE(used, 0);
  std::srand(static_cast<unsigned>(used));
  EXPECT_EQ(first, std::rand());
}

TEST(RecordTest, FullDevice_SaidAtOnceRecordingStopsRunEndsAsAFailure) {
  ::testing::internal::CaptureStderr();
  // This device can be opened, but every write to it fails for lack of space. So the start
  // succeeds and the recording stops at its header, unlike a file that cannot be opened at all,
  // which fails the start.
  ASSERT_EQ(obtest::startEngine("headless:true,record:/dev/full"), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string message =
      "InputManager::startRecording(): Error! Record file '/dev/full', cannot write it: No space left on "
      "device. Recording stopped; the run will end as a failure.";
  EXPECT_TRUE(obtest::logHasLine(message));
  EXPECT_NE(said.find(message + "\n"), std::string::npos) << said;
  EXPECT_FALSE(ob::InputManager::getInstance().isRecording());
  obtest::stopEngine();
  // The failure has to outlast the engine: the status is read after it has been stopped.
  EXPECT_EQ(ob::GameManager::getInstance().getExitStatus(), 1);
}

// A file that cannot grow past a limit in the middle of a run: the run goes
// on, and what was recorded stays a recording, cut short at a whole line.
TEST_F(ReplayTest, RecordFileFullMidRun_CutAtItsLastWholeLineAndTheRunFails) {
  // With the signal ignored, a write past the limit fails with an error instead of ending the
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string events;
  for (int step = 0; step < 6000; step++) {
    events += "event " + std::to_string(step) + " mouse move -1 1.5 2.5\n";
  }
  // Must come before the limit is set. The limit holds for every file this process writes, and the
  // replay file written here is itself about 190 KiB.
  ASSERT_EQ(start(header() + events + "end 6001\n"), 0);
  // At about 33 bytes a line, 64 KiB is full after some 2000 of the 6000 events, so the cut falls
  // well inside the run.
  const rlimit limit{64 * 1024, RLIM_INFINITY};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  ::testing::internal::CaptureStderr();
  run();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(steps, 6001) << "the game plays on unrecorded";
  EXPECT_NE(said.find("InputManager::getInput(): Error! Record file '" + record +
                      "', cannot write it: File too large. Recording stopped; the run will end as a failure."),
            std::string::npos)
      << said;
  const std::string text = recorded();
  EXPECT_EQ(ob::GameManager::getInstance().getExitStatus(), 1);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  ob::Recording cut;
  ASSERT_EQ(cut.load(record, GAME, {}), 0) << cut.getError();
  // The cut file loads without an error, and only the missing end tells it from a complete
  // recording.
  EXPECT_EQ(cut.getEnd(), ob::Recording::NO_END);
  // Loose bounds on purpose: the exact number of events depends on the size of the header and on
  // how writes are grouped.
  EXPECT_GT(cut.getEvents().size(), 100u);
  EXPECT_LT(cut.getEvents().size(), 6000u);
}

TEST(RecordTest, UnwritableFile_StartUpFails) {
  // The folder does not exist, so the file cannot be created and the start itself is refused.
  EXPECT_EQ(obtest::startEngine("headless:true,record:/no/such/folder/run.txt"), -1);
  EXPECT_TRUE(obtest::logHasLine(
      "InputManager::startUp(): Error! Record file '/no/such/folder/run.txt', cannot write it: No such file or "
      "directory."));
}

// A file another running game records into is refused, not shared: two
// games writing one file would leave neither's run.
TEST(RecordTest, FileAnotherGameRecordsInto_Refused) {
  const std::string path = obtest::tempPath("shared.txt");
  ob::RecordingWriter first;
  ASSERT_EQ(first.create(path), 0);
  // Both writers are in this one process, so the claim on the file has to hold between two
  // openings of it, not just between two programs.
  ob::RecordingWriter second;
  EXPECT_EQ(second.create(path), -1);
  EXPECT_EQ(second.getError(), "cannot write it: another running game is recording into it");
  first.close();
  // The writer that was refused is used again: a failed create() leaves it fit for another try.
  EXPECT_EQ(second.create(path), 0) << "free again once the first is done";
}

// Past the file-size limit, with nothing set up by the game: the run is not
// killed by the signal, but told, cut to whole lines and ended as a failure.
class FileSizeLimitTest : public ReplayTest {
 protected:
  // In a child of its own: the default action for SIGXFSZ, a limit the
  // recording passes, and the run's exit status as the child's (ended
  // without the exit handlers, which would take the test's folder along).
  [[noreturn]] void runPastTheLimit() {
    // Set before start(), so that whatever the engine does about the signal comes after it and
    // stands. It also undoes the ignoring that an earlier test in the same process may have left
    // behind.
    std::signal(SIGXFSZ, SIG_DFL);
    std::string events;
    for (int step = 0; step < 3000; step++) {
      events += "event " + std::to_string(step) + " mouse move -1 1.5 2.5\n";
    }
    // A failed start exits with 2, which cannot be mistaken for the 1 that the test expects of a
    // failed run.
    if (start(header() + events + "end 3001\n") != 0) {
      std::_Exit(2);
    }
    // Set only after start() has written the replay file, which at over 90 KiB would not fit under
    // these 16 KiB.
    rlimit limit{};
    limit.rlim_cur = 16 * 1024;
    limit.rlim_max = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    run();
    std::_Exit(ob::GameManager::getInstance().getExitStatus());
  }
};

TEST_F(FileSizeLimitTest, ToldNotKilled) {
  // The child fills in its own copy of the fixture, so `record` stays empty in this process and
  // the path is built again from the same name.
  const std::string written = obtest::tempPath("record.txt");  // where start() records
  // A child ended by the signal has no exit code and does not match, so this tells a run that was
  // killed from one that failed in order. The text is looked for in the child's standard error.
  EXPECT_EXIT(runPastTheLimit(), ::testing::ExitedWithCode(1),
              "File too large. Recording stopped; the run will end as a failure.");
  const std::string text = obtest::readFile(written);
  ASSERT_FALSE(text.empty());
  // A last character other than a line break would mean that the write which hit the limit left
  // part of an event behind.
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
