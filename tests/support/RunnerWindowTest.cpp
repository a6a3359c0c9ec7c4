// A window program's cases: each on an X server of its own. A root window
// property outlives the client that set it, so a server one case leaves
// behind would show the next case what it set.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

const char* const MARK = "ORBANE_EARLIER_CASE";

struct DisplayCloser {
  void operator()(Display* p_display) const { XCloseDisplay(p_display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

DisplayHandle openDisplay() { return DisplayHandle(XOpenDisplay(nullptr)); }

// The mark on the server's root window, or empty when there is none.
std::string readMark(Display* p_display) {
  const Atom mark = XInternAtom(p_display, MARK, False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* p_data = nullptr;
  std::string value;
  if (XGetWindowProperty(p_display, DefaultRootWindow(p_display), mark, 0, 64, False, XA_STRING, &type, &format,
                         &items, &left, &p_data) == Success &&
      p_data != nullptr) {
    value.assign(reinterpret_cast<const char*>(p_data), items);
  }
  if (p_data != nullptr) {
    XFree(p_data);
  }
  return value;
}

// Declared in the order the runner takes them: the first marks its server.
TEST(OwnServerTest, First_MarksItsServer) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  const DisplayHandle display = openDisplay();
  ASSERT_NE(display, nullptr) << "no server at " << std::getenv("DISPLAY");
  const std::string value = "set by the first case";
  XChangeProperty(display.get(), DefaultRootWindow(display.get()), XInternAtom(display.get(), MARK, False),
                  XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(value.data()),
                  static_cast<int>(value.size()));
  XSync(display.get(), False);
  EXPECT_EQ(readMark(display.get()), value);
}

TEST(OwnServerTest, Second_FindsNoMark) {
  const DisplayHandle display = openDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(readMark(display.get()), "");
}

}  // namespace
