// The input manager owns the keyboard, mouse, text and joystick state and the
// recording session. Each step it reads the window's events (or, replaying,
// the events the session has due), turns them into the engine's events,
// records them when recording, and delivers them to the objects registered
// for them. It calls the display manager to fit the grid to a resized window
// and to turn window pixels into cells, and the game manager to end the loop
// when the window closes or a replay ends. It reads headless, record_file and
// replay_file from the configuration.
#include "input/InputManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/Config.h"
#include "core/EventRouting.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/StopSignals.h"
#include "display/DisplayManager.h"
#include "display/Terminal.h"
#include "events/EventMouse.h"
#include "input/Recording.h"

namespace ob {

namespace {

using SfKey = sf::Keyboard::Key;

// The SFML key of each of the engine's keys. The backquote has no key of its
// own on SFML's keyboards (its key, the grave, is KEY_TILDE). Keys not listed
// (the hyphen, the keypad's digits, enter and divide, alt, system, menu, F13
// to F15) arrive as NO_KEY.
constexpr std::pair<Key, SfKey> SFML_KEYS[] = {
    {KEY_UP_ARROW, SfKey::Up},
    {KEY_DOWN_ARROW, SfKey::Down},
    {KEY_LEFT_ARROW, SfKey::Left},
    {KEY_RIGHT_ARROW, SfKey::Right},
    {KEY_SPACE, SfKey::Space},
    {KEY_ENTER, SfKey::Enter},
    {KEY_TAB, SfKey::Tab},
    {KEY_ESCAPE, SfKey::Escape},
    {KEY_PAUSE, SfKey::Pause},
    {KEY_MINUS, SfKey::Subtract},
    {KEY_PLUS, SfKey::Add},
    {KEY_TILDE, SfKey::Grave},
    {KEY_PERIOD, SfKey::Period},
    {KEY_COMMA, SfKey::Comma},
    {KEY_SLASH, SfKey::Slash},
    {KEY_EQUAL, SfKey::Equal},
    {KEY_BACKSLASH, SfKey::Backslash},
    {KEY_MULTIPLY, SfKey::Multiply},
    {KEY_QUOTE, SfKey::Apostrophe},
    {KEY_LEFT_BRACKET, SfKey::LBracket},
    {KEY_RIGHT_BRACKET, SfKey::RBracket},
    {KEY_SEMICOLON, SfKey::Semicolon},
    {KEY_LEFT_CONTROL, SfKey::LControl},
    {KEY_RIGHT_CONTROL, SfKey::RControl},
    {KEY_LEFT_SHIFT, SfKey::LShift},
    {KEY_RIGHT_SHIFT, SfKey::RShift},
    {KEY_F1, SfKey::F1},
    {KEY_F2, SfKey::F2},
    {KEY_F3, SfKey::F3},
    {KEY_F4, SfKey::F4},
    {KEY_F5, SfKey::F5},
    {KEY_F6, SfKey::F6},
    {KEY_F7, SfKey::F7},
    {KEY_F8, SfKey::F8},
    {KEY_F9, SfKey::F9},
    {KEY_F10, SfKey::F10},
    {KEY_A, SfKey::A},
    {KEY_B, SfKey::B},
    {KEY_C, SfKey::C},
    {KEY_D, SfKey::D},
    {KEY_E, SfKey::E},
    {KEY_F, SfKey::F},
    {KEY_G, SfKey::G},
    {KEY_H, SfKey::H},
    {KEY_I, SfKey::I},
    {KEY_J, SfKey::J},
    {KEY_K, SfKey::K},
    {KEY_L, SfKey::L},
    {KEY_M, SfKey::M},
    {KEY_N, SfKey::N},
    {KEY_O, SfKey::O},
    {KEY_P, SfKey::P},
    {KEY_Q, SfKey::Q},
    {KEY_R, SfKey::R},
    {KEY_S, SfKey::S},
    {KEY_T, SfKey::T},
    {KEY_U, SfKey::U},
    {KEY_V, SfKey::V},
    {KEY_W, SfKey::W},
    {KEY_X, SfKey::X},
    {KEY_Y, SfKey::Y},
    {KEY_Z, SfKey::Z},
    {KEY_1, SfKey::Num1},
    {KEY_2, SfKey::Num2},
    {KEY_3, SfKey::Num3},
    {KEY_4, SfKey::Num4},
    {KEY_5, SfKey::Num5},
    {KEY_6, SfKey::Num6},
    {KEY_7, SfKey::Num7},
    {KEY_8, SfKey::Num8},
    {KEY_9, SfKey::Num9},
    {KEY_0, SfKey::Num0},
    {KEY_BACKSPACE, SfKey::Backspace},
    {KEY_HOME, SfKey::Home},
    {KEY_END, SfKey::End},
    {KEY_INSERT, SfKey::Insert},
    {KEY_DELETE, SfKey::Delete},
    {KEY_PAGE_UP, SfKey::PageUp},
    {KEY_PAGE_DOWN, SfKey::PageDown},
    {KEY_F11, SfKey::F11},
    {KEY_F12, SfKey::F12},
    {KEY_BACKQUOTE, SfKey::Unknown},
};

const std::pair<sf::Mouse::Button, MouseButton> BUTTONS[] = {
    {sf::Mouse::Button::Left, BUTTON_LEFT},
    {sf::Mouse::Button::Right, BUTTON_RIGHT},
    {sf::Mouse::Button::Middle, BUTTON_MIDDLE},
};

// The engine's key for an SFML key; NO_KEY for keys it does not report.
Key toKey(SfKey code) {
  for (const auto& [key, sfml] : SFML_KEYS) {
    if (sfml == code && code != SfKey::Unknown) {
      return key;
    }
  }
  return NO_KEY;
}

// The SFML key of an engine key; Unknown for one SFML has none for.
SfKey toSfml(Key key) {
  for (const auto& [engine_key, sfml] : SFML_KEYS) {
    if (engine_key == key) {
      return sfml;
    }
  }
  return SfKey::Unknown;
}

// SFML names a key by asking the X server: only where there is a window. A
// game in a terminal may have no X display at all.
std::string describe(SfKey key) {
  if (DisplayManager::getInstance().getRenderWindow() == nullptr) {
    return "key " + std::to_string(static_cast<int>(key));
  }
  return sf::Keyboard::getDescription(sf::Keyboard::delocalize(key)).toAnsiString();
}

// Through the letterbox: the grid may be scaled and centred in the window.
Vector toCells(sf::Vector2i pixels) {
  return DisplayManager::getInstance().windowToSpaces(
      Vector(static_cast<float>(pixels.x), static_cast<float>(pixels.y)));
}

// Where an SFML key stands among the held keys, or -1.
int heldIndex(SfKey code) { return heldKeyIndex(toKey(code)); }

// Left and right of each modifier, in the order of the KeyModifier bits.
constexpr SfKey MODIFIER_KEYS[] = {SfKey::LShift, SfKey::RShift, SfKey::LControl, SfKey::RControl,
                                   SfKey::LAlt,   SfKey::RAlt,   SfKey::LSystem,  SfKey::RSystem};

int modifierIndex(SfKey code) {
  for (std::size_t i = 0; i < std::size(MODIFIER_KEYS); i++) {
    if (MODIFIER_KEYS[i] == code) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int modifierBits(bool shift, bool control, bool alt, bool system) {
  return (shift ? MODIFIER_SHIFT : 0) | (control ? MODIFIER_CONTROL : 0) | (alt ? MODIFIER_ALT : 0) |
         (system ? MODIFIER_SYSTEM : 0);
}

int buttonIndex(sf::Mouse::Button button) {
  for (std::size_t i = 0; i < std::size(BUTTONS); i++) {
    if (BUTTONS[i].first == button) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace


InputManager::InputManager() : m_mouse_x(0), m_mouse_y(0), m_axes{} { setType("InputManager"); }

InputManager::~InputManager() = default;

InputManager& InputManager::getInstance() {
  static InputManager input_manager;
  return input_manager;
}

bool InputManager::isValid(const std::string& event_type) const {
  return delivererOf(event_type) == Deliverer::INPUT;
}

int InputManager::startUp() {
  const LogManager& log = LogManager::getInstance();
  if (alreadyStarted()) {
    return -1;
  }
  if (Config::getInstance().getHeadless()) {
    log.writeLog(LOG_NOTICE, "InputManager::startUp(): no input in headless mode.");
  } else {
    const DisplayManager& display = DisplayManager::getInstance();
    if (!display.isStarted()) {
      log.writeLog("InputManager::startUp(): Error! DisplayManager must be started first.");
      return -1;
    }
    if (sf::RenderWindow* p_window = display.getRenderWindow()) {
      p_window->setKeyRepeatEnabled(false);
      log.writeLog(LOG_MINOR, "InputManager::startUp(): Keyboard repeated disabled.");
      readDevices();
    } else if (display.getTerminal() != nullptr) {
      m_terminal_input = TerminalInput();
      m_terminal_input.setKeyboardProtocol(display.getTerminal()->hasKeyboardProtocol());
      log.writeLog(LOG_NOTICE, "InputManager::startUp(): keys and the mouse from the terminal.");
    } else {
      log.writeLog(
          "InputManager::startUp(): Warning! DisplayManager null. Cannot disable keyboard repeat.");
    }
  }
  if (openRecordings() != 0) {
    return -1;
  }
  Manager::startUp();
  log.writeLog(LOG_MANAGERS, "InputManager::startUp(): successfully started.");
  return 0;
}

int InputManager::openRecordings() {
  const LogManager& log = LogManager::getInstance();
  const Config& config = Config::getInstance();
  m_session.close();
  const std::string replay = config.getReplayFile();
  if (!replay.empty()) {
    // Only the settings that shape a run must be the recording's.
    RecordSession::Settings shaping;
    for (const auto& setting : config.settings()) {
      const auto& names = Recording::shapingSettings();
      if (std::find(names.begin(), names.end(), setting.first) != names.end()) {
        shaping.push_back(setting);
      }
    }
    if (m_session.openReplay(replay, program_invocation_short_name, shaping) != 0) {
      log.writeLog("InputManager::startUp(): Error! Replay file '%s', %s.", replay.c_str(),
                   m_session.getError().c_str());
      m_session.close();
      return -1;
    }
    log.writeLog(LOG_NOTICE, "InputManager::startUp(): replaying '%s'.", replay.c_str());
    if (!m_session.hasEnd()) {
      log.writeLog("InputManager::startUp(): '%s' has no end line (it was cut short): the replay stops after "
                   "its last event.",
                   replay.c_str());
    }
  }
  const std::string record = config.getRecordFile();
  if (!record.empty()) {
    if (m_session.openRecord(record) != 0) {
      log.writeLog("InputManager::startUp(): Error! Record file '%s', %s.", record.c_str(),
                   m_session.getError().c_str());
      m_session.close();
      return -1;
    }
    log.writeLog(LOG_NOTICE, "InputManager::startUp(): recording into '%s'.", record.c_str());
  }
  return 0;
}

bool InputManager::isReplaying() const { return m_session.isReplaying(); }

bool InputManager::isRecording() const { return m_session.isRecording(); }

int InputManager::getReplaySeed() const { return m_session.isReplaying() ? m_session.seed(0) : 0; }

RecordSession& InputManager::getSession() { return m_session; }

void InputManager::startRecording(int seed) {
  checkRecording(m_session.startRecording(program_invocation_short_name, seed, Config::getInstance().settings()),
                 "startRecording");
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

void InputManager::deliver(const EventKeyboard& keyboard) {
  record({GameManager::getInstance().getTotalSteps(), RecordedEvent::KEYBOARD, keyboard.getKeyboardAction(),
          keyboard.getKey(), 0, 0, 0, keyboard.getModifiers()});
  GameManager& game_manager = GameManager::getInstance();
  if (keyboard.getKeyboardAction() == KEY_PRESS && keyboard.getKey() != NO_KEY &&
      keyboard.getKey() == game_manager.getStatsKey()) {
    game_manager.showStats(!game_manager.isShowingStats());
  }
  onEvent(&keyboard);
}

void InputManager::deliver(const EventMouse& mouse) {
  record({GameManager::getInstance().getTotalSteps(), RecordedEvent::MOUSE, mouse.getMouseAction(),
          mouse.getMouseButton(), mouse.getMousePosition().getX(), mouse.getMousePosition().getY(),
          mouse.getWheelDelta()});
  onEvent(&mouse);
}

void InputManager::deliver(const EventText& text) {
  record({GameManager::getInstance().getTotalSteps(), RecordedEvent::TEXT, -1,
          static_cast<int>(text.getCodePoint()), 0, 0});
  onEvent(&text);
}

void InputManager::deliver(const EventJoystick& joystick) {
  const int code = joystick.getJoystickAction() == JOYSTICK_AXIS ? joystick.getAxis() : joystick.getButton();
  record({GameManager::getInstance().getTotalSteps(), RecordedEvent::JOYSTICK, joystick.getJoystickAction(), code,
          0, 0, joystick.getPosition(), 0, joystick.getJoystick()});
  onEvent(&joystick);
}

void InputManager::closeWindow() {
  LogManager::getInstance().writeLog(LOG_NOTICE, "InputManager::getInput(): Window closed. Setting game over.");
  record({GameManager::getInstance().getTotalSteps(), RecordedEvent::CLOSE, -1, -1, 0, 0});
  flushRecording();
  GameManager::getInstance().setGameOver(true);
}

// The recorded events of this step instead of the devices'; a window shown
// meanwhile still closes and resizes. The game ends where the recording did,
// after its last step is played whole.
void InputManager::replayStep() {
  if (sf::RenderWindow* p_window = DisplayManager::getInstance().getRenderWindow()) {
    while (const std::optional<sf::Event> event = p_window->pollEvent()) {
      if (event->is<sf::Event::Closed>()) {
        closeWindow();
        return;
      }
      if (event->is<sf::Event::Resized>()) {
        DisplayManager::getInstance().fitToWindow();
      }
    }
  }
  const long step = GameManager::getInstance().getTotalSteps();
  while (const RecordedEvent* p_recorded = m_session.nextDue(step)) {
    const RecordedEvent& recorded = *p_recorded;
    switch (recorded.kind) {
      case RecordedEvent::CLOSE:
        closeWindow();
        return;
      case RecordedEvent::KEYBOARD: {
        EventKeyboard keyboard;
        keyboard.setKey(recorded.code);
        keyboard.setKeyboardAction(recorded.action);
        keyboard.setModifiers(recorded.modifiers);
        deliver(keyboard);
        break;
      }
      case RecordedEvent::MOUSE: {
        EventMouse mouse;
        mouse.setMouseAction(recorded.action);
        mouse.setMouseButton(recorded.code);
        mouse.setMousePosition(Vector(recorded.x, recorded.y));
        mouse.setWheelDelta(recorded.value);
        deliver(mouse);
        break;
      }
      case RecordedEvent::TEXT:
        deliver(EventText(static_cast<std::uint32_t>(recorded.code)));
        break;
      case RecordedEvent::JOYSTICK: {
        EventJoystick joystick;
        joystick.setJoystick(recorded.device);
        joystick.setJoystickAction(recorded.action);
        if (recorded.action == JOYSTICK_AXIS) {
          joystick.setAxis(recorded.code);
          joystick.setPosition(recorded.value);
        } else if (recorded.action != JOYSTICK_CONNECTED && recorded.action != JOYSTICK_DISCONNECTED) {
          joystick.setButton(recorded.code);
        }
        deliver(joystick);
        break;
      }
      default:
        break;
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

// What the player must hear of: on the standard error stream, at once, or
// in a terminal display once the terminal is given back.
void InputManager::tellPlayer(const std::string& message) {
  if (Terminal* const p_terminal = DisplayManager::getInstance().getTerminal()) {
    p_terminal->tellAfterwards(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

void InputManager::shutDown() {
  const LogManager& log = LogManager::getInstance();
  if (m_session.isRecording()) {
    checkRecording(m_session.finish(GameManager::getInstance().getTotalSteps()), "shutDown");
  }
  m_session.close();
  if (sf::RenderWindow* p_window = DisplayManager::getInstance().getRenderWindow()) {
    p_window->setKeyRepeatEnabled(true);
    log.writeLog(LOG_MINOR, "InputManager::shutDown(): Keyboard repeat enabled.");
  }
  Manager::shutDown();
  log.writeLog(LOG_MANAGERS, "InputManager::shutDown(): successfully stopped.");
}

EventKeyboard InputManager::toEventKeyboard(const sf::Event& event) const {
  const LogManager& log = LogManager::getInstance();
  EventKeyboard keyboard;
  SfKey code = SfKey::Unknown;
  if (const auto* p_pressed = event.getIf<sf::Event::KeyPressed>()) {
    code = p_pressed->code;
  } else if (const auto* p_released = event.getIf<sf::Event::KeyReleased>()) {
    code = p_released->code;
  } else {
    log.writeLog("toEventKeyboard(): Error! Called with non-keyboard event.");
    keyboard.setKey(NO_KEY);
    return keyboard;
  }

  const Key key = toKey(code);
  // A character with no key of its own ('ë' typed) comes whole as text: its
  // key is no news at the usual levels.
  if (key == NO_KEY && log.getLogLevel() >= (code == SfKey::Unknown ? LOG_IO : LOG_NOTICE)) {
    log.writeLog(code == SfKey::Unknown ? LOG_IO : LOG_NOTICE,
                 "InputManager::toEventKeyboard(): Warning key '%s' not handled.", describe(code).c_str());
  }
  if (log.getLogLevel() >= LOG_IO) {
    log.writeLog(LOG_IO, "InputManager::toEventKeyboard(): Keyboard event '%s' (%s)",
                 keyToString(key).c_str(), describe(code).c_str());
  }
  keyboard.setKey(key);
  return keyboard;
}

void InputManager::getInput() {
  Terminal* const p_terminal = DisplayManager::getInstance().getTerminal();
  // Ctrl+C, SIGTERM or SIGHUP: as closing the window.
  if ((p_terminal != nullptr && p_terminal->takeStopRequest()) || StopSignals::takeRequest()) {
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
  if (p_terminal != nullptr) {
    readTerminal(*p_terminal);
    deliverHeldButtons();
    deliverHeldKeys();
    flushRecording();
    return;
  }
  sf::RenderWindow* p_window = DisplayManager::getInstance().getRenderWindow();
  if (p_window == nullptr) {
    LogManager::getInstance().writeLog(
        "InputManager::getInput(): DisplayManager unexpectedly returned null window!");
    return;
  }
  while (const std::optional<sf::Event> event = p_window->pollEvent()) {
    if (!handleEvent(*event)) {
      return;
    }
  }
  deliverHeldButtons();
  deliverHeldKeys();
  deliverHeldJoystickButtons();
  flushRecording();
}

void InputManager::idle() {
  Terminal* const p_terminal = DisplayManager::getInstance().getTerminal();
  if (p_terminal == nullptr) {
    return;
  }
  if (p_terminal->takeStopRequest() || StopSignals::takeRequest()) {
    closeWindow();
    return;
  }
  p_terminal->read();
  for (const TerminalEvent& event : m_terminal_input.releaseAll()) {
    handleTerminal(event);
  }
}

bool InputManager::handleEvent(const sf::Event& event) {
  if (event.is<sf::Event::Closed>()) {
    closeWindow();
    return false;
  }
  if (event.is<sf::Event::Resized>()) {
    // Before any position in this step is converted.
    DisplayManager::getInstance().fitToWindow();
  } else if (event.is<sf::Event::FocusLost>()) {
    // Releases go elsewhere now: nothing may stay held.
    forgetHeld();
  } else if (event.is<sf::Event::FocusGained>()) {
    readDevices();
  } else if (event.is<sf::Event::KeyPressed>() || event.is<sf::Event::KeyReleased>()) {
    handleKey(event);
  } else if (const auto* p_text = event.getIf<sf::Event::TextEntered>()) {
    handleText(p_text->unicode);
  } else if (event.is<sf::Event::MouseMoved>() || event.is<sf::Event::MouseButtonPressed>() ||
             event.is<sf::Event::MouseButtonReleased>() || event.is<sf::Event::MouseWheelScrolled>()) {
    handleMouse(event);
  } else {
    handleJoystick(event);
  }
  return true;
}

void InputManager::readTerminal(Terminal& terminal) {
  const std::int64_t now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
  for (const TerminalEvent& event : m_terminal_input.feed(terminal.read(), now_ms)) {
    handleTerminal(event);
  }
}

void InputManager::handleTerminal(const TerminalEvent& event) {
  const sf::Vector2i position(event.column, event.row);
  switch (event.kind) {
    case TerminalEvent::KEY_DOWN:
    case TerminalEvent::KEY_UP:
    case TerminalEvent::KEY_HOLD: {
      const SfKey code = toSfml(event.key);
      if (code == SfKey::Unknown) {
        return;
      }
      const auto scan = sf::Keyboard::Scancode::Unknown;
      if (event.kind == TerminalEvent::KEY_HOLD) {
        // Down again without a press: its repeats began after a tap's release.
        if (const int held = heldKeyIndex(event.key); held >= 0) {
          m_keys_down[static_cast<std::size_t>(held)] = true;
        }
      } else if (event.kind == TerminalEvent::KEY_DOWN) {
        handleEvent(sf::Event::KeyPressed{code, scan, event.alt, event.control, event.shift, false});
      } else {
        handleEvent(sf::Event::KeyReleased{code, scan, event.alt, event.control, event.shift, false});
      }
      return;
    }
    case TerminalEvent::TEXT:
      handleEvent(sf::Event::TextEntered{event.text});
      return;
    case TerminalEvent::BUTTON_DOWN:
    case TerminalEvent::BUTTON_UP: {
      const auto button = std::find_if(std::begin(BUTTONS), std::end(BUTTONS),
                                       [&](const auto& known) { return known.second == event.button; });
      if (button == std::end(BUTTONS)) {
        return;
      }
      if (event.kind == TerminalEvent::BUTTON_DOWN) {
        handleEvent(sf::Event::MouseButtonPressed{button->first, position});
      } else {
        handleEvent(sf::Event::MouseButtonReleased{button->first, position});
      }
      return;
    }
    case TerminalEvent::MOVE:
      handleEvent(sf::Event::MouseMoved{position});
      return;
    case TerminalEvent::WHEEL:
      handleEvent(sf::Event::MouseWheelScrolled{sf::Mouse::Wheel::Vertical, static_cast<float>(event.wheel), position});
      return;
  }
}

void InputManager::handleKey(const sf::Event& event) {
  const auto* p_pressed = event.getIf<sf::Event::KeyPressed>();
  const auto* p_released = event.getIf<sf::Event::KeyReleased>();
  const SfKey code = p_pressed != nullptr ? p_pressed->code : p_released->code;
  if (const int held = heldIndex(code); held >= 0) {
    m_keys_down[static_cast<std::size_t>(held)] = p_pressed != nullptr;
  }
  if (const int modifier = modifierIndex(code); modifier >= 0) {
    m_modifiers_down[static_cast<std::size_t>(modifier)] = p_pressed != nullptr;
  }
  EventKeyboard keyboard = toEventKeyboard(event);
  keyboard.setKeyboardAction(p_pressed != nullptr ? KEY_PRESS : KEY_RELEASE);
  // As the system saw them at the time of the event.
  keyboard.setModifiers(p_pressed != nullptr
                            ? modifierBits(p_pressed->shift, p_pressed->control, p_pressed->alt, p_pressed->system)
                            : modifierBits(p_released->shift, p_released->control, p_released->alt,
                                           p_released->system));
  deliver(keyboard);
}

void InputManager::handleText(char32_t code_point) {
  // Control characters (backspace, enter, tab, escape) come as keys only.
  if (code_point < 0x20 || code_point == 0x7f || (code_point >= 0x80 && code_point < 0xa0) ||
      toUtf8(code_point).empty()) {
    return;
  }
  deliver(EventText(static_cast<std::uint32_t>(code_point)));
}

void InputManager::handleMouse(const sf::Event& event) {
  EventMouse mouse;
  mouse.setMouseButton(NO_BUTTON);
  sf::Vector2i position;
  if (const auto* p_moved = event.getIf<sf::Event::MouseMoved>()) {
    position = p_moved->position;
    mouse.setMouseAction(MOUSE_MOVE);
  } else if (const auto* p_pressed = event.getIf<sf::Event::MouseButtonPressed>()) {
    position = p_pressed->position;
    mouse.setMouseAction(MOUSE_CLICK);
    if (const int button = buttonIndex(p_pressed->button); button >= 0) {
      m_buttons_down[static_cast<std::size_t>(button)] = true;
      mouse.setMouseButton(BUTTONS[button].second);
    }
  } else if (const auto* p_released = event.getIf<sf::Event::MouseButtonReleased>()) {
    m_mouse_x = p_released->position.x;
    m_mouse_y = p_released->position.y;
    if (const int button = buttonIndex(p_released->button); button >= 0) {
      m_buttons_down[static_cast<std::size_t>(button)] = false;
    }
    return;
  } else if (const auto* p_wheel = event.getIf<sf::Event::MouseWheelScrolled>()) {
    // The usual wheel only; a sideways one (or a touchpad's) is not reported.
    if (p_wheel->wheel != sf::Mouse::Wheel::Vertical) {
      return;
    }
    position = p_wheel->position;
    mouse.setMouseAction(MOUSE_WHEEL);
    mouse.setWheelDelta(p_wheel->delta);
  }
  m_mouse_x = position.x;
  m_mouse_y = position.y;
  mouse.setMousePosition(toCells(position));
  deliver(mouse);
}

void InputManager::handleJoystick(const sf::Event& event) {
  EventJoystick joystick;
  unsigned id = JOYSTICK_COUNT;
  if (const auto* p_connected = event.getIf<sf::Event::JoystickConnected>()) {
    id = p_connected->joystickId;
    joystick.setJoystickAction(JOYSTICK_CONNECTED);
  } else if (const auto* p_disconnected = event.getIf<sf::Event::JoystickDisconnected>()) {
    id = p_disconnected->joystickId;
    joystick.setJoystickAction(JOYSTICK_DISCONNECTED);
    if (id < JOYSTICK_COUNT) {
      forgetJoystick(static_cast<int>(id));
    }
  } else if (const auto* p_pressed = event.getIf<sf::Event::JoystickButtonPressed>()) {
    if (p_pressed->button >= JOYSTICK_BUTTON_COUNT) {
      return;
    }
    id = p_pressed->joystickId;
    joystick.setJoystickAction(JOYSTICK_PRESS);
    joystick.setButton(static_cast<int>(p_pressed->button));
  } else if (const auto* p_released = event.getIf<sf::Event::JoystickButtonReleased>()) {
    if (p_released->button >= JOYSTICK_BUTTON_COUNT) {
      return;
    }
    id = p_released->joystickId;
    joystick.setJoystickAction(JOYSTICK_RELEASE);
    joystick.setButton(static_cast<int>(p_released->button));
  } else if (const auto* p_moved = event.getIf<sf::Event::JoystickMoved>()) {
    id = p_moved->joystickId;
    joystick.setJoystickAction(JOYSTICK_AXIS);
    joystick.setAxis(static_cast<int>(p_moved->axis));
    // A resting stick wobbles about the middle: that is the middle.
    const float position = std::clamp(p_moved->position, -100.0f, 100.0f);
    joystick.setPosition(std::fabs(position) <= JOYSTICK_DEAD_ZONE ? 0.0f : position);
  }
  if (id >= JOYSTICK_COUNT) {
    return;
  }
  joystick.setJoystick(static_cast<int>(id));
  if (joystick.getJoystickAction() == JOYSTICK_AXIS) {
    if (joystick.getAxis() < 0 || joystick.getAxis() >= JOYSTICK_AXIS_COUNT) {
      return;
    }
    float& last = m_axes[id * JOYSTICK_AXIS_COUNT + static_cast<std::size_t>(joystick.getAxis())];
    if (last == joystick.getPosition()) {
      return;
    }
    last = joystick.getPosition();
  } else if (joystick.getButton() >= 0) {
    m_joystick_buttons_down[id * JOYSTICK_BUTTON_COUNT + static_cast<std::size_t>(joystick.getButton())] =
        joystick.getJoystickAction() == JOYSTICK_PRESS;
  }
  deliver(joystick);
}

void InputManager::deliverHeldButtons() {
  if (m_buttons_down.none()) {
    return;
  }
  EventMouse mouse;
  mouse.setMouseAction(MOUSE_HELD);
  mouse.setMousePosition(toCells({m_mouse_x, m_mouse_y}));
  for (std::size_t i = 0; i < std::size(BUTTONS); i++) {
    if (m_buttons_down[i]) {
      mouse.setMouseButton(BUTTONS[i].second);
      deliver(mouse);
    }
  }
}

void InputManager::deliverHeldKeys() {
  if (m_keys_down.none()) {
    return;
  }
  const int modifiers = modifiersDown();
  const std::span<const KeyInfo> keys = keyTable();
  for (std::size_t i = 0; i < heldKeyCount(); i++) {
    if (m_keys_down[i]) {
      EventKeyboard keyboard;
      keyboard.setKey(keys[i].key);
      keyboard.setKeyboardAction(KEY_HELD);
      keyboard.setModifiers(modifiers);
      deliver(keyboard);
    }
  }
}

void InputManager::deliverHeldJoystickButtons() {
  if (m_joystick_buttons_down.none()) {
    return;
  }
  for (std::size_t i = 0; i < m_joystick_buttons_down.size(); i++) {
    if (m_joystick_buttons_down[i]) {
      EventJoystick joystick;
      joystick.setJoystick(static_cast<int>(i / JOYSTICK_BUTTON_COUNT));
      joystick.setJoystickAction(JOYSTICK_HELD);
      joystick.setButton(static_cast<int>(i % JOYSTICK_BUTTON_COUNT));
      deliver(joystick);
    }
  }
}

int InputManager::modifiersDown() const {
  const auto down = [this](std::size_t first) { return m_modifiers_down[first] || m_modifiers_down[first + 1]; };
  return modifierBits(down(0), down(2), down(4), down(6));
}

void InputManager::forgetJoystick(int joystick) {
  for (int button = 0; button < JOYSTICK_BUTTON_COUNT; button++) {
    m_joystick_buttons_down[static_cast<std::size_t>(joystick * JOYSTICK_BUTTON_COUNT + button)] = false;
  }
  for (int axis = 0; axis < JOYSTICK_AXIS_COUNT; axis++) {
    m_axes[static_cast<std::size_t>(joystick * JOYSTICK_AXIS_COUNT + axis)] = 0.0f;
  }
}

void InputManager::readDevices() {
  const sf::RenderWindow* p_window = DisplayManager::getInstance().getRenderWindow();
  if (p_window == nullptr) {
    return;
  }
  const std::span<const KeyInfo> keys = keyTable();
  for (std::size_t i = 0; i < heldKeyCount(); i++) {
    m_keys_down[i] = sf::Keyboard::isKeyPressed(toSfml(keys[i].key));
  }
  for (std::size_t i = 0; i < std::size(BUTTONS); i++) {
    m_buttons_down[i] = sf::Mouse::isButtonPressed(BUTTONS[i].first);
  }
  for (std::size_t i = 0; i < std::size(MODIFIER_KEYS); i++) {
    m_modifiers_down[i] = sf::Keyboard::isKeyPressed(MODIFIER_KEYS[i]);
  }
  const sf::Vector2i position = sf::Mouse::getPosition(*p_window);
  m_mouse_x = position.x;
  m_mouse_y = position.y;
}

void InputManager::forgetHeld() {
  m_keys_down.reset();
  m_buttons_down.reset();
  m_modifiers_down.reset();
}

}  // namespace ob
