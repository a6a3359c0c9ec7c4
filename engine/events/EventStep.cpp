/*
 * Carries the step number fixed at construction; there is no setter.
 */
#include "events/EventStep.h"

namespace ob {

EventStep::EventStep(int step_count) : m_step_count(step_count) { setType(STEP_EVENT); }

int EventStep::getStepCount() const { return m_step_count; }

}  // namespace ob
