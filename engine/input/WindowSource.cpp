// The window's events as the engine's: SFML's keys, buttons and joystick
// events turned into the engine's, positions through the letterbox into
// cells. The window is the display manager's, asked for each time: the
// display may open a new one.
#include "input/WindowSource.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "input/HeldInput.h"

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

// Read in both directions: toButton() looks up the SFML side for events, and readHeld() walks the
// whole table for the held state. A button added here gets both at once; one left out is clicked
// as NO_BUTTON and has no held state.
constexpr std::pair<sf::Mouse::Button, MouseButton> BUTTONS[] = {
    {sf::Mouse::Button::Left, BUTTON_LEFT},
    {sf::Mouse::Button::Right, BUTTON_RIGHT},
    {sf::Mouse::Button::Middle, BUTTON_MIDDLE},
};

// The engine's key for an SFML key; NO_KEY for keys it does not report.
Key toKey(SfKey code) {
  for (const auto& [key, sfml] : SFML_KEYS) {
    // The row of KEY_BACKQUOTE holds Unknown, so without the second test each key SFML cannot name
    // would arrive as a backquote.
    if (sfml == code && code != SfKey::Unknown) {
      return key;
    }
  }
  return NO_KEY;
}

// The SFML key of an engine key; Unknown for one SFML has none for.
SfKey toSfml(Key key) {
  // Unknown comes back in two ways: from the row of KEY_BACKQUOTE, which is found but has no SFML
  // key, and from the end of the loop for a key without a row.
  for (const auto& [engine_key, sfml] : SFML_KEYS) {
    if (engine_key == key) {
      return sfml;
    }
  }
  return SfKey::Unknown;
}

// Null when the display has no window to take events from, so callers test the result before using
// it and do not keep it from one call to the next.
sf::RenderWindow* window() { return DisplayManager::getInstance().getEventWindow(); }

// SFML names a key by asking the X server: only where there is a window.
std::string describe(SfKey key) {
  // The bare number stands in for the name, so SfKey::A, which is 0, is logged as "key 0".
  if (window() == nullptr) {
    return "key " + std::to_string(static_cast<int>(key));
  }
  // Descriptions belong to scancodes, the places on the keyboard, so the key is first turned back
  // into the place it has in the current layout.
  return sf::Keyboard::getDescription(sf::Keyboard::delocalize(key)).toAnsiString();
}

// Left and right of each modifier, in HeldInput's order.
constexpr SfKey MODIFIER_KEYS[] = {SfKey::LShift, SfKey::RShift, SfKey::LControl, SfKey::RControl,
                                   SfKey::LAlt,   SfKey::RAlt,   SfKey::LSystem,  SfKey::RSystem};
// Positions in the table are passed to HeldInput as its own indices. This catches a differing
// length only; the order has to be kept by hand.
static_assert(std::size(MODIFIER_KEYS) == HeldInput::MODIFIER_KEY_COUNT);

// The position in MODIFIER_KEYS, or -1 for a key that is no modifier: LShift gives 0, RControl 3,
// RSystem 7. Shift and control have a row in SFML_KEYS as well, but alt and system are known by
// this index alone.
int modifierIndex(SfKey code) {
  const auto* p_found = std::find(std::begin(MODIFIER_KEYS), std::end(MODIFIER_KEYS), code);
  return p_found == std::end(MODIFIER_KEYS) ? -1 : static_cast<int>(p_found - std::begin(MODIFIER_KEYS));
}

MouseButton toButton(sf::Mouse::Button button) {
  for (const auto& [sfml, engine_button] : BUTTONS) {
    if (sfml == button) {
      return engine_button;
    }
  }
  // An extra button, such as a thumb button, is not dropped: its press still goes out as a click,
  // with NO_BUTTON.
  return NO_BUTTON;
}

}  // namespace

WindowSource::WindowSource() {
  // With repeat off, a key held down gives one KeyPressed until it is let go; that it stays down
  // is learned from readHeld().
  if (sf::RenderWindow* p_window = window()) {
    p_window->setKeyRepeatEnabled(false);
    LogManager::getInstance().writeLog(LOG_MINOR, "InputManager::startUp(): Keyboard repeated disabled.");
  }
}

