/*
 * Gives a source with nothing of its own to tell quiet defaults: no change, no stop request.
 */
#include "input/InputSource.h"

namespace ob {

InputSource::~InputSource() = default;

void InputSource::read() {}

std::optional<DeviceChange> InputSource::nextChange() { return std::nullopt; }

void InputSource::idle() {}

bool InputSource::takeStopRequest() { return false; }

void InputSource::readHeld(HeldInput& /*held*/) {}

}  // namespace ob
