#include "core/DataFile.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

namespace ob {

std::string executableDirectory() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) {
    return "";
  }
  return std::filesystem::path(std::string(path, static_cast<std::size_t>(length))).parent_path().string();
}

std::string findDataFile(const std::string& name) {
  std::error_code error;
  const std::filesystem::path given(name);
  if (name.empty() || given.is_absolute() || std::filesystem::exists(given, error)) {
    return name;
  }
  // Looked up once: the executable does not move while it runs.
  static const std::string beside = executableDirectory();
  if (beside.empty()) {
    return name;
  }
  const std::filesystem::path there = std::filesystem::path(beside) / given;
  return std::filesystem::exists(there, error) ? there.string() : name;
}

}  // namespace ob
