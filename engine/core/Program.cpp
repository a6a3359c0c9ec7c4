// Linux: the name glibc keeps for the program, and the executable from
// /proc. Another system answers these its own way.
#include "core/Program.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

namespace ob {

std::string programName() { return program_invocation_short_name; }

std::string executableDirectory() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) {
    return "";
  }
  return std::filesystem::path(std::string(path, static_cast<std::size_t>(length))).parent_path().string();
}

}  // namespace ob
