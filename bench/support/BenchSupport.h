#pragma once

#include <functional>
#include <string>

namespace obbench {

// Runs `measure` in a child process of its own, so every measurement starts
// with fresh engine singletons, and returns the number it reported.
double inChild(const std::function<double()>& measure);

// Starts the engine with this configuration text; the log goes to /tmp.
int startEngine(const std::string& config);

// Seconds per call of `step`, timed over at least `min_seconds` and
// `min_calls` calls after `warm_up` untimed calls.
double secondsPerCall(const std::function<void()>& step, int warm_up, int min_calls,
                      double min_seconds);

}  // namespace obbench
