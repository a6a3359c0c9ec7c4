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

#include "display/BoxDrawing.h"
#include "display/Tileset.h"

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
  Tileset* p_tileset = nullptr;
  unsigned character_size = 0;
  sf::Color background = sf::Color::Black;
  float cell_width = 1.0f;
  float cell_height = 1.0f;
  int columns = 0;
  int rows = 0;
  // Where a cell's box lies from its pixel position, in cells: a font's
  // glyphs stand higher than their box, a tileset's tiles fill it.
  float box_left = BACKGROUND_LEFT;
  float box_down = BACKGROUND_DOWN;
  // An opaque white texel of the texture, for everything drawn untextured.
  sf::Vector2f white{1.0f, 1.0f};
  // How thick a light line of a box-drawing character is, in grid pixels.
  float light = 1.0f;
  float pixel_scale = 1.0f;

  // Every earlier layer whole, then this layer's backgrounds.
  std::vector<sf::Vertex> vertices;
  // This layer's glyphs (a quad, or a shape's pieces), and which of them a
  // later cell replaced.
  struct Run {
    std::uint32_t first;
    std::uint32_t count;
    std::int32_t grid;  // the grid cell it stands in, or -1
    bool replaced;
  };
  std::vector<sf::Vertex> layer_glyphs;
  std::vector<Run> runs;
  // The glyph an earlier layer left in a grid cell, where it lies in
  // `vertices`: a later layer's cell there hides it. Valid where stamped
  // with the present batch.
  std::vector<std::uint32_t> below_first;
  std::vector<std::uint32_t> below_count;
  std::vector<std::uint32_t> below_batch;
  std::uint32_t batch = 1;
  std::vector<BoxDrawing::Piece> pieces;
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

  // The glyphs of the character size in use, looked up once each: Latin-1
  // in a table, the rest by code point.
  std::array<sf::Glyph, 256> glyphs{};
  std::bitset<256> known;
  std::unordered_map<char32_t, sf::Glyph> other_glyphs;

  const sf::Glyph& glyph(char32_t code) {
    if (code < 256) {
      if (!known[code]) {
        glyphs[code] = p_font->getGlyph(code, character_size, true);
        known[code] = true;
      }
      return glyphs[code];
    }
    const auto found = other_glyphs.find(code);
    if (found != other_glyphs.end()) {
      return found->second;
    }
    return other_glyphs.emplace(code, p_font->getGlyph(code, character_size, true)).first->second;
  }

  // The grid cell at a place, or -1 when it is not a whole cell of the grid.
  std::int32_t gridIndex(const Vector& cell) const {
    const float x = cell.getX();
    const float y = cell.getY();
    if (x >= 0.0f && y >= 0.0f && x < static_cast<float>(columns) && y < static_cast<float>(rows) &&
        x == std::floor(x) && y == std::floor(y)) {
      return static_cast<std::int32_t>(static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
                                       static_cast<std::size_t>(x));
    }
    return -1;
  }

  // A later layer's cell hides whatever glyph an earlier layer left there,
  // ink reaching past its box included: its triangles are folded to a point.
  void hideBelow(std::int32_t grid) {
    const auto index = static_cast<std::size_t>(grid);
    if (below_batch[index] != batch) {
      return;
    }
    below_batch[index] = 0;
    const std::size_t first = below_first[index];
    const sf::Vector2f point = vertices[first].position;
    for (std::size_t i = first; i < first + below_count[index]; i++) {
      vertices[i].position = point;
    }
  }

  // The slot of a place, replacing the glyph that stood there in this layer.
  std::uint32_t& slotAt(const Vector& cell, std::int32_t grid) {
    if (grid >= 0) {
      const auto index = static_cast<std::size_t>(grid);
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
  s.p_tileset = nullptr;
  s.box_left = BACKGROUND_LEFT;
  s.box_down = BACKGROUND_DOWN;
  s.white = {1.0f, 1.0f};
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
  s.below_first.assign(cells, 0);
  s.below_count.assign(cells, 0);
  s.below_batch.assign(cells, 0);
  s.inked.assign(cells, 0);
  s.frame = 1;
  s.all_inked = true;
  s.known.reset();
  s.other_glyphs.clear();
  setPixelScale(s.pixel_scale);
  clear();
}

void CellBatch::useTileset(Tileset* p_tileset) {
  State& s = *m_p_state;
  s.p_tileset = p_tileset;
  s.box_left = p_tileset != nullptr ? 0.0f : BACKGROUND_LEFT;
  s.box_down = p_tileset != nullptr ? 0.0f : BACKGROUND_DOWN;
  s.white = p_tileset != nullptr ? sf::Vector2f(p_tileset->whiteX(), p_tileset->whiteY()) : sf::Vector2f(1.0f, 1.0f);
  clear();
}

void CellBatch::setPixelScale(float window_pixels_per_grid_pixel) {
  State& s = *m_p_state;
  s.pixel_scale = window_pixels_per_grid_pixel > 0.0f ? window_pixels_per_grid_pixel : 1.0f;
  // An eighth of the cell's narrower side, and never thinner than one pixel
  // of the window, so a line never falls between pixels.
  s.light = std::max(1.0f / s.pixel_scale, std::round(std::min(s.cell_width, s.cell_height) / 8.0f));
}

void CellBatch::addCell(const Vector& cell, const Vector& pixel_position, char32_t code, std::uint8_t r,
                        std::uint8_t g, std::uint8_t b, float angle, std::optional<Rgb> paper) {
  State& s = *m_p_state;
  // The same geometry as a rectangle shape and a one-letter text, each turned
  // about its own position.
  sf::Transform background;
  background.translate({pixel_position.getX() - s.cell_width * s.box_left,
                        pixel_position.getY() + s.cell_height * s.box_down});
  sf::Transform text;
  text.translate({pixel_position.getX(), pixel_position.getY()});
  if (angle != 0.0f) {
    background.rotate(sf::radians(angle * DEGREES_TO_RADIANS));
    text.rotate(sf::radians(angle * DEGREES_TO_RADIANS));
  }
  const sf::Color paper_color = paper ? sf::Color(paper->r, paper->g, paper->b) : s.background;
  appendQuad(s.vertices, background, {0.0f, 0.0f}, {s.cell_width, s.cell_height}, paper_color, s.white, s.white);
  const sf::Vertex* const p_background = s.vertices.data() + s.vertices.size() - QUAD;
  if (paper_color != s.background) {
    // A background of its own colour is ink for whatever lies over it.
    if (!s.all_inked) {
      s.ink(p_background, QUAD);
    }
  } else if (!s.coversInk(p_background, QUAD)) {
    // Over nothing but background, a background changes nothing: left out.
    s.vertices.resize(s.vertices.size() - QUAD);
  }

  const std::int32_t grid = s.gridIndex(cell);
  if (grid >= 0) {
    s.hideBelow(grid);
  }
  // This cell's background covers whatever glyph stood here before.
  std::uint32_t& slot = s.slotAt(cell, grid);
  if (slot != NO_GLYPH) {
    s.runs[slot].replaced = true;
  }
  slot = NO_GLYPH;
  // A text leaves white space and line ends without a glyph.
  if (code == ' ' || code == '\n' || code == '\t' || code == '\r' || (s.p_font == nullptr && s.p_tileset == nullptr)) {
    return;
  }
  const auto first = static_cast<std::uint32_t>(s.layer_glyphs.size());
  const sf::Color ink(r, g, b, 255);
  if (BoxDrawing::isShape(code)) {
    addShape(cell, pixel_position, code, ink, paper_color, angle);
  } else if (s.p_tileset != nullptr) {
    const int tile = s.p_tileset->tileOf(code).value_or(Tileset::FALLBACK_TILE);
    const auto width = static_cast<float>(s.p_tileset->tileWidth());
    const auto height = static_cast<float>(s.p_tileset->tileHeight());
    const sf::Vector2f uv(static_cast<float>(tile % 16) * width, static_cast<float>(tile / 16) * height);
    appendQuad(s.layer_glyphs, background, {0.0f, 0.0f}, {s.cell_width, s.cell_height}, ink, uv,
               {uv.x + width, uv.y + height});
  } else {
    const sf::Glyph& glyph = s.glyph(code);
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
    appendQuad(s.layer_glyphs, text, {left, baseline + top}, {right, baseline + bottom}, ink,
               {static_cast<float>(texture.position.x) - padding, static_cast<float>(texture.position.y) - padding},
               {static_cast<float>(texture.position.x + texture.size.x) + padding,
                static_cast<float>(texture.position.y + texture.size.y) + padding});
  }
  slot = static_cast<std::uint32_t>(s.runs.size());
  s.runs.push_back({first, static_cast<std::uint32_t>(s.layer_glyphs.size()) - first, grid, false});
}

// Box drawing and blocks fill the cell's box exactly: its edges are reckoned
// from the cell's own place and the next one's, as the neighbours reckon
// theirs, so the two meet on the same float and leave no gap.
void CellBatch::addShape(const Vector& cell, const Vector& pixel_position, char32_t code, sf::Color ink,
                         sf::Color paper, float angle) {
  State& s = *m_p_state;
  const float left = pixel_position.getX() - s.cell_width * s.box_left;
  const float top = pixel_position.getY() + s.cell_height * s.box_down;
  const float right = (cell.getX() + 1.0f) * s.cell_width - s.cell_width * s.box_left;
  const float bottom = (cell.getY() + 1.0f) * s.cell_height + s.cell_height * s.box_down;
  s.pieces.clear();
  BoxDrawing::pieces(code, left, top, right, bottom, s.light, s.pieces);
  sf::Transform turn;
  if (angle != 0.0f) {
    turn.rotate(sf::radians(angle * DEGREES_TO_RADIANS), {left, top});
  }
  s.layer_glyphs.reserve(s.layer_glyphs.size() + s.pieces.size() * QUAD);
  for (const BoxDrawing::Piece& piece : s.pieces) {
    // A shade is its share of the ink over the cell's background.
    const auto mix = [&piece](std::uint8_t over, std::uint8_t under) {
      return static_cast<std::uint8_t>(std::lround(static_cast<float>(over) * piece.coverage +
                                                   static_cast<float>(under) * (1.0f - piece.coverage)));
    };
    const sf::Color color =
        piece.coverage == 1.0f ? ink : sf::Color(mix(ink.r, paper.r), mix(ink.g, paper.g), mix(ink.b, paper.b), 255);
    const auto corner = [&](std::size_t i) {
      const sf::Vector2f point(piece.corners[2 * i], piece.corners[2 * i + 1]);
      return angle == 0.0f ? point : turn.transformPoint(point);
    };
    for (const std::size_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
      s.layer_glyphs.push_back({corner(i), color, s.white});
    }
  }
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
  const sf::Vector2f white = s.white;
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
  for (const State::Run& run : s.runs) {
    if (run.replaced) {
      continue;
    }
    const auto first = s.layer_glyphs.begin() + static_cast<std::ptrdiff_t>(run.first);
    const auto at = static_cast<std::uint32_t>(s.vertices.size());
    s.vertices.insert(s.vertices.end(), first, first + static_cast<std::ptrdiff_t>(run.count));
    if (!s.all_inked) {
      s.ink(&*first, run.count);
    }
    if (run.grid >= 0) {
      const auto index = static_cast<std::size_t>(run.grid);
      s.below_first[index] = at;
      s.below_count[index] = run.count;
      s.below_batch[index] = s.batch;
    }
  }
  s.layer_glyphs.clear();
  s.runs.clear();
  if (!s.other_slots.empty()) {
    s.other_slots.clear();
  }
  s.layer++;
}

void CellBatch::drawOn(sf::RenderTarget& target) {
  endLayer();
  State& s = *m_p_state;
  // What was drawn is out of reach: nothing of it is hidden any more.
  s.batch++;
  if (s.vertices.empty() || (s.p_font == nullptr && s.p_tileset == nullptr)) {
    s.vertices.clear();
    s.all_inked = true;
    return;
  }
  sf::RenderStates states;
  states.texture = s.p_tileset != nullptr ? &s.p_tileset->texture() : &s.p_font->getTexture(s.character_size);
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
  s.runs.clear();
  s.other_slots.clear();
  s.layer++;
  s.batch++;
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
