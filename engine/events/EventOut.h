#pragma once

#include "events/Event.h"

namespace ob {

/// "ob-out": sent to an object whose box has just left the world.
inline const std::string OUT_EVENT = "ob-out";

/// Sent to an object whose box has just left the world boundary.
class EventOut : public Event {
 public:
  EventOut();
};

}  // namespace ob
