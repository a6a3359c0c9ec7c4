#include "core/Utf8.h"

#include <utf8proc.h>

namespace ob {

namespace {

// utf8proc reads at most the bytes it is given: a length it can trust.
utf8proc_ssize_t iterate(std::string_view text, utf8proc_int32_t& code) {
  return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                          static_cast<utf8proc_ssize_t>(text.size()), &code);
}

// The bytes a lead byte announces; 0 when it announces none.
int announcedLength(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) {
    return 2;
  }
  if (lead >= 0xe0 && lead <= 0xef) {
    return 3;
  }
  if (lead >= 0xf0 && lead <= 0xf4) {
    return 4;
  }
  return 0;
}

}  // namespace

Utf8Step nextUtf8(std::string_view text) {
  if (text.empty()) {
    return {0, 0};
  }
  utf8proc_int32_t code = 0;
  const utf8proc_ssize_t length = iterate(text, code);
  if (length > 0) {
    return {static_cast<char32_t>(code), static_cast<int>(length)};
  }
  // Cut short: the bytes so far start a character if some continuation
  // completes them. Only the second byte has a narrower range than 80..BF,
  // so completing with the lowest or with the highest tells.
  const auto announced = static_cast<std::size_t>(announcedLength(static_cast<unsigned char>(text[0])));
  if (announced > text.size()) {
    for (const char fill : {'\x80', '\xbf'}) {
      std::string completed(text);
      completed.append(announced - text.size(), fill);
      if (iterate(completed, code) > 0) {
        return {0, -1};
      }
    }
  }
  return {0, 0};
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string codes;
  codes.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte < 0x80) {
      codes.push_back(byte);
      text.remove_prefix(1);
      continue;
    }
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length = iterate(text, code);
    if (length > 0) {
      codes.push_back(static_cast<char32_t>(code));
      text.remove_prefix(static_cast<std::size_t>(length));
    } else {
      codes.push_back(REPLACEMENT_CHARACTER);
      text.remove_prefix(1);
    }
  }
  return codes;
}

std::size_t countUtf8(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length = static_cast<unsigned char>(text[0]) < 0x80 ? 1 : iterate(text, code);
    text.remove_prefix(length > 0 ? static_cast<std::size_t>(length) : 1);
    count++;
  }
  return count;
}

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
    return;
  }
  utf8proc_uint8_t bytes[4];
  const auto value = static_cast<utf8proc_int32_t>(isScalarValue(code) ? code : REPLACEMENT_CHARACTER);
  const utf8proc_ssize_t length = utf8proc_encode_char(value, bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

std::string toUtf8(char32_t code) {
  std::string out;
  appendUtf8(out, code);
  return out;
}

bool isControlCode(char32_t code) { return code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0); }

bool isScalarValue(char32_t code) {
  return code <= 0x10ffff && utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(code));
}

int columnWidth(char32_t code) {
  if (!isScalarValue(code)) {
    return 1;
  }
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(code));
}

}  // namespace ob
