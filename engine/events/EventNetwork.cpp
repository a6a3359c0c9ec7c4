#include "events/EventNetwork.h"

#include "core/LogManager.h"

namespace ob {

bool isNetworkEventType(const std::string& event_type) {
  return event_type == NETWORK_EVENT || event_type == KEYBOARD_NETWORK_EVENT ||
         event_type == MOUSE_NETWORK_EVENT || event_type == NETWORK_CREATE_EVENT ||
         event_type == CUSTOM_NETWORK_EVENT || event_type == NETWORK_DELETE_EVENT ||
         event_type == NETWORK_GAME_OVER_EVENT || event_type == NETWORK_SYNC_EVENT;
}

EventNetwork::EventNetwork(int label) : m_label(-1), m_socket_index(-1), m_value(0) {
  setType(NETWORK_EVENT);
  setLabel(label);
}

void EventNetwork::setLabel(int label) {
  if (label < -1 || label > 3) {
    LogManager::getInstance().writeLog("EventNetwork::setLabel(): Undefined type (%d).", label);
    m_label = -1;
    return;
  }
  m_label = label;
}

int EventNetwork::getLabel() const { return m_label; }
void EventNetwork::setSocketIndex(int socket_index) { m_socket_index = socket_index; }
int EventNetwork::getSocketIndex() const { return m_socket_index; }
void EventNetwork::setValue(int value) { m_value = value; }
int EventNetwork::getValue() const { return m_value; }

}  // namespace ob
