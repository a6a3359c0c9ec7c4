/*
 * Holds one Xlib connection open as evidence that a display can be reached: the constructor
 * connects, the destructor hangs up, and reason() words a failure from the DISPLAY variable.
 */
#include "display/DisplayProbe.h"

#include <chrono>
#include <cstdlib>
#include <thread>

// Last: Xlib's macros (None, Bool, Status) would break any header after it.
#include <X11/Xlib.h>

namespace ob {

namespace {

// An empty DISPLAY counts as unset here, so both the retries and reason() treat the two alike.
const char* displayName() {
  const char* p_name = std::getenv("DISPLAY");
  return p_name != nullptr && *p_name != '\0' ? p_name : nullptr;
}

}  // namespace

DisplayProbe::DisplayProbe() : m_p_display(XOpenDisplay(nullptr)) {
  const bool named = displayName() != nullptr;
  // The initializer has made the first try, so an unset DISPLAY costs no wait.
  for (int attempt = 0; m_p_display == nullptr && named && attempt < 40; attempt++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_p_display = XOpenDisplay(nullptr);
  }
}

DisplayProbe::~DisplayProbe() {
  if (m_p_display != nullptr) {
    XCloseDisplay(static_cast<Display*>(m_p_display));
  }
}

bool DisplayProbe::reachable() const { return m_p_display != nullptr; }

std::string DisplayProbe::reason() const {
  const char* p_name = displayName();
  if (p_name == nullptr) {
    return "DISPLAY is not set.";
  }
  return std::string("cannot connect to '") + p_name + "'.";
}

}  // namespace ob
