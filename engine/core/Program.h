#pragma once

#include <string>

namespace ob {

/// The running program's name, without its folder: what a recording names
/// as its game.
[[nodiscard]] std::string programName();

/// The folder holding the running executable, or "" when it cannot be told.
[[nodiscard]] std::string executableDirectory();

}  // namespace ob
