#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>

#include "core/Manager.h"
#include "events/EventJoystick.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventText.h"
#include "input/Key.h"
#include "input/RecordSession.h"
#include "input/TerminalInput.h"

namespace sf {
class Event;
}

namespace ob {

class Terminal;

/// The exit status of a run whose replay stopped early: its recording has
/// no end line (the recorded game was killed or crashed, or its disk full).
inline constexpr int REPLAY_CUT_SHORT = 3;

/// Turns the window's keyboard, mouse, typed text and joysticks into events
/// for the objects interested in "ob-keyboard", "ob-mouse", "ob-text" and
/// "ob-joystick", and reports held keys and buttons once per step. What is
/// held is known from the window's own press and release events, not asked
/// of the devices every step; while the window does not have the keyboard,
/// nothing counts as held. Every event it delivers goes into the run's
/// recording, and a replay's events come through it (RecordSession).
class InputManager : public Manager {
 public:
  /// The one input manager.
  static InputManager& getInstance();

  bool isValid(const std::string& event_type) const override;
  ~InputManager() override;
  int startUp() override;
  void shutDown() override;

  /// Delivers this step's events.
  void getInput();
  /// While the game waits for its display (no steps): a stop asked for
  /// still ends it, keys held are let go, and what is typed meanwhile is
  /// not for the game.
  void idle();
  /// Delivers the engine's events for one of the window's events, as
  /// getInput does with each it polls; false once the window closed. Tests
  /// hand it events they built, for devices a machine may lack.
  bool handleEvent(const sf::Event& event);

  /// The key of a key press or release, with its action still unset.
  EventKeyboard toEventKeyboard(const sf::Event& event) const;

  /// Whether a recording is played instead of the devices (`replay`).
  bool isReplaying() const;
  /// Whether the run is being recorded (`record`).
  bool isRecording() const;
  /// The seed of the run being replayed.
  int getReplaySeed() const;
  /// Starts the recording's file with the seed the run uses; the game
  /// manager calls it once it has seeded the generator.
  void startRecording(int seed);
  /// The run's record and replay.
  RecordSession& getSession();

 private:
  InputManager();

  void tellPlayer(const std::string& message);
  void handleKey(const sf::Event& event);
  void handleText(char32_t code_point);
  void handleMouse(const sf::Event& event);
  void handleJoystick(const sf::Event& event);
  void deliverHeldButtons();
  void deliverHeldKeys();
  void deliverHeldJoystickButtons();
  // The KeyModifier bits of the modifier keys down now.
  int modifiersDown() const;
  int openRecordings();
  void replayStep();
  // Writes an event into the recording, if there is one.
  void record(const RecordedEvent& event);
  void flushRecording();
  // Says so when the recording can no longer be written.
  void checkRecording(int result, const char* operation);
  // Delivers an event, writing it into the recording if there is one.
  void deliver(const EventKeyboard& keyboard);
  void deliver(const EventMouse& mouse);
  void deliver(const EventText& text);
  void deliver(const EventJoystick& joystick);
  void closeWindow();
  // The terminal's keys and mouse, as the window's events would be.
  void readTerminal(Terminal& terminal);
  void handleTerminal(const TerminalEvent& event);
  // Reads what the devices hold now: at start-up and when the window gets
  // the keyboard back.
  void readDevices();
  void forgetHeld();
  void forgetJoystick(int joystick);

  TerminalInput m_terminal_input;
  // Indexed by the order in which held keys are reported.
  std::bitset<128> m_keys_down;
  // Left, right, middle.
  std::bitset<3> m_buttons_down;
  // The pointer's last position in the window's pixels.
  int m_mouse_x;
  int m_mouse_y;
  // Left and right Shift, Control, Alt and System.
  std::bitset<8> m_modifiers_down;
  // Indexed by joystick, then button or axis; an axis's position as last
  // reported.
  std::bitset<JOYSTICK_COUNT * JOYSTICK_BUTTON_COUNT> m_joystick_buttons_down;
  std::array<float, JOYSTICK_COUNT * JOYSTICK_AXIS_COUNT> m_axes;
  RecordSession m_session;
};

}  // namespace ob
