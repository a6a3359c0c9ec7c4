#include "display/CellBatch.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/String.hpp>
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <numeric>
#include <span>
#include <unordered_map>
#include <vector>

namespace ob {

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr std::size_t QUAD = 6;
// A cell with no glyph of its own (white space) in the slot tables.
constexpr std::uint32_t NO_GLYPH = 0xffffffffu;

// Two triangles in the order SFML gives a glyph's quad.
void appendQuad(std::vector<sf::Vertex>& vertices, const sf::Transform& transform, sf::Vector2f top_left,
                sf::Vector2f bottom_right, sf::Color color, sf::Vector2f uv_top_left,
                sf::Vector2f uv_bottom_right) {
  const sf::Vector2f top_right(bottom_right.x, top_left.y);
  const sf::Vector2f bottom_left(top_left.x, bottom_right.y);
  const sf::Vector2f uv_top_right(uv_bottom_right.x, uv_top_left.y);
  const sf::Vector2f uv_bottom_left(uv_top_left.x, uv_bottom_right.y);
  vertices.push_back({transform.transformPoint(top_left), color, uv_top_left});
  vertices.push_back({transform.transformPoint(top_right), color, uv_top_right});
  vertices.push_back({transform.transformPoint(bottom_left), color, uv_bottom_left});
  vertices.push_back({transform.transformPoint(bottom_left), color, uv_bottom_left});
  vertices.push_back({transform.transformPoint(top_right), color, uv_top_right});
  vertices.push_back({transform.transformPoint(bottom_right), color, uv_bottom_right});
}

std::uint64_t positionKey(const Vector& cell) {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  const float cx = cell.getX();
  const float cy = cell.getY();
  std::memcpy(&x, &cx, sizeof(x));
  std::memcpy(&y, &cy, sizeof(y));
  return (static_cast<std::uint64_t>(x) << 32) | y;
}

}  // namespace

// Backgrounds sample the glyph texture's opaque white corner, which SFML
// reserves in every glyph texture, so they keep their colour exactly and
// share the glyphs' one draw call.
struct CellBatch::State {
  const sf::Font* p_font = nullptr;
  unsigned character_size = 0;
  sf::Color background = sf::Color::Black;
  float cell_width = 1.0f;
  float cell_height = 1.0f;
  int columns = 0;
  int rows = 0;

  // Every earlier layer whole, then this layer's backgrounds.
  std::vector<sf::Vertex> vertices;
  // This layer's glyph quads, and which of them a later cell replaced.
  std::vector<sf::Vertex> layer_glyphs;
  std::vector<bool> replaced;
  // The glyph standing at a place in this layer: whole cells of the grid in
  // a table (valid where stamped with this layer), other places by their
  // exact position.
  std::vector<std::uint32_t> slot;
  std::vector<std::uint32_t> slot_layer;
  std::unordered_map<std::uint64_t, std::uint32_t> other_slots;
  std::uint32_t layer = 1;

  // Cells where this frame's window holds more than its background: the ink
  // of earlier layers, stamped with the frame. A background over none of
  // them changes no pixel and is left out. Until the frame is known to have
  // started clean, and once anything else may have drawn on the window, all
  // of it counts.
  std::vector<std::uint32_t> inked;
  std::uint32_t frame = 1;
  bool all_inked = true;

  // The range of cells a box of pixels touches, clamped to the grid; false
  // when it touches none.
  bool cellsOf(float left, float top, float right, float bottom, int& x0, int& y0, int& x1, int& y1) const {
    x0 = std::max(0, static_cast<int>(std::floor(left / cell_width)));
    y0 = std::max(0, static_cast<int>(std::floor(top / cell_height)));
    x1 = std::min(columns - 1, static_cast<int>(std::floor(right / cell_width)));
    y1 = std::min(rows - 1, static_cast<int>(std::floor(bottom / cell_height)));
    return x0 <= x1 && y0 <= y1 && std::isfinite(left) && std::isfinite(right) && std::isfinite(top) &&
           std::isfinite(bottom);
  }

  struct Extent {
    float left;
    float top;
    float right;
    float bottom;
  };

  static Extent extentOf(const sf::Vertex* p_first, std::size_t count) {
    Extent e{p_first[0].position.x, p_first[0].position.y, p_first[0].position.x, p_first[0].position.y};
    for (std::size_t i = 1; i < count; i++) {
      e.left = std::min(e.left, p_first[i].position.x);
      e.right = std::max(e.right, p_first[i].position.x);
      e.top = std::min(e.top, p_first[i].position.y);
      e.bottom = std::max(e.bottom, p_first[i].position.y);
    }
    return e;
  }

