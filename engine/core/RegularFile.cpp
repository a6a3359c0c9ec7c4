#include "core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ob {

namespace {

// What a path names when it is not a regular file.
const char* fileKind(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a directory";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "not a regular file";
}

std::string tooLarge(std::size_t max_bytes) {
  return max_bytes >= (std::size_t{1} << 20) ? "it is larger than " + std::to_string(max_bytes >> 20) + " MiB"
                                             : "it is larger than " + std::to_string(max_bytes) + " bytes";
}

}  // namespace

std::string readRegularFile(const std::string& filename, std::size_t max_bytes, std::string& text) {
  const int fd = ::open(filename.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return std::string("cannot open it: ") + std::strerror(errno);
  }
  std::string reason;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    reason = std::string("cannot open it: ") + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    reason = std::string("it is not a regular file: it is ") + fileKind(info.st_mode);
  } else if (static_cast<std::size_t>(info.st_size) > max_bytes) {
    reason = tooLarge(max_bytes);
  }
  char buffer[65536];
  while (reason.empty()) {
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      reason = std::string("cannot read it: ") + std::strerror(errno);
    } else if (got == 0) {
      break;
    } else if (text.size() + static_cast<std::size_t>(got) > max_bytes) {
      // It grew while being read.
      reason = tooLarge(max_bytes);
    } else {
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return reason;
}

}  // namespace ob
