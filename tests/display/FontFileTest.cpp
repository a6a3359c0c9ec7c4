// The font file as the font library reads it: any offset and length gives
// the file's own bytes, whatever blocks they fall in, and a file cut short
// while open reads as ending early instead of failing the game.
#include <SFML/System/InputStream.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "display/FontFile.h"
#include "support/Engine.h"

namespace {

constexpr std::size_t BLOCK = ob::FontFile::BLOCK_SIZE;

// Three and a half blocks of bytes that differ from place to place.
std::string sample() {
  std::string bytes(BLOCK * 3 + BLOCK / 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); i++) {
    bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  }
  return bytes;
}

// The sample written to a file, and that file open.
class FontFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    obtest::writeFile(path, bytes);
    ASSERT_EQ(file.open(path), "");
  }

  const std::string bytes = sample();
  const std::string path = obtest::tempPath("font.ttf");
  ob::FontFile file;
};

std::string readAt(ob::FontFile& file, std::size_t offset, std::size_t size) {
  std::string got(size, '\0');
  got.resize(file.read(offset, got.data(), size));
  return got;
}

TEST_F(FontFileTest, Read_GivesTheFilesBytesAcrossBlocks) {
  EXPECT_EQ(file.size(), bytes.size());
  struct Case {
    const char* name;
    std::size_t offset, size;
  };
  for (const Case& c : {Case{"WithinTheFirstBlock", 10, 100}, Case{"AcrossOneBorder", BLOCK - 5, 10},
                        Case{"OverAWholeBlock", BLOCK / 2, BLOCK * 2}, Case{"ToTheEnd", BLOCK * 3, BLOCK / 2},
                        Case{"PastTheEnd", bytes.size() - 4, 100}, Case{"FromPastTheEnd", bytes.size() + 1, 10},
                        Case{"FromFarPastTheEnd", SIZE_MAX - 4, 10},
                        Case{"AgainFromKeptBlocks", 10, 100}}) {
    const std::size_t from = std::min(c.offset, bytes.size());
    EXPECT_EQ(readAt(file, c.offset, c.size), bytes.substr(from, c.size)) << c.name;
  }
}

TEST_F(FontFileTest, Stream_SeeksWithinTheFileAndReadsOn) {
  sf::InputStream& stream = file.stream();
  EXPECT_EQ(stream.getSize(), bytes.size());
  EXPECT_EQ(stream.seek(BLOCK - 2), BLOCK - 2);
  std::string got(4, '\0');
  EXPECT_EQ(stream.read(got.data(), 4), 4u);
  EXPECT_EQ(got, bytes.substr(BLOCK - 2, 4));
  EXPECT_EQ(stream.tell(), BLOCK + 2);
  EXPECT_FALSE(stream.seek(bytes.size() + 1).has_value());
  EXPECT_EQ(stream.tell(), BLOCK + 2);
}

TEST_F(FontFileTest, CutShortWhileOpen_ReadsAsEndingEarly) {
  EXPECT_EQ(readAt(file, 0, 10), bytes.substr(0, 10));
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(BLOCK + 100)), 0);
  // The first block was read before; the second cannot be read whole now,
  // the third not at all.
  EXPECT_EQ(readAt(file, BLOCK - 10, 20), bytes.substr(BLOCK - 10, 10));
  EXPECT_EQ(readAt(file, BLOCK * 2, 10), "");
  EXPECT_EQ(readAt(file, 0, 10), bytes.substr(0, 10));
}

TEST_F(FontFileTest, Open_RefusesWhatIsNotARegularFile) {
  ob::FontFile refused;
  EXPECT_EQ(refused.open(obtest::tempDir()), "it is not a regular file: it is a directory");
  EXPECT_EQ(refused.open("/no/such/font.ttf"), "cannot open it: No such file or directory");
  EXPECT_EQ(refused.size(), 0u);
}

}  // namespace
