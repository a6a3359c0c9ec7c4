#include "events/EventOut.h"

namespace ob {

EventOut::EventOut() { setType(OUT_EVENT); }

}  // namespace ob
