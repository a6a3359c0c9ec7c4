/*
 * Opens files read-only and refuses whatever is not a regular file, giving the reason as text,
 * where an empty string means success. Both ways in, the one-shot readRegularFile and the
 * RegularFile class, go through openRegular, so they refuse the same kinds of file. The first
 * reads to the end and closes; the second keeps the descriptor for reads at chosen offsets.
 */
#include "core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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
  // Whole MiB, rounded down: 67108864 bytes reads "64 MiB", while one byte under 1 MiB is given in
  // bytes.
  return max_bytes >= (std::size_t{1} << 20) ? "it is larger than " + std::to_string(max_bytes >> 20) + " MiB"
                                             : "it is larger than " + std::to_string(max_bytes) + " bytes";
}

// Opens the file without blocking and checks it is a regular file no
// larger than `max_bytes`: "" with `fd` and `info` set, or why not (`fd`
// then closed).
std::string openRegular(const std::string& filename, std::size_t max_bytes, int& fd, struct stat& info) {
  fd = ::open(filename.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return std::string("cannot open it: ") + std::strerror(errno);
  }
  std::string reason;
  // The check is made on the open descriptor, not the path, so the file checked is the file read
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    reason = std::string("cannot open it: ") + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    reason = std::string("it is not a regular file: it is ") + fileKind(info.st_mode);
  } else if (static_cast<std::size_t>(info.st_size) > max_bytes) {
    reason = tooLarge(max_bytes);
  }
  // The reason is built before this close, which may change errno.
  if (!reason.empty()) {
    ::close(fd);
    fd = -1;
  }
  return reason;
}

}  // namespace

std::string readRegularFile(const std::string& filename, std::size_t max_bytes, std::string& text) {
  int fd = -1;
  struct stat info {};
  std::string reason = openRegular(filename, max_bytes, fd, info);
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
      // Bytes are appended and the limit counts all of `text`, so it should come in empty. After a
      // failure part way, it keeps what was read so far.
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  if (fd >= 0) {
    ::close(fd);
  }
  return reason;
}

RegularFile::~RegularFile() {
  if (m_fd >= 0) {
    ::close(m_fd);
  }
}

std::string RegularFile::open(const std::string& filename) {
  // The old file goes first, so a refused open leaves nothing open and a size of 0.
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  struct stat info {};
  const std::string reason = openRegular(filename, SIZE_MAX, m_fd, info);
  m_size = reason.empty() ? static_cast<std::uint64_t>(info.st_size) : 0;
  return reason;
}

long long RegularFile::readAt(std::uint64_t offset, void* p_data, std::size_t size) const {
  if (m_fd < 0) {
    return -1;
  }
  auto* p_bytes = static_cast<char*>(p_data);
  std::size_t done = 0;
  while (done < size) {
    // pread leaves the descriptor's own position alone, so reads do not depend on their order. For
    // 4 bytes at offset 8 of a 10-byte file, the first call gives 2, the next gives 0, and 2 is
    // returned.
    const ssize_t got = ::pread(m_fd, p_bytes + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return -1;
    }
    if (got == 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long long>(done);
}

}  // namespace ob
