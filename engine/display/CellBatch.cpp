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

// Four concerns that change apart: how cells look, the glyphs looked up,
// the layers' replacing, and which cells hold ink this frame.
struct CellBatch::State {
  // What cells are drawn with and how big they are: what reset and
  // useTileset set. Backgrounds sample the glyph texture's opaque white
  // corner, which SFML reserves in every glyph texture, so they keep their
  // colour exactly and share the glyphs' one draw call.
  struct Look {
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
    float box_left = CellBatch::BACKGROUND_LEFT;
    float box_down = CellBatch::BACKGROUND_DOWN;
    // An opaque white texel of the texture, for everything drawn untextured.
    sf::Vector2f white{1.0f, 1.0f};
    // How thick a light line of a box-drawing character is, in grid pixels.
    float light = 1.0f;
    float pixel_scale = 1.0f;

    [[nodiscard]] bool hasGlyphs() const { return p_font != nullptr || p_tileset != nullptr; }

    // The grid cell at a place, or -1 when it is not a whole cell of the grid.
    [[nodiscard]] std::int32_t gridIndex(const Vector& cell) const {
      const float x = cell.getX();
      const float y = cell.getY();
      if (x >= 0.0f && y >= 0.0f && x < static_cast<float>(columns) && y < static_cast<float>(rows) &&
          x == std::floor(x) && y == std::floor(y)) {
        return static_cast<std::int32_t>(static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
                                         static_cast<std::size_t>(x));
      }
      return -1;
    }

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
  };

  // The glyphs of the character size in use, looked up once each: Latin-1 in
  // a table, the rest by code point.
  class GlyphCache {
   public:
    void clear() {
      m_known.reset();
      m_others.clear();
    }

    const sf::Glyph& glyph(const sf::Font& font, unsigned character_size, char32_t code) {
      if (code < 256) {
        if (!m_known[code]) {
          m_latin1[code] = font.getGlyph(code, character_size, true);
          m_known[code] = true;
        }
        return m_latin1[code];
      }
      const auto found = m_others.find(code);
      if (found != m_others.end()) {
        return found->second;
      }
      return m_others.emplace(code, font.getGlyph(code, character_size, true)).first->second;
    }

   private:
    std::array<sf::Glyph, 256> m_latin1{};
    std::bitset<256> m_known;
    std::unordered_map<char32_t, sf::Glyph> m_others;
  };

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

  // Cells where this frame's window holds more than its background: the ink
  // of earlier layers, stamped with the frame. A background over none of them
  // changes no pixel and is left out. Until the frame is known to have started
  // clean, and once anything else may have drawn on the window, all of it
  // counts.
  struct InkedCells {
    std::vector<std::uint32_t> cells;
    std::uint32_t frame = 1;
    bool all = true;

    [[nodiscard]] bool covers(const Look& look, const sf::Vertex* p_first, std::size_t count) const {
      if (all) {
        return true;
      }
      const auto [left, top, right, bottom] = extentOf(p_first, count);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (!look.cellsOf(left, top, right, bottom, x0, y0, x1, y1)) {
        return false;
      }
      for (int y = y0; y <= y1; y++) {
        const std::uint32_t* p_row = cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(look.columns);
        for (int x = x0; x <= x1; x++) {
          if (p_row[x] == frame) {
            return true;
          }
        }
      }
      return false;
    }

    // Marks the cells under some vertices as inked.
    void ink(const Look& look, const sf::Vertex* p_first, std::size_t count) {
      if (all) {
        return;
      }
      const auto [left, top, right, bottom] = extentOf(p_first, count);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (!look.cellsOf(left, top, right, bottom, x0, y0, x1, y1)) {
        return;
      }
      for (int y = y0; y <= y1; y++) {
        std::uint32_t* p_row = cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(look.columns);
        for (int x = x0; x <= x1; x++) {
          p_row[x] = frame;
        }
      }
    }
  };

