#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <functional>
#include <optional>
#include <string>

#include "support/Engine.h"

namespace obtest {

// The bold monospace font the tests draw with.
std::string testFont();

// A configuration for a real window of 800 x 600 pixels and 80 x 24 cells.
std::string windowConfig(const std::string& extra = "");

// What the window's back buffer holds now: call after drawing, before
// presentFrame.
sf::Image captureWindow();
// Paints the whole back buffer one colour, behind what is drawn next.
void fillWindow(sf::Color color);
// The image drawn by `draw` on a window cleared to `background`.
sf::Image render(const std::function<void()>& draw, sf::Color background = sf::Color::Black);

// The smallest rectangle holding every pixel of this colour, if any.
std::optional<sf::IntRect> boundsOf(const sf::Image& image, sf::Color color);
int countPixels(const sf::Image& image, sf::Color color, sf::IntRect area);
// Pixels that are not `background`.
int countInk(const sf::Image& image, sf::Color background, sf::IntRect area);
bool sameImage(const sf::Image& a, const sf::Image& b);

// A windowed engine around each test.
class WindowTest : public EngineTest {
 protected:
  std::string config() const override { return windowConfig(); }
};

}  // namespace obtest
