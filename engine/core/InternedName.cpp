#include "core/InternedName.h"

#include <unordered_set>

namespace ob {

const std::string* internName(const std::string& name) {
  // Nodes never move: the pointers handed out stay good.
  static std::unordered_set<std::string> names;
  return &*names.insert(name).first;
}

}  // namespace ob
