#pragma once

#include "events/Event.h"
#include "paths/Path.h"

namespace ob {

inline const std::string PATH_EVENT = "ob-path";

/// The outcome of a path search: result 2 carries the path found, 0 means
/// there is none.
class EventPath : public Event {
 public:
  EventPath();

  void setResult(int result);
  int getResult() const;
  void setPath(const Path& path);
  Path getPath() const;

 private:
  int m_result;
  Path m_path;
};

}  // namespace ob
