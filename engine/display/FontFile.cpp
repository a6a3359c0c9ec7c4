/*
 * Serves a font file to SFML out of blocks that are filled on demand. The font library calls the
 * Stream, which holds only a position and passes its reads to FontFile::read(); that walks the
 * blocks covering the range and has block() fetch those not yet held. open() drops the old blocks
 * and rewinds the stream before it sizes the table for the new file.
 */
#include "display/FontFile.h"

#include <SFML/System/InputStream.hpp>
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace ob {

// What the font library holds: a position, and reads through the blocks.
struct FontFile::Stream : sf::InputStream {
  explicit Stream(FontFile& font) : m_font(font) {}

  std::optional<std::size_t> read(void* p_data, std::size_t size) override {
    const std::size_t got = m_font.read(m_position, p_data, size);
    m_position += got;
    return got;
  }
  std::optional<std::size_t> seek(std::size_t to) override {
    // Seeking exactly to the end is allowed; reads from there return 0.
    if (to > m_font.size()) {
      return std::nullopt;
    }
    m_position = to;
    return m_position;
  }
  std::optional<std::size_t> tell() override { return m_position; }
  std::optional<std::size_t> getSize() override { return m_font.size(); }

  FontFile& m_font;
  std::size_t m_position = 0;
};

FontFile::FontFile() : m_p_stream(std::make_unique<Stream>(*this)) {}

FontFile::~FontFile() = default;

std::string FontFile::open(const std::string& filename) {
  m_blocks.clear();
  m_p_stream->m_position = 0;
  const std::string reason = m_file.open(filename);
  if (reason.empty()) {
    // Rounded up so that a partial last block has a slot too: 16385 bytes make 2 blocks.
    m_blocks.resize((size() + BLOCK_SIZE - 1) / BLOCK_SIZE);
  }
  return reason;
}

std::size_t FontFile::size() const { return static_cast<std::size_t>(m_file.size()); }

sf::InputStream& FontFile::stream() { return *m_p_stream; }

const std::byte* FontFile::block(std::size_t index) {
  std::unique_ptr<std::byte[]>& p_block = m_blocks[index];
  if (p_block == nullptr) {
    const std::size_t start = index * BLOCK_SIZE;
    // The last block may be short: in a file of 20000 bytes, block 1 starts at 16384 and holds
    // 3616.
    const std::size_t length = std::min(BLOCK_SIZE, size() - start);
    auto p_read = std::make_unique_for_overwrite<std::byte[]>(length);
    // A file cut short since it was opened reads as ending where it ends now.
    if (m_file.readAt(start, p_read.get(), length) != static_cast<long long>(length)) {
      return nullptr;
    }
    p_block = std::move(p_read);
  }
  return p_block.get();
}

std::size_t FontFile::read(std::size_t offset, void* p_data, std::size_t size) {
  // Also keeps the subtraction below from wrapping round.
  if (offset >= this->size()) {
    return 0;
  }
  auto* p_out = static_cast<std::byte*>(p_data);
  const std::size_t wanted = std::min(size, this->size() - offset);
  std::size_t done = 0;
  while (done < wanted) {
    const std::size_t at = offset + done;
    const std::byte* p_block = block(at / BLOCK_SIZE);
    if (p_block == nullptr) {
      break;
    }
    // A read may straddle blocks: 10 bytes from offset 16380 are 4 from block 0, then 6 from block
    // 1.
    const std::size_t within = at % BLOCK_SIZE;
    const std::size_t length = std::min(wanted - done, BLOCK_SIZE - within);
    std::memcpy(p_out + done, p_block + within, length);
    done += length;
  }
  return done;
}

}  // namespace ob