WindowSource::~WindowSource() {
  // Asked for again rather than remembered from the constructor: the display may have closed its
  // window by now, and then there is no setting to put back.
  if (sf::RenderWindow* p_window = window()) {
    p_window->setKeyRepeatEnabled(true);
    LogManager::getInstance().writeLog(LOG_MINOR, "InputManager::shutDown(): Keyboard repeat enabled.");
  }
}

std::optional<DeviceEvent> WindowSource::next() {
  sf::RenderWindow* p_window = window();
  if (p_window == nullptr) {
    return std::nullopt;
  }
  // An event that tells the engine nothing must not end the loop: an empty answer means that the
  // queue has run dry, and events behind the skipped one would be left waiting. pollEvent() does
  // not block.
  while (const std::optional<sf::Event> event = p_window->pollEvent()) {
    if (std::optional<DeviceEvent> told = translate(*event)) {
      return told;
    }
  }
  return std::nullopt;
}

// Takes from the same queue as next(), so keys, text, mouse, joystick and focus events met on the
// way to a close or resize are thrown away and next() will not see them.
std::optional<DeviceChange> WindowSource::nextChange() {
  sf::RenderWindow* p_window = window();
  if (p_window == nullptr) {
    return std::nullopt;
  }
  while (const std::optional<sf::Event> event = p_window->pollEvent()) {
    if (event->is<sf::Event::Closed>()) {
      return DeviceChange::CLOSED;
    }
    if (event->is<sf::Event::Resized>()) {
      return DeviceChange::RESIZED;
    }
  }
  return std::nullopt;
}

std::optional<DeviceEvent> WindowSource::translate(const sf::Event& event) {
  if (event.is<sf::Event::Closed>()) {
    return DeviceChange::CLOSED;
  }
  if (event.is<sf::Event::Resized>()) {
    return DeviceChange::RESIZED;
  }
  if (event.is<sf::Event::FocusLost>()) {
    return DeviceChange::FOCUS_LOST;
  }
  if (event.is<sf::Event::FocusGained>()) {
    return DeviceChange::FOCUS_GAINED;
  }
  if (event.is<sf::Event::KeyPressed>() || event.is<sf::Event::KeyReleased>()) {
    return key(event);
  }
  // Passed on as the code point, unfiltered: 'ë' arrives as 235. The press of its key comes as an
  // event of its own.
  if (const auto* p_text = event.getIf<sf::Event::TextEntered>()) {
    return EventText(static_cast<std::uint32_t>(p_text->unicode));
  }
  if (event.is<sf::Event::MouseMoved>() || event.is<sf::Event::MouseButtonPressed>() ||
      event.is<sf::Event::MouseButtonReleased>() || event.is<sf::Event::MouseWheelScrolled>()) {
    return mouse(event);
  }
  // Whatever is left ends here, joystick event or not; joystick() returns nothing for kinds it
  // does not know, such as touches.
  return joystick(event);
}

EventKeyboard WindowSource::toEventKeyboard(const sf::Event& event) {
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
    // The level is tested before the call because arguments are worked out even for a line the log
    // would drop, and describe() has to ask the system for the name.
    log.writeWarning(code == SfKey::Unknown ? LOG_IO : LOG_NOTICE,
                     "InputManager::toEventKeyboard(): Warning key '%s' not handled.", describe(code).c_str());
  }
  if (log.getLogLevel() >= LOG_IO) {
    log.writeLog(LOG_IO, "InputManager::toEventKeyboard(): Keyboard event '%s' (%s)",
                 keyToString(key).c_str(), describe(code).c_str());
  }
  keyboard.setKey(key);
  return keyboard;
}

