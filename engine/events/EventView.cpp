/*
 * Carries a tag, a value and an add-or-set flag to view objects; with no setters, the values given
 * at construction stay.
 */
#include "events/EventView.h"

namespace ob {

EventView::EventView() : m_value(0), m_delta(false) { setType(VIEW_EVENT); }

EventView::EventView(const std::string& tag, int value, bool delta)
    : m_tag(tag), m_value(value), m_delta(delta) {
  setType(VIEW_EVENT);
}

std::string EventView::getTag() const { return m_tag; }
int EventView::getValue() const { return m_value; }
bool EventView::getDelta() const { return m_delta; }

}  // namespace ob