  bool coversInk(const sf::Vertex* p_first, std::size_t count) const {
    if (all_inked) {
      return true;
    }
    const auto [left, top, right, bottom] = extentOf(p_first, count);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!cellsOf(left, top, right, bottom, x0, y0, x1, y1)) {
      return false;
    }
    for (int y = y0; y <= y1; y++) {
      const std::uint32_t* p_row = inked.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
      for (int x = x0; x <= x1; x++) {
        if (p_row[x] == frame) {
          return true;
        }
      }
    }
    return false;
  }

  // Marks the cells under some vertices as inked.
  void ink(const sf::Vertex* p_first, std::size_t count) {
    const auto [left, top, right, bottom] = extentOf(p_first, count);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!cellsOf(left, top, right, bottom, x0, y0, x1, y1)) {
      return;
    }
    for (int y = y0; y <= y1; y++) {
      std::uint32_t* p_row = inked.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
      for (int x = x0; x <= x1; x++) {
        p_row[x] = frame;
      }
    }
  }

  // The glyphs of the character size in use, looked up once each.
  std::array<sf::Glyph, 256> glyphs{};
  std::bitset<256> known;

  const sf::Glyph& glyph(char ch) {
    const auto index = static_cast<unsigned char>(ch);
    if (!known[index]) {
      // As sf::Text reads a char: through the locale, to one code point.
      glyphs[index] = p_font->getGlyph(sf::String(ch)[0], character_size, true);
      known[index] = true;
    }
    return glyphs[index];
  }

  // The slot of a place, replacing the glyph that stood there in this layer.
  std::uint32_t& slotAt(const Vector& cell) {
    const float x = cell.getX();
    const float y = cell.getY();
    if (x >= 0.0f && y >= 0.0f && x < static_cast<float>(columns) && y < static_cast<float>(rows) &&
        x == std::floor(x) && y == std::floor(y)) {
      const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
                                static_cast<std::size_t>(x);
      if (slot_layer[index] != layer) {
        slot_layer[index] = layer;
        slot[index] = NO_GLYPH;
      }
      return slot[index];
    }
    return other_slots.try_emplace(positionKey(cell), NO_GLYPH).first->second;
  }
};

CellBatch::CellBatch() : m_p_state(std::make_unique<State>()) {}

CellBatch::~CellBatch() = default;

void CellBatch::reset(const sf::Font* p_font, unsigned character_size, Color background, float cell_width,
                      float cell_height, int columns, int rows) {
  State& s = *m_p_state;
  s.p_font = p_font;
  s.character_size = character_size;
  s.background = colorToSFML(background);
  s.cell_width = cell_width;
  s.cell_height = cell_height;
  s.columns = columns > 0 ? columns : 0;
  s.rows = rows > 0 ? rows : 0;
  const std::size_t cells = static_cast<std::size_t>(s.columns) * static_cast<std::size_t>(s.rows);
  s.slot.assign(cells, NO_GLYPH);
  s.slot_layer.assign(cells, 0);
  s.layer = 1;
  s.inked.assign(cells, 0);
  s.frame = 1;
  s.all_inked = true;
  s.known.reset();
  clear();
}

void CellBatch::addCell(const Vector& cell, const Vector& pixel_position, char ch, std::uint8_t r,
                        std::uint8_t g, std::uint8_t b, float angle) {
  State& s = *m_p_state;
  // The same geometry as a rectangle shape and a one-letter text, each turned
  // about its own position.
  sf::Transform background;
  background.translate({pixel_position.getX() - s.cell_width * BACKGROUND_LEFT,
                        pixel_position.getY() + s.cell_height * BACKGROUND_DOWN});
  sf::Transform text;
  text.translate({pixel_position.getX(), pixel_position.getY()});
  if (angle != 0.0f) {
    background.rotate(sf::radians(angle * DEGREES_TO_RADIANS));
    text.rotate(sf::radians(angle * DEGREES_TO_RADIANS));
  }
  appendQuad(s.vertices, background, {0.0f, 0.0f}, {s.cell_width, s.cell_height}, s.background, {1.0f, 1.0f},
             {1.0f, 1.0f});
  // Over nothing but background, a background changes nothing: left out.
  if (!s.coversInk(s.vertices.data() + s.vertices.size() - QUAD, QUAD)) {
    s.vertices.resize(s.vertices.size() - QUAD);
  }

  // This cell's background covers whatever glyph stood here before.
  std::uint32_t& slot = s.slotAt(cell);
  if (slot != NO_GLYPH) {
    s.replaced[slot] = true;
  }
  slot = NO_GLYPH;
  // A text leaves white space and line ends without a glyph.
  if (ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r' || s.p_font == nullptr) {
    return;
  }
  const sf::Glyph& glyph = s.glyph(ch);
  // sf::Text pads every glyph by a pixel and stands it on a baseline one
  // character size down.
  const float padding = 1.0f;
  const float baseline = static_cast<float>(s.character_size);
  const sf::FloatRect& bounds = glyph.bounds;
  const sf::IntRect& texture = glyph.textureRect;
  // Sums in sf::Text's own order, so every vertex lands on the same float.
  const float left = bounds.position.x - padding;
  const float top = bounds.position.y - padding;
  const float right = bounds.position.x + bounds.size.x + padding;
  const float bottom = bounds.position.y + bounds.size.y + padding;
  slot = static_cast<std::uint32_t>(s.replaced.size());
  s.replaced.push_back(false);
  appendQuad(s.layer_glyphs, text, {left, baseline + top}, {right, baseline + bottom}, sf::Color(r, g, b, 255),
             {static_cast<float>(texture.position.x) - padding, static_cast<float>(texture.position.y) - padding},
             {static_cast<float>(texture.position.x + texture.size.x) + padding,
              static_cast<float>(texture.position.y + texture.size.y) + padding});
}

