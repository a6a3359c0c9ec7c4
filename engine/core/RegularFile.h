#pragma once

#include <cstddef>
#include <string>

namespace ob {

/// Reads a whole file given from outside (a recording, a sprite read again
/// while the game runs): only a regular file no larger than `max_bytes`,
/// opened without blocking, so a FIFO with no writer, a device or a
/// directory is refused at once instead of holding the game. "" and the
/// file's bytes in `text`, or why it was refused ("it is not a regular
/// file: it is a FIFO", "it is larger than 64 MiB", "cannot open it: ...").
[[nodiscard]] std::string readRegularFile(const std::string& filename, std::size_t max_bytes, std::string& text);

}  // namespace ob
