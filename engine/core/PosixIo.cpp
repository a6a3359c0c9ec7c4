#include "core/PosixIo.h"

#include <unistd.h>

#include <cerrno>

namespace ob {

bool writeAll(int fd, const char* p_data, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, p_data, size);
    if (wrote < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    if (wrote < 0) {
      return false;
    }
    if (wrote == 0) {
      errno = ENOSPC;
      return false;
    }
    p_data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace ob