void CellBatch::addFigure(std::span<const Vector> fan, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                          std::uint8_t alpha) {
  if (fan.size() < 3) {
    return;
  }
  endLayer();
  State& s = *m_p_state;
  // The fan's triangles, untextured as backgrounds are: the white corner.
  const sf::Color color(r, g, b, alpha);
  const sf::Vector2f white(1.0f, 1.0f);
  const sf::Vector2f centre(fan[0].getX(), fan[0].getY());
  const std::size_t first = s.vertices.size();
  for (std::size_t i = 1; i + 1 < fan.size(); i++) {
    s.vertices.push_back({centre, color, white});
    s.vertices.push_back({{fan[i].getX(), fan[i].getY()}, color, white});
    s.vertices.push_back({{fan[i + 1].getX(), fan[i + 1].getY()}, color, white});
  }
  if (!s.all_inked) {
    s.ink(s.vertices.data() + first, s.vertices.size() - first);
  }
}

void CellBatch::endLayer() {
  State& s = *m_p_state;
  for (std::size_t i = 0; i < s.replaced.size(); i++) {
    if (!s.replaced[i]) {
      const auto first = s.layer_glyphs.begin() + static_cast<std::ptrdiff_t>(i * QUAD);
      s.vertices.insert(s.vertices.end(), first, first + QUAD);
      if (!s.all_inked) {
        s.ink(&*first, QUAD);
      }
    }
  }
  s.layer_glyphs.clear();
  s.replaced.clear();
  if (!s.other_slots.empty()) {
    s.other_slots.clear();
  }
  s.layer++;
}

void CellBatch::drawOn(sf::RenderTarget& target) {
  endLayer();
  State& s = *m_p_state;
  if (s.vertices.empty() || s.p_font == nullptr) {
    s.vertices.clear();
    s.all_inked = true;
    return;
  }
  sf::RenderStates states;
  states.texture = &s.p_font->getTexture(s.character_size);
  states.coordinateType = sf::CoordinateType::Pixels;
  target.draw(s.vertices.data(), s.vertices.size(), sf::PrimitiveType::Triangles, states);
  s.vertices.clear();
  // Whatever else draws on the window may come next.
  s.all_inked = true;
}

void CellBatch::startFrame() {
  State& s = *m_p_state;
  s.frame++;
  s.all_inked = false;
}

void CellBatch::clear() {
  State& s = *m_p_state;
  s.vertices.clear();
  s.layer_glyphs.clear();
  s.replaced.clear();
  s.other_slots.clear();
  s.layer++;
}

// Rasterizing every glyph at every smaller size is what start-up would wait
// for, so a size is first tried with the glyphs that reach farthest at the
// drawing size: if those do not fit, the size does not, and only a size that
// passes them is checked glyph by glyph. The answer is the same as checking
// every glyph at every size.
CellBatch::GlyphFit CellBatch::glyphFit() const {
  const State& s = *m_p_state;
  const float room = s.cell_width - s.cell_width * BACKGROUND_LEFT;
  const float side = std::min(s.cell_width, s.cell_height);
  // Glyphs stand on a baseline one character size below the cell's top.
  const auto reach = [&s](unsigned size, std::span<const char32_t> codes, std::array<char32_t, 3>* p_farthest) {
    Reach ink{0.0f, static_cast<float>(size), 0.0f};
    for (const char32_t code : codes) {
      const sf::FloatRect bounds = s.p_font->getGlyph(code, size, true).bounds;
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
  const auto down = [&s](const Reach& ink) { return ink.top >= 0.0f && ink.bottom <= s.cell_height; };
  const auto fitsBoth = [&](const Reach& ink) { return across(ink) && down(ink); };
  GlyphFit fit;
  if (s.p_font == nullptr) {
    return fit;
  }
  std::array<char32_t, 94> printable{};
  std::iota(printable.begin(), printable.end(), U'!');
  std::array<char32_t, 3> farthest{U'!', U'!', U'!'};
  fit.reach = reach(s.character_size, printable, &farthest);
  fit.across = across(fit.reach);
  fit.down = down(fit.reach);
  unsigned fits = s.character_size;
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

std::size_t CellBatch::pendingVertices() const {
  return m_p_state->vertices.size() + m_p_state->layer_glyphs.size();
}

}  // namespace ob