std::optional<DeviceEvent> WindowSource::key(const sf::Event& event) const {
  const auto* p_pressed = event.getIf<sf::Event::KeyPressed>();
  const auto* p_released = event.getIf<sf::Event::KeyReleased>();
  // Needs a press or a release, which translate() sees to: with any other event both pointers
  // would be null here. The modifier index goes along with the key because left alt, for one, has
  // NO_KEY and can be told only by its index, 4.
  KeyInput input{toEventKeyboard(event), modifierIndex(p_pressed != nullptr ? p_pressed->code : p_released->code)};
  input.keyboard.setKeyboardAction(p_pressed != nullptr ? KEY_PRESS : KEY_RELEASE);
  // As the system saw them at the time of the event.
  input.keyboard.setModifiers(
      p_pressed != nullptr ? modifierBits(p_pressed->shift, p_pressed->control, p_pressed->alt, p_pressed->system)
                           : modifierBits(p_released->shift, p_released->control, p_released->alt,
                                          p_released->system));
  return input;
}

std::optional<DeviceEvent> WindowSource::mouse(const sf::Event& event) {
  EventMouse mouse;
  // Moves and wheel turns keep this value; only a press replaces it.
  mouse.setMouseButton(NO_BUTTON);
  sf::Vector2i position;
  if (const auto* p_moved = event.getIf<sf::Event::MouseMoved>()) {
    position = p_moved->position;
    mouse.setMouseAction(MOUSE_MOVE);
  } else if (const auto* p_pressed = event.getIf<sf::Event::MouseButtonPressed>()) {
    position = p_pressed->position;
    mouse.setMouseAction(MOUSE_CLICK);
    mouse.setMouseButton(toButton(p_pressed->button));
  } else if (const auto* p_released = event.getIf<sf::Event::MouseButtonReleased>()) {
    // A release leaves early as a ButtonUp, which carries no position, so the pointer is brought
    // up to date here instead of at the end.
    m_pointer_x = p_released->position.x;
    m_pointer_y = p_released->position.y;
    return ButtonUp{toButton(p_released->button)};
  } else if (const auto* p_wheel = event.getIf<sf::Event::MouseWheelScrolled>()) {
    // The usual wheel only; a sideways one (or a touchpad's) is not reported.
    if (p_wheel->wheel != sf::Mouse::Wheel::Vertical) {
      return std::nullopt;
    }
    position = p_wheel->position;
    mouse.setMouseAction(MOUSE_WHEEL);
    mouse.setWheelDelta(p_wheel->delta);
  }
  // Kept in pixels, not cells, so that pointer() can convert it anew if the window is resized
  // while the mouse rests.
  m_pointer_x = position.x;
  m_pointer_y = position.y;
  mouse.setMousePosition(windowToSpaces(position.x, position.y));
  return mouse;
}

std::optional<DeviceEvent> WindowSource::joystick(const sf::Event& event) {
  EventJoystick joystick;
  // One past the last valid number: an event that matches none of the branches keeps it and is
  // turned away by the range check below.
  unsigned id = JOYSTICK_COUNT;
  if (const auto* p_connected = event.getIf<sf::Event::JoystickConnected>()) {
    id = p_connected->joystickId;
    joystick.setJoystickAction(JOYSTICK_CONNECTED);
  } else if (const auto* p_disconnected = event.getIf<sf::Event::JoystickDisconnected>()) {
    id = p_disconnected->joystickId;
    joystick.setJoystickAction(JOYSTICK_DISCONNECTED);
  } else if (const auto* p_button = event.getIf<sf::Event::JoystickButtonPressed>()) {
    id = p_button->joystickId;
    joystick.setJoystickAction(JOYSTICK_PRESS);
    joystick.setButton(static_cast<int>(p_button->button));
  } else if (const auto* p_released = event.getIf<sf::Event::JoystickButtonReleased>()) {
    id = p_released->joystickId;
    joystick.setJoystickAction(JOYSTICK_RELEASE);
    joystick.setButton(static_cast<int>(p_released->button));
  } else if (const auto* p_moved = event.getIf<sf::Event::JoystickMoved>()) {
    id = p_moved->joystickId;
    joystick.setJoystickAction(JOYSTICK_AXIS);
    joystick.setAxis(static_cast<int>(p_moved->axis));
    // A resting stick wobbles about the middle: that is the middle.
    const float position = std::clamp(p_moved->position, -100.0f, 100.0f);
    // The edge of the dead zone still counts as the middle. Beyond it the value is not rescaled,
    // so a stick pushed slowly jumps from 0 to just over JOYSTICK_DEAD_ZONE.
    joystick.setPosition(std::fabs(position) <= JOYSTICK_DEAD_ZONE ? 0.0f : position);
  }
  const int button = joystick.getButton();
  const int axis = joystick.getAxis();
  // The axis is checked for axis events alone, since the other kinds never set one. The button is
  // checked for each kind, so an event without a button relies on the initial value of
  // EventJoystick being below JOYSTICK_BUTTON_COUNT.
  if (id >= JOYSTICK_COUNT || button >= JOYSTICK_BUTTON_COUNT ||
      (joystick.getJoystickAction() == JOYSTICK_AXIS && (axis < 0 || axis >= JOYSTICK_AXIS_COUNT))) {
    return std::nullopt;
  }
  joystick.setJoystick(static_cast<int>(id));
  return joystick;
}

