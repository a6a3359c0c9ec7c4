/*
 * Carries a label, a connection index and a free value, and tells which event names belong to the
 * network deliverer by asking the event routing. Only the label is range-checked.
 */
#include "events/EventNetwork.h"

#include "core/EventRouting.h"
#include "core/LogManager.h"

namespace ob {

bool isNetworkEventType(const std::string& event_type) {
  return delivererOf(event_type) == Deliverer::NETWORK;
}

EventNetwork::EventNetwork(int label) : m_label(NETWORK_UNDEFINED), m_socket_index(-1), m_value(0) {
  setType(NETWORK_EVENT);
  // Goes through the setter so that a label given at construction gets the same range check as a
  // later one.
  setLabel(label);
}

void EventNetwork::setLabel(int label) {
  if (label < NETWORK_UNDEFINED || label > NETWORK_GAME_3) {
    LogManager::getInstance().writeLog("EventNetwork::setLabel(): Undefined type (%d).", label);
    m_label = NETWORK_UNDEFINED;
    return;
  }
  m_label = label;
}

NetworkLabel EventNetwork::getLabel() const { return static_cast<NetworkLabel>(m_label); }
void EventNetwork::setSocketIndex(int socket_index) { m_socket_index = socket_index; }
int EventNetwork::getSocketIndex() const { return m_socket_index; }
void EventNetwork::setValue(int value) { m_value = value; }
int EventNetwork::getValue() const { return m_value; }

}  // namespace ob
