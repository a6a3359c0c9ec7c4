/*
 * Turns a file's last write time and size into one comparable stamp without throwing: a failure in
 * either query gives the zero stamp.
 */
#include "resources/ResourceStore.h"

#include <filesystem>
#include <system_error>

namespace ob {

FileStamp FileStamp::of(const std::string& filename) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(filename, error);
  if (error) {
    return FileStamp{};
  }
  const auto size = std::filesystem::file_size(filename, error);
  return error ? FileStamp{} : FileStamp{time.time_since_epoch().count(), static_cast<long long>(size)};
}

}  // namespace ob
