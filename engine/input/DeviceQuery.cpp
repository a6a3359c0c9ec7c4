/*
 * Takes a snapshot of the keyboard and pointer from the X server in read(), then answers questions
 * from that snapshot. Keys go from engine key to key symbol to key code to a bit in the snapshot;
 * buttons are tested in the pointer mask. Before a successful read, or after a failed one, the
 * answers are empty optionals, which differ from false, meaning "up".
 */
#include "input/DeviceQuery.h"

#include <algorithm>
#include <iterator>
#include <utility>

// Last: Xlib's macros (None, Bool, Status) would break any header after it.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace ob {

namespace {

// The key symbol SFML gives each of the engine's keys: the keypad's minus,
// plus and times, the grave for the tilde.
constexpr std::pair<Key, KeySym> KEY_SYMBOLS[] = {
    {KEY_SPACE, XK_space},
    {KEY_ENTER, XK_Return},
    {KEY_ESCAPE, XK_Escape},
    {KEY_TAB, XK_Tab},
    {KEY_LEFT_ARROW, XK_Left},
    {KEY_RIGHT_ARROW, XK_Right},
    {KEY_UP_ARROW, XK_Up},
    {KEY_DOWN_ARROW, XK_Down},
    {KEY_PAUSE, XK_Pause},
    {KEY_MINUS, XK_KP_Subtract},
    {KEY_PLUS, XK_KP_Add},
    {KEY_TILDE, XK_grave},
    {KEY_PERIOD, XK_period},
    {KEY_COMMA, XK_comma},
    {KEY_SLASH, XK_slash},
    {KEY_EQUAL, XK_equal},
    {KEY_BACKSLASH, XK_backslash},
    {KEY_MULTIPLY, XK_KP_Multiply},
    {KEY_QUOTE, XK_apostrophe},
    {KEY_SEMICOLON, XK_semicolon},
    {KEY_LEFT_CONTROL, XK_Control_L},
    {KEY_RIGHT_CONTROL, XK_Control_R},
    {KEY_LEFT_SHIFT, XK_Shift_L},
    {KEY_RIGHT_SHIFT, XK_Shift_R},
    {KEY_F1, XK_F1},
    {KEY_F2, XK_F2},
    {KEY_F3, XK_F3},
    {KEY_F4, XK_F4},
    {KEY_F5, XK_F5},
    {KEY_F6, XK_F6},
    {KEY_F7, XK_F7},
    {KEY_F8, XK_F8},
    {KEY_F9, XK_F9},
    {KEY_F10, XK_F10},
    {KEY_F11, XK_F11},
    {KEY_F12, XK_F12},
    {KEY_A, XK_a},
    {KEY_B, XK_b},
    {KEY_C, XK_c},
    {KEY_D, XK_d},
    {KEY_E, XK_e},
    {KEY_F, XK_f},
    {KEY_G, XK_g},
    {KEY_H, XK_h},
    {KEY_I, XK_i},
    {KEY_J, XK_j},
    {KEY_K, XK_k},
    {KEY_L, XK_l},
    {KEY_M, XK_m},
    {KEY_N, XK_n},
    {KEY_O, XK_o},
    {KEY_P, XK_p},
    {KEY_Q, XK_q},
    {KEY_R, XK_r},
    {KEY_S, XK_s},
    {KEY_T, XK_t},
    {KEY_U, XK_u},
    {KEY_V, XK_v},
    {KEY_W, XK_w},
    {KEY_X, XK_x},
    {KEY_Y, XK_y},
    {KEY_Z, XK_z},
    {KEY_1, XK_1},
    {KEY_2, XK_2},
    {KEY_3, XK_3},
    {KEY_4, XK_4},
    {KEY_5, XK_5},
    {KEY_6, XK_6},
    {KEY_7, XK_7},
    {KEY_8, XK_8},
    {KEY_9, XK_9},
    {KEY_0, XK_0},
    {KEY_BACKSPACE, XK_BackSpace},
    {KEY_LEFT_BRACKET, XK_bracketleft},
    {KEY_RIGHT_BRACKET, XK_bracketright},
    {KEY_HOME, XK_Home},
    {KEY_END, XK_End},
    {KEY_INSERT, XK_Insert},
    {KEY_DELETE, XK_Delete},
    {KEY_PAGE_UP, XK_Prior},
    {KEY_PAGE_DOWN, XK_Next},
};

// The order is the index isModifierKeyDown takes, and it must match HeldInput's left and right
// pairs: index 3 is the right Control.
constexpr KeySym MODIFIER_SYMBOLS[] = {XK_Shift_L, XK_Shift_R, XK_Control_L, XK_Control_R,
                                       XK_Alt_L,   XK_Alt_R,   XK_Super_L,   XK_Super_R};

Display* display(void* p_display) { return static_cast<Display*>(p_display); }

}  // namespace

