#pragma once

#include <cstdint>
#include <string>

#include "events/Event.h"

namespace ob {

/// "ob-text".
inline const std::string TEXT_EVENT = "ob-text";

/// One character typed into the window, as the system composed it (keyboard
/// layout, dead keys and compose sequences applied), for a name or a chat
/// line. Control characters (backspace, enter, tab, escape) come as keys
/// only. Delivered by the input manager to the objects registered for it.
class EventText : public Event {
 public:
  EventText();
  /// The character of this Unicode code point.
  explicit EventText(std::uint32_t code_point);

  /// The character typed, in UTF-8.
  std::string getText() const;
  /// Its Unicode code point.
  std::uint32_t getCodePoint() const;
  /// Sets the character by its code point.
  void setCodePoint(std::uint32_t code_point);

 private:
  std::uint32_t m_code_point;
};

/// The UTF-8 bytes of a Unicode code point; "" for a value that is none
/// (past U+10FFFF, or a surrogate).
std::string toUtf8(std::uint32_t code_point);

}  // namespace ob
