#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/RegularFile.h"

namespace sf {
class InputStream;
}

namespace ob {

/// The window's font file, read as the font library asks for it. The
/// library reads a glyph's outline each time it draws the glyph at a new
/// size and goes back to the same tables again and again; read straight
/// from the file, that is a seek and a read for each. Here the file is read
/// in blocks, each once and kept while the font is open, and only the blocks
/// asked for: a large font costs the start-up no more than a small one.
class FontFile {
 public:
  /// Nothing open.
  FontFile();
  /// Closes the file.
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  /// "" once open, or why it was refused (as readRegularFile says it). A
  /// FIFO, a device or a directory is refused at once.
  [[nodiscard]] std::string open(const std::string& filename);
  /// Copies up to `size` bytes from `offset`: how many, fewer at the end of
  /// the file, none past it or where the file can no longer be read.
  [[nodiscard]] std::size_t read(std::size_t offset, void* p_data, std::size_t size);
  /// Its size when opened, in bytes.
  [[nodiscard]] std::size_t size() const;
  /// The file as the font library reads it; valid while this lives.
  [[nodiscard]] sf::InputStream& stream();

  /// Bytes in each block read from the file.
  static constexpr std::size_t BLOCK_SIZE = 16384;

 private:
  struct Stream;
  // The block's bytes, read the first time any of them is asked for.
  const std::byte* block(std::size_t index);

  RegularFile m_file;
  // Null until read; a block that could not be read whole stays null.
  std::vector<std::unique_ptr<std::byte[]>> m_blocks;
  std::unique_ptr<Stream> m_p_stream;
};

}  // namespace ob
