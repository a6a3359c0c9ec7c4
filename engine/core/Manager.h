#pragma once

#include <string>

#include "world/ObjectList.h"

namespace ob {

class Event;
class Object;

/// Base of every engine service: a name, the started flag and the table of
/// objects interested in each event type the manager delivers.
class Manager {
 public:
  static constexpr int MAX_EVENTS = 100;

  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  virtual bool isValid(const std::string& event_type) const;
  virtual ~Manager();
  virtual int startUp();
  virtual void shutDown();

  std::string getType() const;
  void setType(const std::string& type);
  bool isStarted() const;

  int registerInterest(Object* p_o, const std::string& event_type);
  int unregisterInterest(Object* p_o, const std::string& event_type);

  /// Returns how many objects reported the event as handled.
  int onEvent(const Event* p_event) const;

 protected:
  Manager();

 private:
  int findSlot(const std::string& event_type) const;

  std::string m_type;
  int m_event_count;
  std::string m_event[MAX_EVENTS];
  ObjectList m_obj_list[MAX_EVENTS];
  bool m_is_started;
};

}  // namespace ob
