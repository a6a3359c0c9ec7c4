/*
 * Holds one typed character as a code point and encodes it to UTF-8 each time the text is asked
 * for.
 */
#include "events/EventText.h"

namespace ob {

// Code point 0 encodes to one NUL byte, so a default event's text has length 1, not 0.
EventText::EventText() : m_code_point(0) { setType(TEXT_EVENT); }

EventText::EventText(std::uint32_t code_point) : m_code_point(code_point) { setType(TEXT_EVENT); }

std::string EventText::getText() const { return toUtf8(m_code_point); }
std::uint32_t EventText::getCodePoint() const { return m_code_point; }
void EventText::setCodePoint(std::uint32_t code_point) { m_code_point = code_point; }

std::string toUtf8(std::uint32_t code_point) {
  std::string bytes;
  const auto byte = [&bytes](std::uint32_t value) { bytes += static_cast<char>(value); };
  if (code_point < 0x80) {
    byte(code_point);
  } else if (code_point < 0x800) {
    // Two bytes hold 11 bits: U+00E9 gives 0xC3 (0xC0 | 3), then 0xA9 (0x80 | 0x29).
    byte(0xc0 | (code_point >> 6));
    byte(0x80 | (code_point & 0x3f));
  } else if (code_point < 0x10000) {
    // Surrogates are halves of UTF-16 pairs, not characters, and have no valid UTF-8 form.
    if (code_point >= 0xd800 && code_point <= 0xdfff) {
      return "";
    }
    byte(0xe0 | (code_point >> 12));
    byte(0x80 | ((code_point >> 6) & 0x3f));
    byte(0x80 | (code_point & 0x3f));
  } else if (code_point <= 0x10ffff) {
    byte(0xf0 | (code_point >> 18));
    byte(0x80 | ((code_point >> 12) & 0x3f));
    byte(0x80 | ((code_point >> 6) & 0x3f));
    byte(0x80 | (code_point & 0x3f));
  }
  // Still empty for a value past 0x10FFFF, which no branch above takes.
  return bytes;
}

}  // namespace ob