  // The layer being added: its glyphs (a quad, or a shape's pieces) and which
  // of them a later cell replaced; and the glyph each earlier layer left in a
  // grid cell, which a later layer's cell there hides.
  struct Layers {
    struct Run {
      std::uint32_t first;
      std::uint32_t count;
      std::int32_t grid;  // the grid cell it stands in, or -1
      bool replaced;
    };
    std::vector<sf::Vertex> glyphs;
    std::vector<Run> runs;
    // Where the earlier glyph lies in the batch's vertices; valid where
    // stamped with the present batch.
    std::vector<std::uint32_t> below_first;
    std::vector<std::uint32_t> below_count;
    std::vector<std::uint32_t> below_batch;
    std::uint32_t batch = 1;
    // The glyph standing at a place in this layer: whole cells of the grid in
    // a table (valid where stamped with this layer), other places by their
    // exact position.
    std::vector<std::uint32_t> slot;
    std::vector<std::uint32_t> slot_layer;
    std::unordered_map<std::uint64_t, std::uint32_t> other_slots;
    std::uint32_t layer = 1;

    void reset(std::size_t cells) {
      slot.assign(cells, NO_GLYPH);
      slot_layer.assign(cells, 0);
      layer = 1;
      below_first.assign(cells, 0);
      below_count.assign(cells, 0);
      below_batch.assign(cells, 0);
    }

