// UTF-8 as cells and keys see it: one code point per character, and a
// replacement for each byte that begins none.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Utf8.h"

namespace {

// A short name keeps the expected strings in the table readable.
constexpr char32_t R = ob::REPLACEMENT_CHARACTER;

struct Decoding {
  const char* name;
  std::string bytes;
  std::u32string codes;
};

class DecodeTest : public ::testing::TestWithParam<Decoding> {};

TEST_P(DecodeTest, OneCodePointPerCharacter_OneReplacementPerBadByte) {
  const Decoding& c = GetParam();
  EXPECT_EQ(ob::decodeUtf8(c.bytes), c.codes);
  // Counting has to agree with decoding for malformed bytes too, or a length worked out from the
  // count would not fit the decoded text.
  EXPECT_EQ(ob::countUtf8(c.bytes), c.codes.size());
}

// The malformed cases yield one replacement per byte, not one per broken sequence: the three-byte
// surrogate gives three. A sequence cut off at the end is replaced as well, since decodeUtf8()
// gets the whole text and has nothing to wait for.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeTest,
    ::testing::Values(Decoding{"Ascii", "Points 5", U"Points 5"}, Decoding{"Accents", "Zo\xc3\xab", U"Zo\u00eb"},
                      Decoding{"BoxAndBlocks", "\xe2\x95\x94\xe2\x96\x91\xe2\x96\x88", U"\u2554\u2591\u2588"},
                      Decoding{"Latin1Byte", "Zo\xeb!", std::u32string{U'Z', U'o', R, U'!'}},
                      Decoding{"Surrogate", "\xed\xad\xa8", std::u32string{R, R, R}},
                      Decoding{"PastUnicode", "\xf4\xb4\xb4\xb4", std::u32string{R, R, R, R}},
                      Decoding{"Overlong", "\xe0\x81\x81", std::u32string{R, R, R}},
                      Decoding{"CutShort", "ab\xe2\x95", std::u32string{U'a', U'b', R, R}}),
    [](const auto& param) { return std::string(param.param.name); });

// A positive length is the number of bytes used, -1 asks for more bytes, and 0 means that no
// further byte can make this a character.
TEST(Utf8Test, NextCharacter_WaitsOnlyForWhatCanStillBecomeOne) {
  EXPECT_EQ(ob::nextUtf8("\xc3\xab!").code, U'\u00eb');
  EXPECT_EQ(ob::nextUtf8("\xc3\xab!").length, 2);
  EXPECT_EQ(ob::nextUtf8("\xe2\x95").length, -1);      // the rest of '═' may follow
  EXPECT_EQ(ob::nextUtf8("\xf0").length, -1);
  EXPECT_EQ(ob::nextUtf8("\xe0\x81").length, 0);       // overlong whatever follows
  EXPECT_EQ(ob::nextUtf8("\xed\xa0").length, 0);       // a surrogate whatever follows
  EXPECT_EQ(ob::nextUtf8("\xf4\x90").length, 0);       // past U+10FFFF
  EXPECT_EQ(ob::nextUtf8("\x80").length, 0);
}

TEST(Utf8Test, Encode_RoundTripsAndReplacesWhatIsNoCharacter) {
  for (const char32_t code : {U'A', U'\u00eb', U'\u2554', U'\U0001F41F'}) {
    EXPECT_EQ(ob::decodeUtf8(ob::toUtf8(code)), std::u32string(1, code));
  }
  // A surrogate and a value just past U+10FFFF both become the three bytes of U+FFFD.
  EXPECT_EQ(ob::toUtf8(char32_t{0xd800}), "\xef\xbf\xbd");
  EXPECT_EQ(ob::toUtf8(char32_t{0x110000}), "\xef\xbf\xbd");
}

// Widths can be 0 or 2, so a count of code points is not a count of columns.
TEST(Utf8Test, ColumnWidths_FromUnicodesEastAsianWidths) {
  EXPECT_EQ(ob::columnWidth(U'A'), 1);
  EXPECT_EQ(ob::columnWidth(U'\u2550'), 1);
  EXPECT_EQ(ob::columnWidth(U'\u00eb'), 1);
  EXPECT_EQ(ob::columnWidth(U'\u4e2d'), 2);       // 中
  EXPECT_EQ(ob::columnWidth(U'\U0001F41F'), 2);   // a fish
  EXPECT_EQ(ob::columnWidth(U'\u0301'), 0);       // a combining accent
}

}  // namespace
