#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ob {

/// Reads a whole file given from outside (a recording, a sprite read again
/// while the game runs): only a regular file no larger than `max_bytes`,
/// opened without blocking, so a FIFO with no writer, a device or a
/// directory is refused at once instead of holding the game. "" and the
/// file's bytes in `text`, or why it was refused ("it is not a regular
/// file: it is a FIFO", "it is larger than 64 MiB", "cannot open it: ...").
[[nodiscard]] std::string readRegularFile(const std::string& filename, std::size_t max_bytes, std::string& text);

/// A regular file given from outside, held open and read at any offset as
/// it is needed (a font's glyphs): refused at open as readRegularFile
/// refuses, and closed when this goes.
class RegularFile {
 public:
  /// Nothing open.
  RegularFile() = default;
  /// Closes the file.
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  /// "" once open, or why it was refused (as readRegularFile says it).
  [[nodiscard]] std::string open(const std::string& filename);
  /// Reads up to `size` bytes from `offset`: how many (fewer at the end, 0
  /// past it), or -1 when the file cannot be read.
  [[nodiscard]] long long readAt(std::uint64_t offset, void* p_data, std::size_t size) const;
  /// Its size when opened, in bytes.
  [[nodiscard]] std::uint64_t size() const { return m_size; }

 private:
  int m_fd = -1;
  std::uint64_t m_size = 0;
};

}  // namespace ob
