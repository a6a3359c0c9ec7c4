#pragma once

#include <memory>
#include <string>

#include "core/Manager.h"
#include "events/EventJoystick.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventText.h"
#include "input/HeldInput.h"
#include "input/InputSource.h"
#include "input/Key.h"
#include "input/RecordSession.h"

namespace sf {
class Event;
}

namespace ob {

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
///
/// Its events come from one InputSource: the window's (WindowSource) or the
/// terminal's (TerminalSource). The manager picks the source, delivers what
/// it tells, records it, and keeps what is held (HeldInput) from the
/// presses and releases it delivers, whichever the source.
class InputManager : public Manager {
 public:
  /// The one input manager.
  static InputManager& getInstance() {
    static InputManager input_manager;
    return input_manager;
  }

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
  /// Starts the recording's file with the seed the run uses. The input
  /// manager starts it itself when it starts, with the seed the game
  /// manager then seeds the generator with: a later call writes nothing.
  void startRecording(int seed);
  /// The run's record and replay.
  RecordSession& getSession();

 private:
  InputManager();

  void tellPlayer(const std::string& message);
  // Handles one thing the source told: delivers it, keeping what is held;
  // false once the window closed.
  bool handle(const DeviceEvent& told);
  void handleKey(const KeyInput& input);
  void handleMouse(const EventMouse& mouse);
  // false once the window closed.
  bool handleChange(DeviceChange change);
  void deliverHeld();
  void replayStep();
  // Writes an event into the recording, if there is one.
  void record(const RecordedEvent& event);
  void flushRecording();
  // Says so when the recording can no longer be written.
  void checkRecording(int result, const char* operation);
  // Delivers an event, writing it into the recording if there is one.
  template <typename E>
  void deliver(const E& event);
  void closeWindow();

  std::unique_ptr<InputSource> m_p_source;
  HeldInput m_held;
  RecordSession m_session;
};

}  // namespace ob
