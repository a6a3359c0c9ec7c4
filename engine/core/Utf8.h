#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ob {

/// The code point a byte that is not UTF-8 stands for, and the one a cell
/// shows in place of a character it cannot hold.
inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

/// The code points of a UTF-8 text, one per character. A byte that does not
/// begin a well-formed character (a stray continuation byte, an overlong
/// form, a surrogate, anything past U+10FFFF, a character cut short) is one
/// REPLACEMENT_CHARACTER, and decoding goes on at the next byte: nothing is
/// dropped, and a Latin-1 text keeps one code point per byte.
[[nodiscard]] std::u32string decodeUtf8(std::string_view text);

/// How many code points decodeUtf8 would give, without building them.
[[nodiscard]] std::size_t countUtf8(std::string_view text);

/// The next well-formed character at the start of `text`: its code point
/// and its length in bytes. Length 0 when `text` begins with bytes that are
/// not one, and -1 as length when they may yet become one (a character cut
/// short at the end of `text`).
struct Utf8Step {
  char32_t code = 0;
  int length = 0;
};
[[nodiscard]] Utf8Step nextUtf8(std::string_view text);

/// Appends the UTF-8 bytes of a code point; a value that is not a Unicode
/// scalar value appends those of REPLACEMENT_CHARACTER.
void appendUtf8(std::string& out, char32_t code);
/// The UTF-8 bytes of a code point.
[[nodiscard]] std::string toUtf8(char32_t code);

/// Whether the code point is a control character (C0, DEL or C1): typed,
/// they come as keys, not text.
[[nodiscard]] bool isControlCode(char32_t code);

/// Whether the code point is a Unicode scalar value (not a surrogate, not
/// past U+10FFFF).
[[nodiscard]] bool isScalarValue(char32_t code);

/// How many terminal columns the code point takes by Unicode's East Asian
/// widths: 2 for wide characters (CJK, most emoji), 0 for marks that join
/// the character before and for controls, 1 for the rest.
[[nodiscard]] int columnWidth(char32_t code);

}  // namespace ob
