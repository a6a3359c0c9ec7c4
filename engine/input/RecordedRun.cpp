/*
 * Tells a finished run from one cut short by comparing its end with NO_END.
 */
#include "input/RecordedRun.h"

namespace ob {

bool RecordedRun::hasEnd() const { return end != NO_END; }

}  // namespace ob
