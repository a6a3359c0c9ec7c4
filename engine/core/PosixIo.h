#pragma once

#include <cstddef>

namespace ob {

/// Writes every byte to a descriptor, again after an interruption or a
/// descriptor not ready; false, with errno telling why (ENOSPC when it takes
/// nothing), when it cannot. Async-signal-safe: the handlers that give the
/// terminal back or flush the log on a crash use it.
bool writeAll(int fd, const char* p_data, std::size_t size);

}  // namespace ob
