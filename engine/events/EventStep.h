#pragma once

#include "events/Event.h"

namespace ob {

/// "ob-step".
inline const std::string STEP_EVENT = "ob-step";

/// Sent once per game-loop step.
class EventStep : public Event {
 public:
  /// The event of this step.
  explicit EventStep(int step_count = 0);

  /// The loop's step, from 0.
  int getStepCount() const;

 private:
  int m_step_count;
};

}  // namespace ob
