#pragma once

#include "events/Event.h"

namespace ob {

inline const std::string VIEW_EVENT = "ob-view";

/// Updates the view objects whose view string equals the tag: the value is
/// added when delta is true, else it replaces theirs.
class EventView : public Event {
 public:
  EventView();
  EventView(const std::string& tag, int value, bool delta);

  std::string getTag() const;
  int getValue() const;
  bool getDelta() const;

 private:
  std::string m_tag;
  int m_value;
  bool m_delta;
};

}  // namespace ob
