/*
 * Carries a search result code and its own copy of the path; getPath returns another copy.
 */
#include "events/EventPath.h"

namespace ob {

EventPath::EventPath() : m_result(0) { setType(PATH_EVENT); }

void EventPath::setResult(int result) { m_result = result; }
int EventPath::getResult() const { return m_result; }
void EventPath::setPath(const Path& path) { m_path = path; }
Path EventPath::getPath() const { return m_path; }

}  // namespace ob
