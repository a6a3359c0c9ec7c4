#include "core/Manager.h"

#include "core/LogManager.h"
#include "events/Event.h"
#include "world/Object.h"
#include "world/ObjectSet.h"

namespace ob {

Manager::Manager()
    : m_type("Manager"),
      m_event_count(0),
      m_obj_list(std::make_unique<ObjectSet[]>(MAX_EVENTS)),
      m_is_started(false) {}

Manager::~Manager() { m_is_started = false; }

bool Manager::isValid(const std::string&) const { return false; }

int Manager::startUp() {
  if (m_is_started) {
    LogManager::getInstance().writeLog(1, "Manager::startUp(): Warning! %s already started.",
                                       m_type.c_str());
  }
  m_is_started = true;
  return 0;
}

void Manager::shutDown() {
  if (!m_is_started) {
    LogManager::getInstance().writeLog(1, "Manager::shutDown(): Warning! %s not started.",
                                       m_type.c_str());
  }
  m_is_started = false;
}

bool Manager::alreadyStarted() const {
  if (m_is_started) {
    LogManager::getInstance().writeLog("%s::startup(): Warning! %s already started.", m_type.c_str(),
                                       m_type.c_str());
  }
  return m_is_started;
}

std::string Manager::getType() const { return m_type; }

void Manager::setType(const std::string& type) { m_type = type; }

bool Manager::isStarted() const { return m_is_started; }

int Manager::findSlot(const std::string& event_type) const {
  for (int i = 0; i < m_event_count; i++) {
    if (m_event[i] == event_type) {
      return i;
    }
  }
  return -1;
}

bool Manager::hasEventType(const std::string& event_type) const { return findSlot(event_type) >= 0; }

int Manager::registerInterest(Object* p_o, const std::string& event_type) {
  if (!isValid(event_type)) {
    LogManager::getInstance().writeLog(
        "Manager(%s)::registerInterest(): Event '%s' not valid for this Manager", m_type.c_str(),
        event_type.c_str());
    return -1;
  }

  const int slot = findSlot(event_type);
  if (slot >= 0) {
    if (m_obj_list[slot].contains(p_o)) {
      LogManager::getInstance().writeLog(
          1, "Manager::registerInterest(): Warning! Not adding id %d (%s) twice for event %s.",
          p_o->getId(), p_o->getType().c_str(), event_type.c_str());
      return 0;
    }
    return m_obj_list[slot].insert(p_o);
  }

  if (m_event_count == MAX_EVENTS) {
    return -1;
  }
  m_event[m_event_count] = event_type;
  m_obj_list[m_event_count].clear();
  if (m_obj_list[m_event_count].insert(p_o) == -1) {
    return -1;
  }
  m_event_count++;
  return 0;
}

int Manager::unregisterInterest(Object* p_o, const std::string& event_type) {
  const int slot = findSlot(event_type);
  if (slot < 0 || m_obj_list[slot].remove(p_o) == -1) {
    return -1;
  }
  if (m_obj_list[slot].isEmpty()) {
    // Keep the slots in use contiguous, in their order.
    for (int i = slot; i < m_event_count - 1; i++) {
      m_event[i] = m_event[i + 1];
      m_obj_list[i] = m_obj_list[i + 1];
    }
    m_event_count--;
    m_event[m_event_count].clear();
    m_obj_list[m_event_count].clear();
  }
  return 0;
}

int Manager::onEvent(const Event* p_event) const {
  const std::string event_type = p_event->getType();
  if (event_type == UNDEFINED_EVENT) {
    LogManager::getInstance().writeLog(
        1, "Manager(%s)::onEvent(): Warning! Event type %s is undefined.", m_type.c_str(),
        event_type.c_str());
    return 0;
  }
  if (!isValid(event_type)) {
    LogManager::getInstance().writeLog(1, "Manager(%s)::onEvent(): Error! Event type %s not valid.",
                                       m_type.c_str(), event_type.c_str());
    return 0;
  }

  const int slot = findSlot(event_type);
  if (slot < 0) {
    return 0;
  }
  // A copy, so handlers may change interests without disturbing this delivery.
  const ObjectList receivers = m_obj_list[slot].toList();
  int count = 0;
  for (ObjectListIterator it(&receivers); !it.isDone(); it.next()) {
    Object* p_o = it.currentObject();
    if (p_o->isActive() && p_o->eventHandler(p_event) != 0) {
      count++;
    }
  }
  return count;
}

}  // namespace ob
