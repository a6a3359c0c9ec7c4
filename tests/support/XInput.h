#pragma once

#include <string>

namespace obtest {

// Runs xdotool with these arguments against the test's X server; true on success.
bool xdotool(const std::string& args);
// The engine window's X id, for xdotool's --window.
std::string windowId();
// Moves the pointer into the engine window and gives it the keyboard focus.
void focusWindow();
// Asks the engine window to close, as a window manager's close button does.
void requestClose();
// The key code the X server's keyboard map gives a key symbol's name
// ("KP_Add"), or 0.
int keycodeOf(const std::string& keysym_name);
// Waits until the X server has delivered what was sent.
void settle(int milliseconds = 150);

}  // namespace obtest
