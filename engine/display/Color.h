#pragma once

#include <cstdint>
#include <string>

namespace sf {
class Color;
}

namespace ob {

/// The eight colours of the character grid; CUSTOM is for shapes with
/// their own red, green and blue.
enum Color : std::int32_t {
  BLACK = 0,
  RED,
  GREEN,
  YELLOW,
  BLUE,
  MAGENTA,
  CYAN,
  WHITE,
  CUSTOM,
};

/// A colour by its channels, always opaque: a glyph's or a cell's
/// background in any colour, beside the eight named ones.
struct Rgb {
  std::uint8_t r = 0;  ///< Red.
  std::uint8_t g = 0;  ///< Green.
  std::uint8_t b = 0;  ///< Blue.
  bool operator==(const Rgb& other) const = default;
};

/// The channels of colours 0..7; white for CUSTOM and any other value.
[[nodiscard]] Rgb rgbOf(Color color);

/// Writes the channels of colours 0..7; leaves the outputs alone otherwise.
void colorToRGB(Color color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

/// Opaque; CUSTOM and unknown values give white.
sf::Color colorToSFML(Color color);

/// The display name, "Unknown color" for CUSTOM and any other value.
std::string colorToString(Color color);

/// The lower-case keyword of a colour file or setting ("yellow"); -1 when none.
int colorFromKeyword(const std::string& keyword);
/// The keyword of colours 0 to 7 ("yellow"), "custom" for any other value.
std::string colorKeyword(Color color);

}  // namespace ob