DeviceQuery::DeviceQuery() : m_p_display(nullptr) {}

DeviceQuery::~DeviceQuery() {
  if (m_p_display != nullptr) {
    XCloseDisplay(display(m_p_display));
  }
}

bool DeviceQuery::read(std::uintptr_t window) {
  // Cleared first, so a read that fails leaves no answers from an earlier one.
  m_read = false;
  if (m_p_display == nullptr && !m_connect_tried) {
    // Set before the attempt: if the connection fails, later reads return false at once instead of
    // trying to connect again.
    m_connect_tried = true;
    m_p_display = XOpenDisplay(nullptr);
  }
  Display* const p_display = display(m_p_display);
  if (p_display == nullptr) {
    return false;
  }
  // Nothing is asked of this connection but the keyboard map's changes,
  // which every client is sent: kept, so key symbols find today's keys.
  while (XPending(p_display) > 0) {
    XEvent event;
    // XNextEvent waits when the queue is empty; the XPending test keeps this loop from blocking
    // the caller.
    XNextEvent(p_display, &event);
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
    }
  }
  // XQueryKeymap fills exactly 32 bytes, one bit for each of 256 key codes.
  char keys[32];
  XQueryKeymap(p_display, keys);
  std::copy(std::begin(keys), std::end(keys), m_keys.begin());
  ::Window root = 0;
  ::Window child = 0;
  int root_x = 0;
  int root_y = 0;
  unsigned mask = 0;
  // The window-relative coordinates go straight into m_position. The root and child results are
  // required by the call but not used afterwards.
  XQueryPointer(p_display, static_cast<::Window>(window), &root, &child, &root_x, &root_y, &m_position.x,
                &m_position.y, &mask);
  m_buttons = mask;
  m_read = true;
  return true;
}

std::optional<bool> DeviceQuery::isDown(unsigned long keysym) const {
  if (!m_read) {
    return std::nullopt;
  }
  // Looked up at each call rather than stored, so a keyboard map refreshed in read() takes effect.
  // A successful read implies an open display, so the pointer is not null here.
  const KeyCode code = XKeysymToKeycode(display(m_p_display), keysym);
  // Key code 0 means that no key on this keyboard map gives the symbol: unknown, not up.
  if (code == 0) {
    return std::nullopt;
  }
  // Eight codes to a byte, lowest bit first: code 38 is bit 6 of byte 4.
  return (m_keys[code / 8] & (1u << (code % 8))) != 0;
}

std::optional<bool> DeviceQuery::isKeyDown(Key key) const {
  // A linear search; a key missing from the table, such as NO_KEY, gives an empty answer.
  const auto* p_found =
      std::find_if(std::begin(KEY_SYMBOLS), std::end(KEY_SYMBOLS), [key](const auto& pair) { return pair.first == key; });
  return p_found == std::end(KEY_SYMBOLS) ? std::nullopt : isDown(p_found->second);
}

std::optional<bool> DeviceQuery::isModifierKeyDown(int index) const {
  if (index < 0 || index >= static_cast<int>(std::size(MODIFIER_SYMBOLS))) {
    return std::nullopt;
  }
  return isDown(MODIFIER_SYMBOLS[index]);
}

std::optional<bool> DeviceQuery::isButtonDown(MouseButton button) const {
  if (!m_read) {
    return std::nullopt;
  }
  // X counts the middle button as 2 and the right as 3, while BUTTON_MIDDLE is the engine's 2, so
  // buttons are matched by name, not by number.
  switch (button) {
    case BUTTON_LEFT:
      return (m_buttons & Button1Mask) != 0;
    case BUTTON_MIDDLE:
      return (m_buttons & Button2Mask) != 0;
    case BUTTON_RIGHT:
      return (m_buttons & Button3Mask) != 0;
    default:
      return std::nullopt;
  }
}

std::optional<DeviceQuery::Position> DeviceQuery::pointer() const {
  // The position is in the pixels of the window given to the last read, not in view cells.
  return m_read ? std::optional<Position>(m_position) : std::nullopt;
}

}  // namespace ob
