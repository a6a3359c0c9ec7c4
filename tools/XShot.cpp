/*
 * Finds a window by name, copies its pixels into an RGBA image and asks it to close, all through
 * Xlib. Each public call opens its own display connection and closes it before returning, so only
 * the window id passes from one call to the next. While it talks to the server, a call swaps
 * Xlib's error handler, which is shared by the whole process, for one that ignores errors, then
 * puts the previous one back.
 */
#include "XShot.h"

#include <cstdint>
#include <functional>
#include <vector>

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
  // This overwrites `root` with the screen's root window. That does no harm, as the name was
  // checked above and `root` is not read again.
  if (XQueryTree(p_display, root, &root, &parent, &p_children, &count) == 0) {
    return std::nullopt;
  }
  std::optional<Window> result;
  // A match ends the loop through its condition, not a return, so the child list is still freed
  // below.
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

// Where a colour channel sits in a pixel, found once per picture: its bits
// scaled to 0-255 (a channel with no bits reads 0).
class Channel {
 public:
  explicit Channel(unsigned long mask) : m_mask(mask) {
    if (mask == 0) {
      return;
    }
    // Ends because a zero mask has already returned. For a mask of 0xF800 the shift is 11 and the
    // maximum 31, so a channel value of 16 becomes 16 * 255 / 31 = 131.
    while (((mask >> m_shift) & 1) == 0) {
      m_shift++;
    }
    m_max = mask >> m_shift;
  }
  std::uint8_t of(unsigned long pixel) const {
    return m_max == 0 ? 0 : static_cast<std::uint8_t>(((pixel & m_mask) >> m_shift) * 255 / m_max);
  }

 private:
  unsigned long m_mask;
  int m_shift = 0;
  unsigned long m_max = 0;
};

}  // namespace

std::optional<unsigned long> findWindow(const std::string& name) {
  Display* p_display = XOpenDisplay(nullptr);
  if (p_display == nullptr) {
    return std::nullopt;
  }
  const auto previous_handler = XSetErrorHandler(ignoreErrors);
  const std::optional<Window> window = search(p_display, DefaultRootWindow(p_display), name);
  // Errors can arrive after the request that caused them. The sync collects them while they are
  // still ignored; Xlib's default handler would end the process.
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
  // Reading an unmapped window is an X error, so one that is not viewable gives no image.
  if (XGetWindowAttributes(p_display, window, &attributes) != 0 &&
      attributes.map_state == IsViewable) {
    XImage* p_image = XGetImage(p_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (p_image != nullptr) {
      const Channel red(p_image->red_mask), green(p_image->green_mask), blue(p_image->blue_mask);
      std::vector<std::uint8_t> pixels(std::size_t{static_cast<unsigned>(attributes.width)} *
                                       static_cast<unsigned>(attributes.height) * 4);
      std::uint8_t* p_out = pixels.data();
      for (int y = 0; y < attributes.height; y++) {
        for (int x = 0; x < attributes.width; x++) {
          const unsigned long pixel = XGetPixel(p_image, x, y);
          *p_out++ = red.of(pixel);
          *p_out++ = green.of(pixel);
          *p_out++ = blue.of(pixel);
          *p_out++ = 255;
        }
      }
      image.emplace(sf::Vector2u(static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height)),
                    pixels.data());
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
  // With an empty event mask the server delivers the message to the client that created the
  // window.
  XSendEvent(p_display, window, False, NoEventMask, &event);
  // Sends the buffered request and takes in any error about a vanished window before the old
  // handler returns.
  XSync(p_display, False);
  XSetErrorHandler(previous_handler);
  XCloseDisplay(p_display);
}

}  // namespace obtools
