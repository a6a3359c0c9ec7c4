/*
 * Turns a Color into channels, an SFML colour, a display name or a keyword, and a keyword back
 * into a Color. The lookups share one constant table indexed by the enum's value and are guarded
 * by one range check, so CUSTOM and stray values take a fallback and never index the table.
 */
#include "display/Color.h"

#include <SFML/Graphics/Color.hpp>

#include "core/LogManager.h"

namespace ob {

namespace {

struct ColorInfo {
  const char* name;
  const char* keyword;
  std::uint8_t r, g, b;
};

// Entries stand in enum order, BLACK at 0 to WHITE at 7; reordering either one alone would give
// colours the wrong channels and names.
constexpr ColorInfo COLORS[] = {
    {"Black", "black", 0, 0, 0},       {"Red", "red", 255, 0, 0},
    {"Green", "green", 0, 255, 0},     {"Yellow", "yellow", 255, 255, 0},
    {"Blue", "blue", 0, 0, 255},       {"Magenta", "magenta", 255, 0, 255},
    {"Cyan", "cyan", 0, 255, 255},     {"White", "white", 255, 255, 255},
};

bool isTableColor(Color color) { return color >= BLACK && color <= WHITE; }

}  // namespace

void colorToRGB(Color color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  if (color == CUSTOM) {
    return;
  }
  if (!isTableColor(color)) {
    LogManager::getInstance().writeLog(LOG_MANAGERS, "colorToRGB(): Color %d not supported.",
                                       static_cast<int>(color));
    return;
  }
  r = COLORS[color].r;
  g = COLORS[color].g;
  b = COLORS[color].b;
}

sf::Color colorToSFML(Color color) {
  if (color == CUSTOM) {
    LogManager::getInstance().writeLog(LOG_MANAGERS, "colorToSFML(): Color is CUSTOM.");
    return sf::Color(255, 255, 255, 255);
  }
  if (!isTableColor(color)) {
    LogManager::getInstance().writeLog(LOG_MANAGERS, "colorToSFML(): Color %d not supported.",
                                       static_cast<int>(color));
    return sf::Color(255, 255, 255, 255);
  }
  return sf::Color(COLORS[color].r, COLORS[color].g, COLORS[color].b, 255);
}

std::string colorToString(Color color) {
  return isTableColor(color) ? COLORS[color].name : "Unknown color";
}

std::string colorKeyword(Color color) { return isTableColor(color) ? COLORS[color].keyword : "custom"; }

// The match is exact and case-sensitive. "custom" gives -1, so colorKeyword's answer for CUSTOM
// does not convert back.
int colorFromKeyword(const std::string& keyword) {
  for (int i = BLACK; i <= WHITE; i++) {
    if (keyword == COLORS[i].keyword) {
      return i;
    }
  }
  return -1;
}

Rgb rgbOf(Color color) {
  // White stays in place when colorToRGB leaves its outputs untouched.
  Rgb rgb{255, 255, 255};
  colorToRGB(color, rgb.r, rgb.g, rgb.b);
  return rgb;
}

}  // namespace ob
