#pragma once

#include <SFML/Graphics/Image.hpp>
#include <optional>
#include <string>

namespace obtools {

// The X window whose name is exactly `name` on the current display, if any.
std::optional<unsigned long> findWindow(const std::string& name);

// What a window shows now, read from the X server.
std::optional<sf::Image> captureWindow(unsigned long window);

// Asks a window to close, as a window manager's close button does. A window
// that is gone by then is no error.
void closeWindow(unsigned long window);

}  // namespace obtools
