#pragma once

#include <string>

namespace ob {

inline const std::string UNDEFINED_EVENT = "ob-undefined";

/// Everything that happens to an object reaches it as an event; receivers
/// recognise the kind by its type name.
class Event {
 public:
  Event();
  virtual ~Event();

  void setType(const std::string& type);
  std::string getType() const;

 private:
  std::string m_type;
};

}  // namespace ob
