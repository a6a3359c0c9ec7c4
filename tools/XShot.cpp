/*
 * Finds, photographs and closes X windows on behalf of small command-line tools. Each public
 * function opens its own display connection, does its work and closes it again, so a window
 * travels between calls only as a numeric id and may have vanished by the next call. While
 * requests run, the process-wide X error handler is swapped for one that ignores errors, and
 * failure shows up as an empty optional or as nothing happening.
 */
#include "XShot.h"

#include <functional>

// Last: Xlib's macros clash with the SFML headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace obtools {

namespace {

// Depth-first through the window tree.
std::optional<Window> search(Display* p_display, Window root, const std::string& name) {
  char* p_name = nullptr;
  if (XFetchName(p_display, root, &p_name) != 0 && p_name != nullptr) {
    const bool found = name == p_name;
    XFree(p_name);
    if (found) {
      return root;
    }
  }
  Window parent = 0;
  Window* p_children = nullptr;
  unsigned count = 0;
  // The call overwrites root with the screen's root window, so from here on root no longer names
  // the window being searched.
  if (XQueryTree(p_display, root, &root, &parent, &p_children, &count) == 0) {
    return std::nullopt;
  }
  std::optional<Window> result;
  // Stops at the first match, so among windows sharing a name the earliest in depth-first order
  // wins.
  for (unsigned i = 0; i < count && !result; i++) {
    result = search(p_display, p_children[i], name);
  }
  if (p_children != nullptr) {
    XFree(p_children);
  }
  return result;
}

// The window may go away or be unmapped between two requests: an X error
// then means "no picture", not the end of the process.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Scales one colour field of a pixel to 0..255. With mask 0xF800 and pixel 0x8000, shift is 11,
// max is 31 and the field is 16, giving 16 * 255 / 31 = 131.
unsigned channel(unsigned long pixel, unsigned long mask) {
  // A zero mask has no set bit, so the shift loop below would never end.
  if (mask == 0) {
    return 0;
  }
  int shift = 0;
  while (((mask >> shift) & 1) == 0) {
    shift++;
  }
  const unsigned long max = mask >> shift;
  return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

std::optional<unsigned long> findWindow(const std::string& name) {
  Display* p_display = XOpenDisplay(nullptr);
  if (p_display == nullptr) {
    return std::nullopt;
  }
  const auto previous_handler = XSetErrorHandler(ignoreErrors);
  const std::optional<Window> window = search(p_display, DefaultRootWindow(p_display), name);
  // Waits until the server has answered everything, so late errors still reach the ignoring
  // handler before the old one returns.
  XSync(p_display, False);
  XSetErrorHandler(previous_handler);
  XCloseDisplay(p_display);
  return window;
}

std::optional<sf::Image> captureWindow(unsigned long window) {
  Display* p_display = XOpenDisplay(nullptr);
  if (p_display == nullptr) {
    return std::nullopt;
  }
  const auto previous_handler = XSetErrorHandler(ignoreErrors);
  XWindowAttributes attributes{};
  std::optional<sf::Image> image;
  // XGetImage fails with an error on an unmapped window, so only a viewable one is read.
  if (XGetWindowAttributes(p_display, window, &attributes) != 0 &&
      attributes.map_state == IsViewable) {
    XImage* p_image = XGetImage(p_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (p_image != nullptr) {
      image.emplace(sf::Vector2u(static_cast<unsigned>(attributes.width),
                                 static_cast<unsigned>(attributes.height)));
      for (int y = 0; y < attributes.height; y++) {
        for (int x = 0; x < attributes.width; x++) {
          const unsigned long pixel = XGetPixel(p_image, x, y);
          image->setPixel({static_cast<unsigned>(x), static_cast<unsigned>(y)},
                          sf::Color(static_cast<std::uint8_t>(channel(pixel, p_image->red_mask)),
                                    static_cast<std::uint8_t>(channel(pixel, p_image->green_mask)),
                                    static_cast<std::uint8_t>(channel(pixel, p_image->blue_mask))));
        }
      }
      XDestroyImage(p_image);
    }
  }
  XSync(p_display, False);
  XSetErrorHandler(previous_handler);
  XCloseDisplay(p_display);
  return image;
}

void closeWindow(unsigned long window) {
  Display* p_display = XOpenDisplay(nullptr);
  if (p_display == nullptr) {
    return;
  }
  const auto previous_handler = XSetErrorHandler(ignoreErrors);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(p_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(p_display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // which decides itself whether to close.
  XSendEvent(p_display, window, False, NoEventMask, &event);
  XSync(p_display, False);
  XSetErrorHandler(previous_handler);
  XCloseDisplay(p_display);
}

}  // namespace obtools
