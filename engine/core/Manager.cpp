/*
 * Keeps, for each event type, the set of objects that want it, and hands an event to those
 * objects. Registration and delivery both ask isValid first; the base answers false, so nothing is
 * registered or delivered until a derived class overrides it. Registering, unregistering and
 * delivery share findSlot to reach a type's entry, which exists only while its set holds an
 * object. The started flag stands apart: neither registration nor delivery looks at it.
 */
#include "core/Manager.h"

#include "core/LogManager.h"
#include "events/Event.h"
#include "world/Object.h"
#include "world/ObjectSet.h"

namespace ob {

// Defined here so that the header can leave ObjectSet forward-declared; the constructor and
// destructor sit in this file because the vector needs the complete type there.
struct Manager::Interest {
  std::string event_type;
  ObjectSet objects;
};

Manager::Manager() : m_type("Manager"), m_is_started(false) {}

Manager::~Manager() { m_is_started = false; }

bool Manager::isValid(const std::string&) const { return false; }

int Manager::startUp() {
  if (m_is_started) {
    LogManager::getInstance().writeWarning(LOG_NOTICE, "Manager::startUp(): Warning! %s already started.",
                                       m_type.c_str());
  }
  m_is_started = true;
  return 0;
}

void Manager::shutDown() {
  if (!m_is_started) {
    LogManager::getInstance().writeWarning(LOG_NOTICE, "Manager::shutDown(): Warning! %s not started.",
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

// A linear search over at most MAX_EVENTS entries. The index holds only until an entry is erased,
// which moves the later ones down by one.
int Manager::findSlot(const std::string& event_type) const {
  for (std::size_t i = 0; i < m_interests.size(); i++) {
    if (m_interests[i].event_type == event_type) {
      return static_cast<int>(i);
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
    ObjectSet& objects = m_interests[static_cast<std::size_t>(slot)].objects;
    if (objects.contains(p_o)) {
      LogManager::getInstance().writeWarning(
          LOG_NOTICE, "Manager::registerInterest(): Warning! Not adding id %d (%s) twice for event %s.", p_o->getId(),
          p_o->getType().c_str(), event_type.c_str());
      // A duplicate counts as success, since the object is registered as asked.
      return 0;
    }
    return objects.insert(p_o);
  }

  // Only a new type meets this limit: with 100 types held, another object for one of them was
  // already dealt with above.
  if (m_interests.size() == MAX_EVENTS) {
    return -1;
  }
  // The set is filled before it joins the table, so a failed insert leaves no empty entry behind.
  Interest interest{event_type, ObjectSet()};
  if (interest.objects.insert(p_o) == -1) {
    return -1;
  }
  m_interests.push_back(std::move(interest));
  return 0;
}

int Manager::unregisterInterest(Object* p_o, const std::string& event_type) {
  const int slot = findSlot(event_type);
  if (slot < 0) {
    return -1;
  }
  const auto interest = m_interests.begin() + slot;
  if (interest->objects.remove(p_o) == -1) {
    return -1;
  }
  // A type nobody wants any more gives up its place; the rest keep their order.
  if (interest->objects.isEmpty()) {
    m_interests.erase(interest);
  }
  return 0;
}

int Manager::onEvent(const Event* p_event) const {
  const std::string event_type = p_event->getType();
  if (event_type == UNDEFINED_EVENT) {
    LogManager::getInstance().writeWarning(LOG_NOTICE, "Manager(%s)::onEvent(): Warning! Event type %s is undefined.",
                                       m_type.c_str(), event_type.c_str());
    return 0;
  }
  if (!isValid(event_type)) {
    LogManager::getInstance().writeWarning(LOG_NOTICE, "Manager(%s)::onEvent(): Error! Event type %s not valid.",
                                       m_type.c_str(), event_type.c_str());
    return 0;
  }

  const int slot = findSlot(event_type);
  if (slot < 0) {
    return 0;
  }
  // A copy, so handlers may change interests without disturbing this delivery.
  const ObjectList receivers = m_interests[static_cast<std::size_t>(slot)].objects.toList();
  int count = 0;
  for (ObjectListIterator it(&receivers); !it.isDone(); it.next()) {
    Object* p_o = it.currentObject();
    // Activity is asked just before each call, and an inactive object stays registered. With three
    // receivers, one inactive and one whose handler returns 0, the count is 1.
    if (p_o->isActive() && p_o->eventHandler(p_event) != 0) {
      count++;
    }
  }
  return count;
}

}  // namespace ob
