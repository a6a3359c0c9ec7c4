#include "display/GlyphFit.h"

#include <SFML/Graphics/Font.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <span>

#include "display/CellBatch.h"

namespace ob {

// Rasterizing every glyph at every smaller size is what start-up would wait
// for, so a size is first tried with the glyphs that reach farthest at the
// drawing size: if those do not fit, the size does not, and only a size that
// passes them is checked glyph by glyph. The answer is the same as checking
// every glyph at every size.
GlyphFit GlyphFit::measure(const sf::Font& font, unsigned character_size, float cell_width, float cell_height) {
  const float room = cell_width - cell_width * CellBatch::BACKGROUND_LEFT;
  const float side = std::min(cell_width, cell_height);
  // Glyphs stand on a baseline one character size below the cell's top.
  const auto reach = [&font](unsigned size, std::span<const char32_t> codes, std::array<char32_t, 3>* p_farthest) {
    Reach ink{0.0f, static_cast<float>(size), 0.0f};
    for (const char32_t code : codes) {
      const sf::FloatRect bounds = font.getGlyph(code, size, true).bounds;
      const float right = bounds.position.x + bounds.size.x;
      const float top = static_cast<float>(size) + bounds.position.y;
      const float bottom = top + bounds.size.y;
      if (p_farthest != nullptr) {
        (*p_farthest)[0] = right > ink.right ? code : (*p_farthest)[0];
        (*p_farthest)[1] = top < ink.top ? code : (*p_farthest)[1];
        (*p_farthest)[2] = bottom > ink.bottom ? code : (*p_farthest)[2];
      }
      ink.right = std::max(ink.right, right);
      ink.top = std::min(ink.top, top);
      ink.bottom = std::max(ink.bottom, bottom);
    }
    return ink;
  };
  const auto across = [room](const Reach& ink) { return ink.right <= room; };
  const auto down = [cell_height](const Reach& ink) { return ink.top >= 0.0f && ink.bottom <= cell_height; };
  const auto fitsBoth = [&](const Reach& ink) { return across(ink) && down(ink); };
  GlyphFit fit;
  std::array<char32_t, 94> printable{};
  std::iota(printable.begin(), printable.end(), U'!');
  std::array<char32_t, 3> farthest{U'!', U'!', U'!'};
  fit.reach = reach(character_size, printable, &farthest);
  fit.across = across(fit.reach);
  fit.down = down(fit.reach);
  unsigned fits = character_size;
  if (!fitsBoth(fit.reach) && fits > 1) {
    fits--;
    while (fits > 1 && !(fitsBoth(reach(fits, farthest, nullptr)) && fitsBoth(reach(fits, printable, nullptr)))) {
      fits--;
    }
  }
  // The largest scale, in hundredths, whose character size is still `fits`.
  double scale = std::floor((fits + 1) * 100.0 / side) / 100.0;
  while (scale > 0 && static_cast<unsigned>(static_cast<float>(scale) * side) > fits) {
    scale -= 0.01;
  }
  fit.fitting_scale = scale;
  return fit;
}

}  // namespace ob
