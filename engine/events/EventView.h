#pragma once

#include "events/Event.h"

namespace ob {

/// "ob-view".
inline const std::string VIEW_EVENT = "ob-view";

/// Updates the view objects whose view string equals the tag: the value is
/// added when delta is true, else it replaces theirs.
class EventView : public Event {
 public:
  EventView();
  /// For view objects labelled tag: add value (delta) or set it.
  EventView(const std::string& tag, int value, bool delta);

  /// The view string of the view objects concerned.
  std::string getTag() const;
  /// What to add or set.
  int getValue() const;
  /// True: add the value; false: set it.
  bool getDelta() const;

 private:
  std::string m_tag;
  int m_value;
  bool m_delta;
};

}  // namespace ob
