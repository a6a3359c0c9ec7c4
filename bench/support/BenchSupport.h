#pragma once

#include <functional>
#include <string>
#include <utility>

namespace obbench {

// Runs `measure` in a child process of its own, so every measurement starts
// with fresh engine singletons, and returns the number it reported.
double inChild(const std::function<double()>& measure);
// The same for a measurement that reports two numbers (the engine's and its
// reference's, say); -1 for each when the child reported nothing.
std::pair<double, double> inChildPair(const std::function<std::pair<double, double>()>& measure);

// Writes this configuration text where the engine will read it at start-up,
// and sends its log to /tmp.
void configureEngine(const std::string& config);
// Starts the engine with this configuration text.
int startEngine(const std::string& config);

// Seconds per call of `step`, timed over at least `min_seconds` and
// `min_calls` calls after `warm_up` untimed calls.
double secondsPerCall(const std::function<void()>& step, int warm_up, int min_calls,
                      double min_seconds);

}  // namespace obbench