void WindowSource::readHeld(HeldInput& held) {
  const sf::RenderWindow* p_window = window();
  // Without a window, held and the last pointer position stay as they were; nothing is marked as
  // released.
  if (p_window == nullptr) {
    return;
  }
  // SFML is asked only where the display's answer is missing.
  m_devices.read(std::bit_cast<std::uintptr_t>(p_window->getNativeHandle()));
  const std::span<const KeyInfo> keys = keyTable();
  // Only the first heldKeyCount() entries of the key table have a held state, so the order of that
  // table matters.
  for (std::size_t i = 0; i < heldKeyCount(); i++) {
    const std::optional<bool> down = m_devices.isKeyDown(keys[i].key);
    // Tests whether there is an answer, not what it says: a false from the display means the key
    // is up and stands, and only an empty answer goes on to SFML.
    held.setKey(keys[i].key, down ? *down : sf::Keyboard::isKeyPressed(toSfml(keys[i].key)));
  }
  for (const auto& [sfml, button] : BUTTONS) {
    const std::optional<bool> down = m_devices.isButtonDown(button);
    held.setButton(button, down ? *down : sf::Mouse::isButtonPressed(sfml));
  }
  // Here i is at once the place in MODIFIER_KEYS, the index DeviceQuery is asked for and the one
  // HeldInput stores under, so all three must share one order.
  for (std::size_t i = 0; i < std::size(MODIFIER_KEYS); i++) {
    const std::optional<bool> down = m_devices.isModifierKeyDown(static_cast<int>(i));
    held.setModifierKey(static_cast<int>(i), down ? *down : sf::Keyboard::isKeyPressed(MODIFIER_KEYS[i]));
  }
  // Refreshes the same fields the mouse events set, so pointer() is right even when the mouse
  // moved without an event having been read yet.
  if (const std::optional<DeviceQuery::Position> position = m_devices.pointer()) {
    m_pointer_x = position->x;
    m_pointer_y = position->y;
  } else {
    // The overload with a window gives pixels relative to it, as the mouse events do; the one
    // without would give desktop coordinates.
    const sf::Vector2i asked = sf::Mouse::getPosition(*p_window);
    m_pointer_x = asked.x;
    m_pointer_y = asked.y;
  }
}

// Converted on each call with the present fit of the grid: the same pixel can lie in another cell
// after a resize.
Vector WindowSource::pointer() const { return windowToSpaces(m_pointer_x, m_pointer_y); }

// Through the letterbox: the grid may be scaled and centred in the window.
Vector WindowSource::windowToSpaces(int x, int y) const {
  // Both mouse() and pointer() convert here, so a click and a button held at the same pixel name
  // the same cell as long as the fit is unchanged.
  return DisplayManager::getInstance().windowToSpaces(Vector(static_cast<float>(x), static_cast<float>(y)));
}

}  // namespace ob
