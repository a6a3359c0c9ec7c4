#include "support/XInput.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "XShot.h"
#include "display/DisplayManager.h"

// Last: Xlib's macros clash with the SFML headers.
#include <X11/Xlib.h>

namespace obtest {

bool xdotool(const std::string& args) {
  return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

std::string windowId() {
  return std::to_string(
      static_cast<unsigned long>(ob::DisplayManager::getInstance().getRenderWindow()->getNativeHandle()));
}

void focusWindow() {
  xdotool("mousemove --sync --window " + windowId() + " 400 300");
  xdotool("windowfocus --sync " + windowId());
  settle();
  // Take the focus and pointer events out of the window's queue.
  while (ob::DisplayManager::getInstance().getRenderWindow()->pollEvent()) {
  }
}

void requestClose() {
  obtools::closeWindow(static_cast<unsigned long>(
      ob::DisplayManager::getInstance().getRenderWindow()->getNativeHandle()));
  settle();
}

int keycodeOf(const std::string& keysym_name) {
  Display* const p_display = XOpenDisplay(nullptr);
  if (p_display == nullptr) {
    return 0;
  }
  const int code = XKeysymToKeycode(p_display, XStringToKeysym(keysym_name.c_str()));
  XCloseDisplay(p_display);
  return code;
}

void settle(int milliseconds) {
  // A round trip of our own: the server has handled what xdotool sent before
  // it and written the events that caused to the window's connection. The
  // pause is for the window system's own bookkeeping (focus, crossings).
  if (Display* p_display = XOpenDisplay(nullptr)) {
    XSync(p_display, False);
    XCloseDisplay(p_display);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace obtest
