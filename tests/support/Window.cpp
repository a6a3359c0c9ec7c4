#include "support/Window.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "display/DisplayManager.h"

namespace obtest {

std::string testFont() { return ORBANE_TEST_FONT; }

std::string windowConfig(const std::string& extra) {
  std::string config =
      "window_horizontal_pixels:800,window_vertical_pixels:600,"
      "window_horizontal_chars:80,window_vertical_chars:24,networking:false,font_file:" +
      testFont();
  // The first entry of a key wins, so the test's own settings go first.
  return extra.empty() ? config : extra + "," + config;
}

sf::Image captureWindow() {
  ob::DisplayManager::getInstance().flush();
  sf::RenderWindow& window = *ob::DisplayManager::getInstance().getRenderWindow();
  // Read straight from the back buffer: going through a texture costs a
  // texture and two more copies of the window, each capture.
  if (!window.setActive(true)) {
    ADD_FAILURE() << "the window's GL context would not become current";
    return sf::Image();
  }
  const sf::Vector2u size = window.getSize();
  const std::size_t row = std::size_t{size.x} * 4;
  std::vector<std::uint8_t> pixels(row * size.y);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  // GL's rows run from the bottom up, an image's from the top down: swapped
  // a row at a time (this code is not optimised: a byte at a time shows).
  std::vector<std::uint8_t> spare(row);
  for (std::size_t top = 0; top < size.y / 2; top++) {
    std::uint8_t* p_top = pixels.data() + top * row;
    std::uint8_t* p_bottom = pixels.data() + (size.y - 1 - top) * row;
    std::memcpy(spare.data(), p_top, row);
    std::memcpy(p_top, p_bottom, row);
    std::memcpy(p_bottom, spare.data(), row);
  }
  return sf::Image(size, pixels.data());
}

void fillWindow(sf::Color color) {
  ob::DisplayManager::getInstance().flush();
  sf::RenderWindow& window = *ob::DisplayManager::getInstance().getRenderWindow();
  sf::RectangleShape all(sf::Vector2f(window.getSize()));
  all.setFillColor(color);
  window.draw(all);
}

sf::Image render(const std::function<void()>& draw, sf::Color background) {
  ob::DisplayManager::getInstance().getRenderWindow()->clear(background);
  draw();
  return captureWindow();
}

namespace {

// The pixel at (x, y), read from the image's bytes: these loops visit every
// pixel of a window, and this code is not optimised.
bool pixelIs(const sf::Image& image, unsigned x, unsigned y, std::uint32_t rgba) {
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, image.getPixelsPtr() + (std::size_t{y} * image.getSize().x + x) * 4, sizeof pixel);
  return pixel == rgba;
}

std::uint32_t bytesOf(sf::Color color) {
  const std::uint8_t bytes[4] = {color.r, color.g, color.b, color.a};
  std::uint32_t rgba = 0;
  std::memcpy(&rgba, bytes, sizeof rgba);
  return rgba;
}

}  // namespace

std::optional<sf::IntRect> boundsOf(const sf::Image& image, sf::Color color) {
  const sf::Vector2u size = image.getSize();
  const std::uint32_t rgba = bytesOf(color);
  int left = static_cast<int>(size.x), top = static_cast<int>(size.y), right = -1, bottom = -1;
  for (unsigned y = 0; y < size.y; y++) {
    for (unsigned x = 0; x < size.x; x++) {
      if (pixelIs(image, x, y, rgba)) {
        left = std::min(left, static_cast<int>(x));
        right = std::max(right, static_cast<int>(x));
        top = std::min(top, static_cast<int>(y));
        bottom = std::max(bottom, static_cast<int>(y));
      }
    }
  }
  if (right < 0) {
    return std::nullopt;
  }
  return sf::IntRect({left, top}, {right - left + 1, bottom - top + 1});
}

int countPixels(const sf::Image& image, sf::Color color, sf::IntRect area) {
  const std::uint32_t rgba = bytesOf(color);
  int count = 0;
  for (int y = area.position.y; y < area.position.y + area.size.y; y++) {
    for (int x = area.position.x; x < area.position.x + area.size.x; x++) {
      if (pixelIs(image, static_cast<unsigned>(x), static_cast<unsigned>(y), rgba)) {
        count++;
      }
    }
  }
  return count;
}

int countInk(const sf::Image& image, sf::Color background, sf::IntRect area) {
  if (area.size.x <= 0 || area.size.y <= 0) {
    return 0;
  }
  return area.size.x * area.size.y - countPixels(image, background, area);
}

bool sameImage(const sf::Image& a, const sf::Image& b) {
  // Sizes go first: they guarantee that both buffers hold the number of bytes memcmp reads.
  return a.getSize() == b.getSize() &&
         std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(),
                     static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4) == 0;
}

}  // namespace obtest
