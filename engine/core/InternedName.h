#pragma once

#include <string>

namespace ob {

/// The one stored copy of a name (an object's type, a sprite's label): a
/// world of many objects holds few different names, and each object keeps a
/// pointer instead of a string of its own. The copy lives as long as the
/// program.
[[nodiscard]] const std::string* internName(const std::string& name);

}  // namespace ob