    // A later layer's cell hides whatever glyph an earlier layer left there,
    // ink reaching past its box included: its triangles are folded to a point.
    void hideBelow(std::int32_t grid, std::vector<sf::Vertex>& vertices) {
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

  Look look;
  GlyphCache glyphs;
  Layers layers;
  InkedCells inked;
  // Every earlier layer whole, then this layer's backgrounds.
  std::vector<sf::Vertex> vertices;
  // What the last draw drew, when it is known whole.
  std::vector<sf::Vertex> drawn;
  bool drawn_known = false;
  std::vector<BoxDrawing::Piece> pieces;
};

CellBatch::CellBatch() : m_p_state(std::make_unique<State>()) {}

CellBatch::~CellBatch() = default;

void CellBatch::reset(const sf::Font* p_font, unsigned character_size, Color background, float cell_width,
                      float cell_height, int columns, int rows) {
  State& s = *m_p_state;
  s.look.p_font = p_font;
  s.look.p_tileset = nullptr;
  s.look.box_left = BACKGROUND_LEFT;
  s.look.box_down = BACKGROUND_DOWN;
  s.look.white = {1.0f, 1.0f};
  s.look.character_size = character_size;
  s.look.background = colorToSFML(background);
  s.look.cell_width = cell_width;
  s.look.cell_height = cell_height;
  s.look.columns = columns > 0 ? columns : 0;
  s.look.rows = rows > 0 ? rows : 0;
  const std::size_t cells = static_cast<std::size_t>(s.look.columns) * static_cast<std::size_t>(s.look.rows);
  s.layers.reset(cells);
  s.inked.cells.assign(cells, 0);
  s.inked.frame = 1;
  s.inked.all = true;
  s.glyphs.clear();
  s.drawn_known = false;
  setPixelScale(s.look.pixel_scale);
  clear();
}

void CellBatch::useTileset(Tileset* p_tileset) {
  State& s = *m_p_state;
  s.look.p_tileset = p_tileset;
  s.look.box_left = p_tileset != nullptr ? 0.0f : BACKGROUND_LEFT;
  s.look.box_down = p_tileset != nullptr ? 0.0f : BACKGROUND_DOWN;
  s.look.white = p_tileset != nullptr ? sf::Vector2f(p_tileset->whiteX(), p_tileset->whiteY()) : sf::Vector2f(1.0f, 1.0f);
  s.drawn_known = false;
  clear();
}

void CellBatch::setPixelScale(float window_pixels_per_grid_pixel) {
  State& s = *m_p_state;
  s.look.pixel_scale = window_pixels_per_grid_pixel > 0.0f ? window_pixels_per_grid_pixel : 1.0f;
  // An eighth of the cell's narrower side, and never thinner than one pixel
  // of the window, so a line never falls between pixels.
  s.look.light = std::max(1.0f / s.look.pixel_scale, std::round(std::min(s.look.cell_width, s.look.cell_height) / 8.0f));
  s.drawn_known = false;
}

void CellBatch::addCell(const Vector& cell, const Vector& pixel_position, char32_t code, std::uint8_t r,
                        std::uint8_t g, std::uint8_t b, float angle, std::optional<Rgb> paper) {
  State& s = *m_p_state;
  // The same geometry as a rectangle shape and a one-letter text, each turned
  // about its own position.
  sf::Transform background;
  background.translate({pixel_position.getX() - s.look.cell_width * s.look.box_left,
                        pixel_position.getY() + s.look.cell_height * s.look.box_down});
  sf::Transform text;
  text.translate({pixel_position.getX(), pixel_position.getY()});
  if (angle != 0.0f) {
    background.rotate(sf::radians(angle * DEGREES_TO_RADIANS));
    text.rotate(sf::radians(angle * DEGREES_TO_RADIANS));
  }
  const sf::Color paper_color = paper ? sf::Color(paper->r, paper->g, paper->b) : s.look.background;
  appendQuad(s.vertices, background, {0.0f, 0.0f}, {s.look.cell_width, s.look.cell_height}, paper_color, s.look.white, s.look.white);
  const sf::Vertex* const p_background = s.vertices.data() + s.vertices.size() - QUAD;
  if (paper_color != s.look.background) {
    // A background of its own colour is ink for whatever lies over it.
    s.inked.ink(s.look, p_background, QUAD);
  } else if (!s.inked.covers(s.look, p_background, QUAD)) {
    // Over nothing but background, a background changes nothing: left out.
    s.vertices.resize(s.vertices.size() - QUAD);
  }

  const std::int32_t grid = s.look.gridIndex(cell);
  if (grid >= 0) {
    s.layers.hideBelow(grid, s.vertices);
  }
  // This cell's background covers whatever glyph stood here before.
  std::uint32_t& slot = s.layers.slotAt(cell, grid);
  if (slot != NO_GLYPH) {
    s.layers.runs[slot].replaced = true;
  }
  slot = NO_GLYPH;
  // A text leaves white space and line ends without a glyph.
  if (code == ' ' || code == '\n' || code == '\t' || code == '\r' || !s.look.hasGlyphs()) {
    return;
  }
  const auto first = static_cast<std::uint32_t>(s.layers.glyphs.size());
  const sf::Color ink(r, g, b, 255);
  if (BoxDrawing::isShape(code)) {
    addShape(cell, pixel_position, code, ink, paper_color, angle);
  } else if (s.look.p_tileset != nullptr) {
    const int tile = s.look.p_tileset->tileOf(code).value_or(Tileset::FALLBACK_TILE);
    const auto width = static_cast<float>(s.look.p_tileset->tileWidth());
    const auto height = static_cast<float>(s.look.p_tileset->tileHeight());
    const sf::Vector2f uv(static_cast<float>(tile % 16) * width, static_cast<float>(tile / 16) * height);
    appendQuad(s.layers.glyphs, background, {0.0f, 0.0f}, {s.look.cell_width, s.look.cell_height}, ink, uv,
               {uv.x + width, uv.y + height});
  } else {
    const sf::Glyph& glyph = s.glyphs.glyph(*s.look.p_font, s.look.character_size, code);
    // sf::Text pads every glyph by a pixel and stands it on a baseline one
    // character size down.
    const float padding = 1.0f;
    const float baseline = static_cast<float>(s.look.character_size);
    const sf::FloatRect& bounds = glyph.bounds;
    const sf::IntRect& texture = glyph.textureRect;
    // Sums in sf::Text's own order, so every vertex lands on the same float.
    const float left = bounds.position.x - padding;
    const float top = bounds.position.y - padding;
    const float right = bounds.position.x + bounds.size.x + padding;
    const float bottom = bounds.position.y + bounds.size.y + padding;
    appendQuad(s.layers.glyphs, text, {left, baseline + top}, {right, baseline + bottom}, ink,
               {static_cast<float>(texture.position.x) - padding, static_cast<float>(texture.position.y) - padding},
               {static_cast<float>(texture.position.x + texture.size.x) + padding,
                static_cast<float>(texture.position.y + texture.size.y) + padding});
  }
  slot = static_cast<std::uint32_t>(s.layers.runs.size());
  s.layers.runs.push_back({first, static_cast<std::uint32_t>(s.layers.glyphs.size()) - first, grid, false});
}

// Box drawing and blocks fill the cell's box exactly: its edges are reckoned
// from the cell's own place and the next one's, as the neighbours reckon
// theirs, so the two meet on the same float and leave no gap.
void CellBatch::addShape(const Vector& cell, const Vector& pixel_position, char32_t code, sf::Color ink,
                         sf::Color paper, float angle) {
  State& s = *m_p_state;
  const float left = pixel_position.getX() - s.look.cell_width * s.look.box_left;
  const float top = pixel_position.getY() + s.look.cell_height * s.look.box_down;
  const float right = (cell.getX() + 1.0f) * s.look.cell_width - s.look.cell_width * s.look.box_left;
  const float bottom = (cell.getY() + 1.0f) * s.look.cell_height + s.look.cell_height * s.look.box_down;
  s.pieces.clear();
  BoxDrawing::pieces(code, left, top, right, bottom, s.look.light, s.pieces);
  sf::Transform turn;
  if (angle != 0.0f) {
    turn.rotate(sf::radians(angle * DEGREES_TO_RADIANS), {left, top});
  }
  s.layers.glyphs.reserve(s.layers.glyphs.size() + s.pieces.size() * QUAD);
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
      s.layers.glyphs.push_back({corner(i), color, s.look.white});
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
  const sf::Vector2f white = s.look.white;
  const sf::Vector2f centre(fan[0].getX(), fan[0].getY());
  const std::size_t first = s.vertices.size();
  for (std::size_t i = 1; i + 1 < fan.size(); i++) {
    s.vertices.push_back({centre, color, white});
    s.vertices.push_back({{fan[i].getX(), fan[i].getY()}, color, white});
    s.vertices.push_back({{fan[i + 1].getX(), fan[i + 1].getY()}, color, white});
  }
  s.inked.ink(s.look, s.vertices.data() + first, s.vertices.size() - first);
}

void CellBatch::endLayer() {
  State& s = *m_p_state;
  for (const State::Layers::Run& run : s.layers.runs) {
    if (run.replaced) {
      continue;
    }
    const auto first = s.layers.glyphs.begin() + static_cast<std::ptrdiff_t>(run.first);
    const auto at = static_cast<std::uint32_t>(s.vertices.size());
    s.vertices.insert(s.vertices.end(), first, first + static_cast<std::ptrdiff_t>(run.count));
    s.inked.ink(s.look, &*first, run.count);
    if (run.grid >= 0) {
      const auto index = static_cast<std::size_t>(run.grid);
      s.layers.below_first[index] = at;
      s.layers.below_count[index] = run.count;
      s.layers.below_batch[index] = s.layers.batch;
    }
  }
  s.layers.glyphs.clear();
  s.layers.runs.clear();
  if (!s.layers.other_slots.empty()) {
    s.layers.other_slots.clear();
  }
  s.layers.layer++;
}

void CellBatch::drawOn(sf::RenderTarget& target) {
  endLayer();
  State& s = *m_p_state;
  // What was drawn is out of reach: nothing of it is hidden any more.
  s.layers.batch++;
  if (s.vertices.empty() || !s.look.hasGlyphs()) {
    s.drawn.clear();
    s.drawn_known = true;
    s.vertices.clear();
    s.inked.all = true;
    return;
  }
  sf::RenderStates states;
  states.texture = s.look.p_tileset != nullptr ? &s.look.p_tileset->texture() : &s.look.p_font->getTexture(s.look.character_size);
  states.coordinateType = sf::CoordinateType::Pixels;
  target.draw(s.vertices.data(), s.vertices.size(), sf::PrimitiveType::Triangles, states);
  // Copied for the next frame to be compared with. Swapping the two buffers
  // instead measured twice as slow per tileset frame (2.4 against 5.5 ms at
  // 80 x 24): the vertices stay in the one buffer.
  s.drawn.assign(s.vertices.begin(), s.vertices.end());
  s.drawn_known = true;
  s.vertices.clear();
  // Whatever else draws on the window may come next.
  s.inked.all = true;
}

void CellBatch::startFrame() {
  State& s = *m_p_state;
  s.inked.frame++;
  s.inked.all = false;
}

void CellBatch::clear() {
  State& s = *m_p_state;
  s.vertices.clear();
  s.layers.glyphs.clear();
  s.layers.runs.clear();
  s.layers.other_slots.clear();
  s.layers.layer++;
  s.layers.batch++;
}

bool CellBatch::repeatsLastDraw() {
  endLayer();
  const State& s = *m_p_state;
  return s.drawn_known && s.vertices.size() == s.drawn.size() &&
         (s.vertices.empty() ||
          std::memcmp(s.vertices.data(), s.drawn.data(), s.vertices.size() * sizeof(sf::Vertex)) == 0);
}

void CellBatch::forgetLastDraw() { m_p_state->drawn_known = false; }

std::size_t CellBatch::pendingVertices() const {
  return m_p_state->vertices.size() + m_p_state->layers.glyphs.size();
}

}  // namespace ob
