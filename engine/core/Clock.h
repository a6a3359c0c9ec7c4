#pragma once

#include <cstdint>

namespace ob {

/// A microsecond stopwatch on a monotonic clock, so intervals are never negative.
class Clock {
 public:
  /// Where the time comes from; tests give a fake one, nullptr restores the system's.
  using TimeSource = std::int64_t (*)();
  /// Replaces where every clock reads the time.
  static void setTimeSource(TimeSource source);

  /// Starts with now as the reference.
  Clock();

  /// Microseconds since the reference; now becomes the reference.
  std::int64_t delta();
  /// Microseconds since the reference, which stays.
  std::int64_t split() const;

 private:
  static std::int64_t now();

  std::int64_t m_previous_time;
};

}  // namespace ob
