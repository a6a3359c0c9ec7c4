/*
 * Stores an event's type name, UNDEFINED_EVENT until setType replaces it.
 */
#include "events/Event.h"

namespace ob {

Event::Event() : m_type(UNDEFINED_EVENT) {}

Event::~Event() = default;

void Event::setType(const std::string& type) { m_type = type; }

std::string Event::getType() const { return m_type; }

}  // namespace ob
