#pragma once

#include <string>

namespace ob {

/// The type of an event nobody has typed; no manager delivers it.
inline const std::string UNDEFINED_EVENT = "ob-undefined";

/// Everything that happens to an object reaches it as an event; receivers
/// recognise the kind by its type name.
class Event {
 public:
  /// An event of type UNDEFINED_EVENT.
  Event();
  /// Events are built and destroyed by their senders.
  virtual ~Event();

  /// Names the event's type; a game's own types are any other name.
  void setType(const std::string& type);
  /// The event's type name.
  std::string getType() const;

 private:
  std::string m_type;
};

}  // namespace ob
