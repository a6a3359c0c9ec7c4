#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "input/Key.h"

namespace ob {

/// The X11 platform's answer to what is down now: the whole keyboard in one
/// question to the display and the pointer in another, where SFML asks once
/// for every key and button (reading what is held at start-up asked about
/// ninety times, each a round trip to the X server).
///
/// It keeps a connection of its own, opened at the first read. Where it has
/// no answer (no display, or a key the keyboard map has no key code for),
/// the answer is empty and the window source asks SFML instead.
class DeviceQuery {
 public:
  /// Where the pointer is in a window, in the window's pixels.
  struct Position {
    int x = 0;  ///< Pixels right of the window's left edge.
    int y = 0;  ///< Pixels down from its top.
  };

  /// Not connected yet.
  DeviceQuery();
  /// Closes its connection.
  ~DeviceQuery();
  DeviceQuery(const DeviceQuery&) = delete;
  DeviceQuery& operator=(const DeviceQuery&) = delete;

  /// Asks the display which keys and pointer buttons are down, and where the
  /// pointer is in this window (its native handle as a number). False when
  /// the display cannot be asked: every answer is then empty.
  bool read(std::uintptr_t window);

  /// Whether a key was down at the last read.
  [[nodiscard]] std::optional<bool> isKeyDown(Key key) const;
  /// Whether one of the modifier keys was down, in HeldInput's order (left
  /// and right Shift, Control, Alt, System).
  [[nodiscard]] std::optional<bool> isModifierKeyDown(int index) const;
  /// Whether a pointer button was down.
  [[nodiscard]] std::optional<bool> isButtonDown(MouseButton button) const;
  /// Where the pointer was.
  [[nodiscard]] std::optional<Position> pointer() const;

 private:
  [[nodiscard]] std::optional<bool> isDown(unsigned long keysym) const;

  void* m_p_display;  // Xlib's Display, kept out of the header with its macros.
  bool m_connect_tried = false;
  bool m_read = false;
  std::array<std::uint8_t, 32> m_keys{};  // one bit per key code
  unsigned m_buttons = 0;                 // Xlib's button mask
  Position m_position;
};

}  // namespace ob
