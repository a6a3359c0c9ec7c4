/*
 * Default answers for surfaces without a window, terminal, tileset or byte count; a subclass
 * overrides those it can provide.
 */
#include "display/Surface.h"

namespace ob {

Surface::~Surface() = default;

sf::RenderWindow* Surface::renderWindow() const { return nullptr; }

// Goes through the virtual renderWindow, so overriding that one serves both.
sf::RenderWindow* Surface::windowToDrawOn() { return renderWindow(); }

unsigned Surface::characterSize() const { return 0; }

Terminal* Surface::terminal() const { return nullptr; }

int Surface::mapTile(char32_t, int) { return -1; }

bool Surface::isHeld() const { return false; }

std::size_t Surface::frameBytes() const { return 0; }

}  // namespace ob
