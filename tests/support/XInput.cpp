#include "support/XInput.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <chrono>
#include <cstdlib>
#include <thread>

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
  Display* p_display = XOpenDisplay(nullptr);
  const auto window = static_cast<Window>(
      ob::DisplayManager::getInstance().getRenderWindow()->getNativeHandle());
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(p_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(p_display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(p_display, window, False, NoEventMask, &event);
  XSync(p_display, False);
  XCloseDisplay(p_display);
  settle();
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
