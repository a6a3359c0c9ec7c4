#pragma once

#include <string>

#include "core/Program.h"

namespace ob {

/// Where a game's data file is (its configuration, font, sprites, sounds):
/// the name as given when that opens from the working directory (or is
/// absolute); otherwise the same relative name beside the running
/// executable, when it is there; otherwise the name as given, so a failure
/// names what was asked for. A game started from another folder so still
/// finds the data laid out beside it.
[[nodiscard]] std::string findDataFile(const std::string& name);

}  // namespace ob
