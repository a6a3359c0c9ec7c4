/*
 * Measures elapsed microseconds against a stored reference, through one replaceable time source.
 * All clocks share that source, so replacing it while a clock holds an older reference mixes two
 * time scales in its next interval.
 */
#include "core/Clock.h"

#include <chrono>

namespace ob {

namespace {

std::int64_t systemMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Clock::TimeSource g_time_source = systemMicroseconds;

}  // namespace

void Clock::setTimeSource(TimeSource source) {
  g_time_source = source != nullptr ? source : systemMicroseconds;
}

std::int64_t Clock::now() { return g_time_source(); }

Clock::Clock() : m_previous_time(now()) {}

std::int64_t Clock::delta() {
  // One reading is both the end of this interval and the start of the next, so no time is lost
  // between successive calls.
  const std::int64_t current = now();
  const std::int64_t elapsed = current - m_previous_time;
  m_previous_time = current;
  // A fake source may step back; the loop must never see a negative interval.
  return elapsed < 0 ? 0 : elapsed;
}

std::int64_t Clock::split() const {
  const std::int64_t elapsed = now() - m_previous_time;
  return elapsed < 0 ? 0 : elapsed;
}

}  // namespace ob
