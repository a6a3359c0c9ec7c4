#include "display/Surface.h"

namespace ob {

Surface::~Surface() = default;

sf::RenderWindow* Surface::renderWindow() const { return nullptr; }

unsigned Surface::characterSize() const { return 0; }

Terminal* Surface::terminal() const { return nullptr; }

}  // namespace ob
