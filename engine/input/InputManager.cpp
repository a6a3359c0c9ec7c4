// The input manager owns what is held and the recording session. It picks
// where input comes from (the window's source or the terminal's), and each
// step delivers what the source told (or, replaying, the events the session
// has due) to the objects registered for them, recording each. It calls the
// display manager to fit the grid to a resized window, and the game manager
// to end the loop when the window closes or a replay ends. It reads
// headless, random_seed, record_file and replay_file from the configuration.
#include "input/InputManager.h"

#include <cstdio>
#include <type_traits>

#include "core/Config.h"
#include "core/EventRouting.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/StopSignals.h"
#include "core/Utf8.h"
#include "display/DisplayManager.h"
#include "display/Terminal.h"
#include "input/TerminalSource.h"
#include "input/WindowSource.h"

namespace ob {

InputManager::InputManager() { setType("InputManager"); }

InputManager::~InputManager() = default;

bool InputManager::isValid(const std::string& event_type) const {
  return delivererOf(event_type) == Deliverer::INPUT;
}

int InputManager::startUp() {
  const LogManager& log = LogManager::getInstance();
  if (alreadyStarted()) {
    return -1;
  }
  m_held = HeldInput();
  if (Config::getInstance().getHeadless()) {
    log.writeLog(LOG_NOTICE, "InputManager::startUp(): no input in headless mode.");
  } else {
    const DisplayManager& display = DisplayManager::getInstance();
    if (!display.isStarted()) {
      log.writeLog("InputManager::startUp(): Error! DisplayManager must be started first.");
      return -1;
    }
    if (display.getEventWindow() != nullptr) {
      m_p_source = std::make_unique<WindowSource>();
      m_p_source->readHeld(m_held);
    } else if (display.getTerminal() != nullptr) {
      m_p_source = std::make_unique<TerminalSource>();
      log.writeLog(LOG_NOTICE, "InputManager::startUp(): keys and the mouse from the terminal.");
    } else {
      log.writeLog(
          "InputManager::startUp(): Warning! DisplayManager null. Cannot disable keyboard repeat.");
    }
  }
  if (m_session.open(Config::getInstance()) != 0) {
    m_p_source.reset();
    return -1;
  }
  checkRecording(m_session.begin(Config::getInstance().getRandomSeed(), Config::getInstance().settings()),
                 "startRecording");
  Manager::startUp();
  log.writeLog(LOG_MANAGERS, "InputManager::startUp(): successfully started.");
  return 0;
}

void InputManager::shutDown() {
  if (m_session.isRecording()) {
    checkRecording(m_session.finish(GameManager::getInstance().getTotalSteps()), "shutDown");
  }
  m_session.close();
  m_p_source.reset();
  Manager::shutDown();
  LogManager::getInstance().writeLog(LOG_MANAGERS, "InputManager::shutDown(): successfully stopped.");
}

bool InputManager::isReplaying() const { return m_session.isReplaying(); }

bool InputManager::isRecording() const { return m_session.isRecording(); }

int InputManager::getReplaySeed() const { return m_session.isReplaying() ? m_session.seed(0) : 0; }

RecordSession& InputManager::getSession() { return m_session; }

void InputManager::startRecording(int seed) {
  checkRecording(m_session.startRecording(seed, Config::getInstance().settings()), "startRecording");
}

void InputManager::record(const RecordedEvent& event) {
  if (m_session.isRecording()) {
    checkRecording(m_session.record(event), "getInput");
  }
}

void InputManager::flushRecording() {
  if (m_session.isRecording()) {
    checkRecording(m_session.flush(), "getInput");
  }
}

// A recording that lost a line cannot be replayed: the player hears of it at
// once, the game goes on unrecorded, and the run ends as a failure.
void InputManager::checkRecording(int result, const char* operation) {
  if (result == 0) {
    return;
  }
  const std::string message = "InputManager::" + std::string(operation) + "(): Error! Record file '" +
                              m_session.getRecordFile() + "', " + m_session.getError() +
                              ". Recording stopped; the run will end as a failure.";
  LogManager::getInstance().writeLog("%s", message.c_str());
  tellPlayer(message);
  GameManager::getInstance().setExitStatus(1);
}

// What the player must hear of: on the standard error stream, at once, or
// in a terminal display once the terminal is given back.
void InputManager::tellPlayer(const std::string& message) {
  if (Terminal* const p_terminal = DisplayManager::getInstance().getTerminal()) {
    p_terminal->tellAfterwards(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

template <typename E>
void InputManager::deliver(const E& event) {
  GameManager& game_manager = GameManager::getInstance();
  record(toRecorded(event, game_manager.getTotalSteps()));
  if constexpr (std::is_same_v<E, EventKeyboard>) {
    if (event.getKeyboardAction() == KEY_PRESS && event.getKey() != NO_KEY &&
        event.getKey() == game_manager.getStatsKey()) {
      game_manager.showStats(!game_manager.isShowingStats());
    }
  }
  onEvent(&event);
}

void InputManager::closeWindow() {
  LogManager::getInstance().writeLog(LOG_NOTICE, "InputManager::getInput(): Window closed. Setting game over.");
  record(closeRecorded(GameManager::getInstance().getTotalSteps()));
  flushRecording();
  GameManager::getInstance().setGameOver(true);
}

void InputManager::getInput() {
  // Ctrl+C, SIGTERM or SIGHUP: as closing the window.
  if ((m_p_source != nullptr && m_p_source->takeStopRequest()) || StopSignals::takeRequest()) {
    closeWindow();
    return;
  }
  if (m_session.isReplaying()) {
    replayStep();
    flushRecording();
    return;
  }
  if (Config::getInstance().getHeadless()) {
    return;
  }
  if (m_p_source == nullptr) {
    LogManager::getInstance().writeLog(
        "InputManager::getInput(): DisplayManager unexpectedly returned null window!");
    return;
  }
  m_p_source->read();
  while (const std::optional<DeviceEvent> told = m_p_source->next()) {
    if (!handle(*told)) {
      return;
    }
  }
  deliverHeld();
  flushRecording();
}

void InputManager::idle() {
  if (DisplayManager::getInstance().getTerminal() == nullptr || m_p_source == nullptr) {
    return;
  }
  if (m_p_source->takeStopRequest() || StopSignals::takeRequest()) {
    closeWindow();
    return;
  }
  m_p_source->idle();
  while (const std::optional<DeviceEvent> told = m_p_source->next()) {
    handle(*told);
  }
}

// The recorded events of this step instead of the devices'; a window shown
// meanwhile still closes and resizes. The game ends where the recording did,
// after its last step is played whole.
void InputManager::replayStep() {
  if (m_p_source != nullptr) {
    while (const std::optional<DeviceChange> change = m_p_source->nextChange()) {
      if (!handleChange(*change)) {
        return;
      }
    }
  }
  const long step = GameManager::getInstance().getTotalSteps();
  while (const RecordedEvent* p_recorded = m_session.nextDue(step)) {
    if (p_recorded->kind == RecordedEvent::CLOSE) {
      closeWindow();
      return;
    }
    if (const std::optional<ReplayedEvent> replayed = fromRecorded(*p_recorded)) {
      std::visit([this](const auto& event) { deliver(event); }, *replayed);
    }
  }
  // The recorded run's last step: this one is played whole, as it was.
  if (m_session.endsWith(step)) {
    GameManager::getInstance().setGameOver(true);
  } else if (m_session.cutShortAfter(step)) {
    // Nothing was recorded after this: going on would be a run without input.
    const std::string message = "InputManager::replayStep(): The recording '" + m_session.getReplayFile() +
                                "' ends at step " + std::to_string(step) +
                                " without its end line: the replay stops there.";
    LogManager::getInstance().writeLog("%s", message.c_str());
    tellPlayer(message);
    GameManager::getInstance().setExitStatus(REPLAY_CUT_SHORT);
    GameManager::getInstance().setGameOver(true);
  }
}

bool InputManager::handleEvent(const sf::Event& event) {
  auto* p_window = dynamic_cast<WindowSource*>(m_p_source.get());
  if (p_window == nullptr) {
    LogManager::getInstance().writeLog("InputManager::handleEvent(): Error! No window to take events from.");
    return true;
  }
  const std::optional<DeviceEvent> told = p_window->translate(event);
  return !told.has_value() || handle(*told);
}

EventKeyboard InputManager::toEventKeyboard(const sf::Event& event) const {
  return WindowSource::toEventKeyboard(event);
}

bool InputManager::handle(const DeviceEvent& told) {
  if (const auto* p_change = std::get_if<DeviceChange>(&told)) {
    return handleChange(*p_change);
  }
  if (const auto* p_key = std::get_if<KeyInput>(&told)) {
    handleKey(*p_key);
  } else if (const auto* p_mouse = std::get_if<EventMouse>(&told)) {
    handleMouse(*p_mouse);
  } else if (const auto* p_up = std::get_if<ButtonUp>(&told)) {
    m_held.setButton(p_up->button, false);
  } else if (const auto* p_again = std::get_if<KeyDownAgain>(&told)) {
    m_held.setKey(p_again->key, true);
  } else if (const auto* p_text = std::get_if<EventText>(&told)) {
    // Backspace, Enter, Tab and Escape come as keys only.
    if (!isControlCode(p_text->getCodePoint())) {
      deliver(*p_text);
    }
  } else if (const auto* p_joystick = std::get_if<EventJoystick>(&told); p_joystick != nullptr && m_held.take(*p_joystick)) {
    deliver(*p_joystick);
  }
  return true;
}

bool InputManager::handleChange(DeviceChange change) {
  switch (change) {
    case DeviceChange::CLOSED:
      closeWindow();
      return false;
    case DeviceChange::RESIZED:
      // Before any later position is turned into cells.
      DisplayManager::getInstance().fitToWindow();
      break;
    case DeviceChange::FOCUS_LOST:
      // Releases go elsewhere now: nothing may stay held.
      m_held.forgetKeysAndButtons();
      break;
    case DeviceChange::FOCUS_GAINED:
      m_p_source->readHeld(m_held);
      break;
  }
  return true;
}

void InputManager::handleKey(const KeyInput& input) {
  const bool down = input.keyboard.getKeyboardAction() == KEY_PRESS;
  m_held.setKey(static_cast<Key>(input.keyboard.getKey()), down);
  m_held.setModifierKey(input.modifier_key, down);
  deliver(input.keyboard);
}

void InputManager::handleMouse(const EventMouse& mouse) {
  if (mouse.getMouseAction() == MOUSE_CLICK) {
    m_held.setButton(mouse.getMouseButton(), true);
  }
  deliver(mouse);
}

// Held buttons, then keys, then joystick buttons: once a step each.
void InputManager::deliverHeld() {
  if (m_held.anyButton()) {
    EventMouse mouse;
    mouse.setMouseAction(MOUSE_HELD);
    mouse.setMousePosition(m_p_source->pointer());
    for (const int button : {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE}) {
      if (m_held.isButtonDown(button)) {
        mouse.setMouseButton(button);
        deliver(mouse);
      }
    }
  }
  if (m_held.anyKey()) {
    const std::span<const KeyInfo> keys = keyTable();
    for (std::size_t i = 0; i < heldKeyCount(); i++) {
      if (m_held.isKeyDown(i)) {
        EventKeyboard keyboard;
        keyboard.setKey(keys[i].key);
        keyboard.setKeyboardAction(KEY_HELD);
        keyboard.setModifiers(m_held.modifiers());
        deliver(keyboard);
      }
    }
  }
  if (m_held.anyJoystickButton()) {
    for (int joystick = 0; joystick < JOYSTICK_COUNT; joystick++) {
      for (int button = 0; button < JOYSTICK_BUTTON_COUNT; button++) {
        if (m_held.isJoystickButtonDown(joystick, button)) {
          EventJoystick held;
          held.setJoystick(joystick);
          held.setJoystickAction(JOYSTICK_HELD);
          held.setButton(button);
          deliver(held);
        }
      }
    }
  }
}

}  // namespace ob
