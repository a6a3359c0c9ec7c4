#include "core/DataFile.h"

#include <filesystem>

namespace ob {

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
