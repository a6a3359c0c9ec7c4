#pragma once

#include <cstddef>
#include <string>

namespace ob {

/// The standard error stream's descriptor.
inline constexpr int STANDARD_ERROR = 2;

/// Writes every byte to a descriptor, again after an interruption or a
/// descriptor not ready; false, with errno telling why (ENOSPC when it takes
/// nothing), when it cannot. Async-signal-safe: the handlers that give the
/// terminal back or flush the log on a crash use it.
bool writeAll(int fd, const char* p_data, std::size_t size);

/// How a file is opened for writing.
enum class WriteMode {
  EMPTIED,  ///< Emptied at once (a log).
  LOCKED,   ///< Locked against every other running program first, and emptied only once it is ours (a recording).
};

/// Opens a file for writing, created if need be; its descriptor, or -1 with
/// the reason in `error` ("another running game is recording into it" when
/// a lock is held). A file grown past the system's size limit is from then
/// on a write that fails, not a signal that ends the program.
[[nodiscard]] int openForWriting(const std::string& path, WriteMode mode, std::string& error);
/// Cuts a file back to its first `size` bytes, where it can be (a device
/// such as /dev/full has nothing to cut).
void cutBack(int fd, long size);
/// Closes a descriptor; false, with errno telling why, when what was
/// written may not have reached the file.
bool closeDescriptor(int fd);

}  // namespace ob
