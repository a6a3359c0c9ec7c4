#pragma once

#include <string>
#include <vector>

namespace ob {

class Event;
class Object;
class ObjectSet;

/// Base of every engine service: a name, the started flag and the table of
/// objects interested in each event type the manager delivers.
///
/// Each manager is one object, reached through its class's `getInstance`.
/// That is defined in the class's header, so that code asking for a manager
/// in its hottest loop (every move asks the log's level, every cell drawn
/// the display) pays no call for it.
class Manager {
 public:
  /// How many event types a manager keeps interests for.
  static constexpr int MAX_EVENTS = 100;

  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  /// Whether this manager delivers events of the type; registrations of any
  /// other type are refused.
  virtual bool isValid(const std::string& event_type) const;
  /// Managers live until the program ends.
  virtual ~Manager();
  /// Starts the manager: 0, or -1 when it cannot (or is started already).
  virtual int startUp();
  /// Stops the manager and releases what it holds.
  virtual void shutDown();

  /// The manager's name, as the log shows it ("GameManager").
  std::string getType() const;
  /// Names the manager.
  void setType(const std::string& type);
  /// Between startUp and shutDown.
  bool isStarted() const;

  /// The object receives events of the type from onEvent, after those
  /// registered before it; 0, or -1 when refused.
  int registerInterest(Object* p_o, const std::string& event_type);
  /// The object no longer receives events of the type; -1 when it did not.
  int unregisterInterest(Object* p_o, const std::string& event_type);

  /// Whether some object is registered for events of the type here.
  bool hasEventType(const std::string& event_type) const;

  /// Returns how many objects reported the event as handled.
  int onEvent(const Event* p_event) const;

 protected:
  /// For the managers' own constructors.
  Manager();
  /// For the managers' startUp: whether the manager is started already, in
  /// which case it logs that a second start is refused.
  bool alreadyStarted() const;

 private:
  // One event type and the objects interested in it, in registration order.
  struct Interest;

  int findSlot(const std::string& event_type) const;

  std::string m_type;
  // The event types with interests, in the order they were first registered.
  std::vector<Interest> m_interests;
  bool m_is_started;
};

}  // namespace ob
