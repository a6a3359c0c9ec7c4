#pragma once

#include <bitset>
#include <cstddef>
#include <memory>
#include <string>

#include "core/Manager.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "input/Key.h"

namespace sf {
class Event;
}

namespace ob {

class Recording;

/// Turns the window's keyboard and mouse activity into events for the objects
/// interested in "ob-keyboard" and "ob-mouse", and reports held keys and
/// buttons once per step. What is held is known from the window's own press
/// and release events, not asked of the devices every step; while the window
/// does not have the keyboard, nothing counts as held.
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

 private:
  InputManager();

  void deliverHeldButtons();
  void deliverHeldKeys();
  int openRecordings();
  void replayStep();
  // Writes an event into the recording, if there is one.
  void record(int kind, int action, int code, float x, float y);
  void flushRecording();
  // Stops recording when the file cannot be written.
  void checkRecording(int result, const char* operation);
  // Delivers an event, writing it into the recording if there is one.
  void deliver(const EventKeyboard& keyboard);
  void deliver(const EventMouse& mouse);
  void closeWindow();
  // Reads what the devices hold now: at start-up and when the window gets
  // the keyboard back.
  void readDevices();
  void forgetHeld();

  // Indexed by the order in which held keys are reported.
  std::bitset<128> m_keys_down;
  // Left, right, middle.
  std::bitset<3> m_buttons_down;
  // The pointer's last position in the window's pixels.
  int m_mouse_x;
  int m_mouse_y;
  std::unique_ptr<Recording> m_p_record;
  std::string m_record_file;
  std::unique_ptr<Recording> m_p_replay;
  std::size_t m_next_replayed;
};

}  // namespace ob
