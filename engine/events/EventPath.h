#pragma once

#include "events/Event.h"
#include "paths/Path.h"

namespace ob {

/// "ob-path": a finished search, sent to the object that asked.
inline const std::string PATH_EVENT = "ob-path";

/// The outcome of a path search: PathFind::ARRIVED carries the path found,
/// PathFind::FAILED means there is none.
class EventPath : public Event {
 public:
  EventPath();

  /// PathFind::ARRIVED or PathFind::FAILED.
  void setResult(int result);
  /// PathFind::ARRIVED or PathFind::FAILED.
  int getResult() const;
  /// The path found.
  void setPath(const Path& path);
  /// The path found; empty when the search failed.
  Path getPath() const;

 private:
  int m_result;
  Path m_path;
};

}  // namespace ob
