// POSIX descriptors: write(2), open(2), flock(2). Another system writes its
// files its own way: this file is what it replaces.
#include "core/PosixIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace ob {

static_assert(STANDARD_ERROR == STDERR_FILENO);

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

int openForWriting(const std::string& path, WriteMode mode, std::string& error) {
  std::signal(SIGXFSZ, SIG_IGN);
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == WriteMode::EMPTIED ? O_TRUNC : 0);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  if (mode == WriteMode::EMPTIED) {
    return fd;
  }
  struct stat file {};
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      (fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && ftruncate(fd, 0) != 0)) {
    error = errno == EWOULDBLOCK ? "another running game is recording into it" : std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

void cutBack(int fd, long size) {
  if (::ftruncate(fd, size) != 0) {
    // A device such as /dev/full has nothing to cut.
  }
}

bool closeDescriptor(int fd) { return ::close(fd) == 0; }

}  // namespace ob
