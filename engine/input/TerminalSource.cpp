// The terminal's input as the engine's events. A terminal tells keys with
// Shift, Ctrl and Alt, never System; Shift and Control are keys of their own
// only in the kitty keyboard protocol.
#include "input/TerminalSource.h"

#include <chrono>
#include <cstdint>

#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "display/Terminal.h"
#include "input/HeldInput.h"

namespace ob {

namespace {

// Which modifier key (as HeldInput counts them) a key is, or -1.
int modifierIndex(Key key) {
  switch (key) {
    case KEY_LEFT_SHIFT:
      return 0;
    case KEY_RIGHT_SHIFT:
      return 1;
    case KEY_LEFT_CONTROL:
      return 2;
    case KEY_RIGHT_CONTROL:
      return 3;
    default:
      return -1;
  }
}

// A steady clock, since the decoder works only with differences between these times: a change of
// the system's clock must not stretch or cut short a key's hold.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Terminal* terminal() { return DisplayManager::getInstance().getTerminal(); }

// Anything but KEY_DOWN becomes a release here, so translate passes on only KEY_DOWN and KEY_UP
// and handles KEY_HOLD itself.
std::optional<DeviceEvent> keyOf(const TerminalEvent& event) {
  if (event.key == NO_KEY) {
    return std::nullopt;
  }
  KeyInput input{EventKeyboard(), modifierIndex(event.key)};
  input.keyboard.setKey(event.key);
  input.keyboard.setKeyboardAction(event.kind == TerminalEvent::KEY_DOWN ? KEY_PRESS : KEY_RELEASE);
  input.keyboard.setModifiers(modifierBits(event.shift, event.control, event.alt, false));
  const LogManager& log = LogManager::getInstance();
  // Checked first, so the key's name is not built for each key when the log would not show it.
  if (log.getLogLevel() >= LOG_IO) {
    log.writeLog(LOG_IO, "InputManager::toEventKeyboard(): Keyboard event '%s' (terminal)",
                 keyToString(event.key).c_str());
  }
  return input;
}

}  // namespace

// The protocol is asked for once, here: a terminal that turns it on later is still decoded the old
// way.
TerminalSource::TerminalSource() {
  if (const Terminal* p_terminal = terminal()) {
    m_decoder.setKeyboardProtocol(p_terminal->hasKeyboardProtocol());
  }
}

void TerminalSource::read() {
  Terminal* p_terminal = terminal();
  // The decoder is fed even when no bytes came, as time alone can release a key: a tapped "a"
  // gives KEY_DOWN and TEXT in this read, and KEY_UP in the next. The new list replaces the old,
  // so next must have emptied that one first.
  m_told = p_terminal != nullptr ? m_decoder.feed(p_terminal->read(), nowMs()) : std::vector<TerminalEvent>();
  m_next = 0;
}

std::optional<DeviceEvent> TerminalSource::next() {
  // Events that translate to nothing are skipped, so an empty result means the list is used up.
  while (m_next < m_told.size()) {
    if (std::optional<DeviceEvent> told = translate(m_told[m_next++])) {
      return told;
    }
  }
  return std::nullopt;
}

void TerminalSource::idle() {
  if (Terminal* p_terminal = terminal()) {
    // Read and dropped, so that what was typed while idle does not arrive later as input.
    p_terminal->read();
  }
  m_told = m_decoder.releaseAll();
  m_next = 0;
}

bool TerminalSource::takeStopRequest() {
  Terminal* p_terminal = terminal();
  return p_terminal != nullptr && p_terminal->takeStopRequest();
}

Vector TerminalSource::pointer() const {
  return DisplayManager::getInstance().windowToSpaces(
      Vector(static_cast<float>(m_column), static_cast<float>(m_row)));
}

std::optional<DeviceEvent> TerminalSource::translate(const TerminalEvent& event) {
  if (event.kind == TerminalEvent::KEY_DOWN || event.kind == TerminalEvent::KEY_UP) {
    return keyOf(event);
  }
  if (event.kind == TerminalEvent::KEY_HOLD) {
    return KeyDownAgain{event.key};
  }
  if (event.kind == TerminalEvent::TEXT) {
    return EventText(static_cast<std::uint32_t>(event.text));
  }
  const bool button = event.kind == TerminalEvent::BUTTON_DOWN || event.kind == TerminalEvent::BUTTON_UP;
  if (button && event.button == NO_BUTTON) {
    return std::nullopt;
  }
  // Key and text events have returned by now; their column and row are 0 and would move the
  // pointer to the corner. Stored before a button's release returns, as ButtonUp carries no
  // position, and before pointer() reads them below.
  m_column = event.column;
  m_row = event.row;
  if (event.kind == TerminalEvent::BUTTON_UP) {
    return ButtonUp{event.button};
  }
  EventMouse mouse;
  mouse.setMouseButton(NO_BUTTON);
  mouse.setMousePosition(pointer());
  if (event.kind == TerminalEvent::BUTTON_DOWN) {
    mouse.setMouseAction(MOUSE_CLICK);
    mouse.setMouseButton(event.button);
  } else if (event.kind == TerminalEvent::WHEEL) {
    mouse.setMouseAction(MOUSE_WHEEL);
    mouse.setWheelDelta(static_cast<float>(event.wheel));
  } else {
    mouse.setMouseAction(MOUSE_MOVE);
  }
  return mouse;
}

}  // namespace ob
