/*
 * Keeps a run's replay in memory and passes its recording on to the writer line by line. Opening a
 * replay fills m_run, and m_next then walks its events as nextDue is asked step after step. A
 * recording is opened first, gets its header once, then takes events until finish; without an open
 * recording those calls do nothing and return 0. The functions at the end turn delivered events
 * into the flat recorded form and back, so both directions must agree on what each field holds.
 */
#include "input/RecordSession.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "core/Config.h"
#include "core/LogManager.h"
#include "core/Program.h"
#include "core/Version.h"
#include "input/Recording.h"

namespace ob {

// The session counts as replaying only if the whole read succeeds; on failure the reader's reason
// is copied to m_error, where it outlasts close.
int RecordSession::openReplay(const std::string& filename, const std::string& game, const Settings& shaping) {
  m_replay_file = filename;
  m_next = 0;
  m_replaying = m_reader.read(filename, game, shaping, m_run) == 0;
  if (!m_replaying) {
    m_error = m_reader.getError();
    return -1;
  }
  return 0;
}

int RecordSession::openReplay(const std::string& filename, const Settings& configured) {
  // Only the settings that shape a run must be the recording's.
  Settings shaping;
  const auto& names = Recording::shapingSettings();
  for (const auto& setting : configured) {
    if (std::find(names.begin(), names.end(), setting.first) != names.end()) {
      shaping.push_back(setting);
    }
  }
  return openReplay(filename, programName(), shaping);
}

// Its lines keep the input manager's wording, which players' scripts read.
int RecordSession::open(const Config& config) {
  const LogManager& log = LogManager::getInstance();
  // Drops an earlier run's replay and recording first, so a configuration that names neither
  // leaves both off.
  close();
  if (const std::string replay = config.getReplayFile(); !replay.empty()) {
    if (openReplay(replay, config.settings()) != 0) {
      log.writeLog("InputManager::startUp(): Error! Replay file '%s', %s.", replay.c_str(),
                   getError().c_str());
      close();
      return -1;
    }
    log.writeLog(LOG_NOTICE, "InputManager::startUp(): replaying '%s'.", replay.c_str());
    if (!hasEnd()) {
      log.writeLog("InputManager::startUp(): '%s' has no end line (it was cut short): the replay stops after "
                   "its last event.",
                   replay.c_str());
    }
  }
  // Comes after the replay, so a replay that cannot be read returns before a record file is
  // created. Both may be open at once; if this one fails, close ends the replay too.
  if (const std::string record = config.getRecordFile(); !record.empty()) {
    if (openRecord(record) != 0) {
      log.writeLog("InputManager::startUp(): Error! Record file '%s', %s.", record.c_str(),
                   getError().c_str());
      close();
      return -1;
    }
    log.writeLog(LOG_NOTICE, "InputManager::startUp(): recording into '%s'.", record.c_str());
  }
  return 0;
}

int RecordSession::openRecord(const std::string& filename) {
  m_record_file = filename;
  // A new file needs its own header, so startRecording must be free to write again.
  m_started = false;
  if (m_writer.create(filename) != 0) {
    m_error = m_writer.getError();
    return -1;
  }
  return 0;
}

// Emptying m_run invalidates any pointer nextDue gave out. The file names, m_error and the settled
// seed stay, which lets a caller still read the reason after a failed open.
void RecordSession::close() {
  m_replaying = false;
  m_run = RecordedRun();
  m_next = 0;
  m_writer.close();
}

bool RecordSession::isReplaying() const { return m_replaying; }
bool RecordSession::isRecording() const { return m_writer.isWriting(); }
std::string RecordSession::getReplayFile() const { return m_replay_file; }
std::string RecordSession::getRecordFile() const { return m_record_file; }
std::string RecordSession::getError() const { return m_error; }

int RecordSession::seed(int configured) const {
  if (m_replaying) {
    return m_run.seed;
  }
  // Going through 32 unsigned bits keeps the clock's low bits when the count outgrows an int:
  // 2147483648 seconds gives -2147483648.
  return configured == 0 ? static_cast<int>(static_cast<std::uint32_t>(std::time(nullptr))) : configured;
}

int RecordSession::begin(int configured_seed, const Settings& settings) {
  m_seed = seed(configured_seed);
  // m_seed keeps the -1 for getSeed while the header gets 1, so a replay of that recording seeds
  // with 1.
  return startRecording(m_seed == -1 ? 1 : m_seed, settings);
}

int RecordSession::getSeed() const { return m_seed; }

int RecordSession::pathExpansionsPerStep() const {
  return m_replaying || isRecording() ? RECORDED_PATH_EXPANSIONS : 0;
}

// Passes the writer's result through; a success leaves an older reason in m_error.
int RecordSession::stopRecording(int result) {
  if (result != 0) {
    m_error = m_writer.getError();
  }
  return result;
}

int RecordSession::startRecording(const std::string& game, int seed, const Settings& settings) {
  // A recording has one header: the input manager writes it when it starts.
  if (!isRecording() || m_started) {
    return 0;
  }
  // Set before the write, so a header that failed is not tried a second time.
  m_started = true;
  return stopRecording(m_writer.writeHeader(game, seed, settings));
}

int RecordSession::startRecording(int seed, const Settings& settings) {
  return startRecording(programName(), seed, settings);
}

int RecordSession::record(const RecordedEvent& event) {
  return isRecording() ? stopRecording(m_writer.write(event)) : 0;
}

int RecordSession::flush() { return isRecording() ? stopRecording(m_writer.flush()) : 0; }

int RecordSession::finish(long steps) { return isRecording() ? stopRecording(m_writer.finish(steps)) : 0; }

// Relies on events being in step order. With events at steps 3, 5, 5 and 7, asking for step 5
// skips the first, gives the two at 5 in successive calls, then nullptr, with m_next resting on
// the one at 7. The pointer is into m_run, so it holds only until the replay is closed or
// replaced.
const RecordedEvent* RecordSession::nextDue(long step) {
  while (m_replaying && m_next < m_run.events.size() && m_run.events[m_next].step <= step) {
    const RecordedEvent& event = m_run.events[m_next++];
    if (event.step == step) {
      return &event;
    }
  }
  return nullptr;
}

// The end is a count of steps numbered from 0: with an end of 100, step 99 is the last.
bool RecordSession::endsWith(long step) const { return m_replaying && m_run.hasEnd() && step + 1 >= m_run.end; }

bool RecordSession::hasEnd() const { return m_run.hasEnd(); }

bool RecordSession::cutShortAfter(long step) const {
  // The empty test must come first, since back() needs an element; a cut-short recording without
  // events is over at any step.
  return m_replaying && !m_run.hasEnd() && (m_run.events.empty() || step >= m_run.events.back().step);
}

// The braces fill RecordedEvent by position: step, kind, action, code, x, y, value, modifiers,
// device. Unused places before a needed one are written as 0.
RecordedEvent toRecorded(const EventKeyboard& keyboard, long step) {
  return {step, RecordedEvent::KEYBOARD, keyboard.getKeyboardAction(), keyboard.getKey(), 0, 0, 0,
          keyboard.getModifiers()};
}

RecordedEvent toRecorded(const EventMouse& mouse, long step) {
  return {step,
          RecordedEvent::MOUSE,
          mouse.getMouseAction(),
          mouse.getMouseButton(),
          mouse.getMousePosition().getX(),
          mouse.getMousePosition().getY(),
          mouse.getWheelDelta()};
}

RecordedEvent toRecorded(const EventText& text, long step) {
  return {step, RecordedEvent::TEXT, -1, static_cast<int>(text.getCodePoint()), 0, 0};
}

RecordedEvent toRecorded(const EventJoystick& joystick, long step) {
  // One code field serves both axis and button, so the action decides which is stored and
  // joystickOf must choose by the same test.
  const int code = joystick.getJoystickAction() == JOYSTICK_AXIS ? joystick.getAxis() : joystick.getButton();
  return {step, RecordedEvent::JOYSTICK, joystick.getJoystickAction(), code, 0, 0, joystick.getPosition(), 0,
          joystick.getJoystick()};
}

RecordedEvent closeRecorded(long step) { return {step, RecordedEvent::CLOSE, -1, -1, 0, 0}; }

namespace {

EventJoystick joystickOf(const RecordedEvent& recorded) {
  EventJoystick joystick;
  joystick.setJoystick(recorded.device);
  joystick.setJoystickAction(recorded.action);
  if (recorded.action == JOYSTICK_AXIS) {
    joystick.setAxis(recorded.code);
    // Only an axis gets its position back; connecting and disconnecting restore neither axis nor
    // button.
    joystick.setPosition(recorded.value);
  } else if (recorded.action != JOYSTICK_CONNECTED && recorded.action != JOYSTICK_DISCONNECTED) {
    joystick.setButton(recorded.code);
  }
  return joystick;
}

}  // namespace

std::optional<ReplayedEvent> fromRecorded(const RecordedEvent& recorded) {
  switch (recorded.kind) {
    case RecordedEvent::KEYBOARD: {
      EventKeyboard keyboard;
      keyboard.setKey(recorded.code);
      keyboard.setKeyboardAction(recorded.action);
      keyboard.setModifiers(recorded.modifiers);
      return keyboard;
    }
    case RecordedEvent::MOUSE: {
      EventMouse mouse;
      mouse.setMouseAction(recorded.action);
      mouse.setMouseButton(recorded.code);
      mouse.setMousePosition(Vector(recorded.x, recorded.y));
      mouse.setWheelDelta(recorded.value);
      return mouse;
    }
    case RecordedEvent::TEXT:
      return EventText(static_cast<std::uint32_t>(recorded.code));
    case RecordedEvent::JOYSTICK:
      return joystickOf(recorded);
    default:
      // CLOSE lands here, as does any other kind without an event to deliver.
      return std::nullopt;
  }
}

}  // namespace ob
