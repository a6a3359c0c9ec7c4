// Drawing cost in a real window: a full screen of glyphs drawn and presented,
// through the engine and through a bare drawing of the same pixels made here
// (one vertex array, one draw call, nothing else), interleaved frame by frame
// in one window so both see the same machine. Also one object's animation
// draw. Run on a virtual display.
#include <SFML/Graphics.hpp>
#include <algorithm>
#include <cstddef>
#include <utility>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "display/Sprite.h"
#include "support/BenchSupport.h"
#include "world/Object.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes its argument by value, so sorting leaves the caller's samples in the order they were
// taken. With an even count it returns the upper of the two middle values: of 300 samples, index
// 150, the 151st smallest. There must be at least one sample.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Two triangles covering a rectangle, textured from uv0 to uv1.
void quad(std::vector<sf::Vertex>& vertices, sf::Vector2f at, sf::Vector2f size, sf::Color color, sf::Vector2f uv0,
          sf::Vector2f uv1) {
  // Six vertices for each call, two triangles sharing the diagonal between the top right and
  // bottom left corners. BareGameFrame::build counts on exactly six when it cuts one glyph out of
  // its array again.
  const sf::Vector2f far(at.x + size.x, at.y + size.y);
  vertices.push_back({at, color, uv0});
  vertices.push_back({{far.x, at.y}, color, {uv1.x, uv0.y}});
  vertices.push_back({{at.x, far.y}, color, {uv0.x, uv1.y}});
  vertices.push_back({{at.x, far.y}, color, {uv0.x, uv1.y}});
  vertices.push_back({{far.x, at.y}, color, {uv1.x, uv0.y}});
  vertices.push_back({far, color, uv1});
}

// Runs from '!' to 'z' and wraps: a sum of 89 gives 'z', 90 gives '!' again, so no cell is ever a
// blank. Raising frame by one moves each cell to a different glyph, which is what makes a frame
// count as fully changed.
char glyphAt(int x, int y, int frame) { return static_cast<char>('!' + (x + y + frame) % 90); }
// Cycles through the colour values 1 to 7 along the diagonals. It does not depend on the frame, so
// only the glyphs change from one frame to the next.
ob::Color colourAt(int x, int y) { return static_cast<ob::Color>(1 + (x + y) % 7); }

// Every cell through drawCharacter, then presentFrame.
void engineFrame(int columns, int rows, int frame) {
  ob::DisplayManager& display = ob::DisplayManager::getInstance();
  for (int y = 0; y < rows; y++) {
    for (int x = 0; x < columns; x++) {
      display.drawCharacter(ob::Vector(static_cast<float>(x), static_cast<float>(y)),
                            glyphAt(x, y, frame), colourAt(x, y));
    }
  }
  display.presentFrame();
}

// The same pixels with nothing in between: every glyph's quad, one array,
// one draw call. One layer on a window just cleared to the background needs
// no backgrounds: they would cover nothing but background.
class BareDrawing {
 public:
  // Loads a font of its own, so its glyph texture is separate from whatever the engine draws with.
  // The window is only borrowed and has to exist already, hence construction after startEngine.
  explicit BareDrawing(sf::RenderWindow& window) : m_window(window), m_font(ORBANE_BENCH_FONT) {}

  void frame(int columns, int rows, int frame) {
    const ob::DisplayManager& display = ob::DisplayManager::getInstance();
    // Kept as a fraction: 1024 pixels over 80 columns make cells 12.8 pixels wide, and rounding
    // here would shift the glyphs further with each column.
    const float width = static_cast<float>(display.getHorizontalPixels()) / static_cast<float>(columns);
    const float height = static_cast<float>(display.getVerticalPixels()) / static_cast<float>(rows);
    const unsigned size = display.getCharacterSize();
    // SFML gives glyph bounds relative to the baseline, with negative y above it. Adding the
    // character size to the cell's top puts the baseline inside the cell.
    const float baseline = static_cast<float>(size);
    // Clearing keeps the vector's memory, so after the first frame of a given size the pushes
    // below no longer allocate.
    m_vertices.clear();
    for (int y = 0; y < rows; y++) {
      for (int x = 0; x < columns; x++) {
        const float px = static_cast<float>(x) * width;
        const float py = static_cast<float>(y) * height;
        const sf::Glyph& glyph = m_font.getGlyph(static_cast<char32_t>(glyphAt(x, y, frame)), size, true);
        const sf::FloatRect& b = glyph.bounds;
        const sf::IntRect& t = glyph.textureRect;
        // The quad and its texture rectangle both grow by one pixel on each side, which keeps the
        // glyph's smoothed edge without scaling it: a glyph 8 pixels wide becomes a quad 10 wide
        // showing 10 texels.
        quad(m_vertices, {px + b.position.x - 1, py + (baseline + (b.position.y - 1))},
             {b.size.x + 2, b.size.y + 2}, ob::colorToSFML(colourAt(x, y)),
             {static_cast<float>(t.position.x) - 1, static_cast<float>(t.position.y) - 1},
             {static_cast<float>(t.position.x + t.size.x) + 1, static_cast<float>(t.position.y + t.size.y) + 1});
      }
    }
    sf::RenderStates states;
    // Fetched after the loop, when getGlyph has already put each glyph of this frame into the
    // texture for this size.
    states.texture = &m_font.getTexture(size);
    // The texture coordinates above are in texels, taken from textureRect, not in the range 0 to
    // 1.
    states.coordinateType = sf::CoordinateType::Pixels;
    m_window.draw(m_vertices.data(), m_vertices.size(), sf::PrimitiveType::Triangles, states);
    m_window.display();
    // Clearing belongs to the measured time and leaves an empty window for the engine's next
    // frame.
    m_window.clear();
  }

 private:
  sf::RenderWindow& m_window;
  sf::Font m_font;
  std::vector<sf::Vertex> m_vertices;
};

// Median seconds per frame for each way of drawing; both are -1 when the engine did not start.
struct FullScreen {
  double engine;
  double bare;
};

// Seconds per full frame, engine and bare, alternating frame by frame.
FullScreen fullScreen(int columns, int rows) {
  // The font macro has to be a string literal: it is joined to its neighbours by the compiler
  // before the first + runs.
  const std::string config = "networking:false,font_file:" ORBANE_BENCH_FONT
                             ",window_horizontal_chars:" + std::to_string(columns) +
                             ",window_vertical_chars:" + std::to_string(rows);
  if (obbench::startEngine(config) != 0) {
    return {-1, -1};
  }
  BareDrawing bare(*ob::DisplayManager::getInstance().getRenderWindow());
  std::vector<double> engine_frames;
  std::vector<double> bare_frames;
  // The first 60 of the 360 frames are warm-up and are thrown away, which leaves 300 samples for
  // each side. Glyphs are rasterised in that time: on 80 x 24 cells x + y reaches 102, so frame 0
  // already asks for all 90 of them.
  for (int frame = 0; frame < 360; frame++) {
    Clock::time_point start = Clock::now();
    engineFrame(columns, rows, frame);
    const double engine_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    bare.frame(columns, rows, frame);
    const double bare_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (frame >= 60) {
      engine_frames.push_back(engine_seconds);
      bare_frames.push_back(bare_seconds);
    }
  }
  ob::GameManager::getInstance().shutDown();
  return {median(engine_frames), median(bare_frames)};
}

// A game's frame, as the fishing game draws one: layers by altitude (the
// waterline and seaweed, fish and tin cans swimming, the hook, the boat and
// two view objects), most cells over nothing, some over others' ink.
struct Cell {
  // Position in cells, not pixels. It may be fractional or lie off the screen, as the swimming
  // fish do.
  float x, y;
  char ch;
  ob::Color color;
};
using Layer = std::vector<Cell>;

// Depends on nothing but the frame number, so the engine and the reference can be given the same
// cells. Layers are filled from the bottom up, and index 4 is drawn last.
std::vector<Layer> gameFrame(int frame) {
  std::vector<Layer> layers(5);
  // Adds one cell per character, spaces included. A space has no glyph, but its background can
  // still cover ink of a lower layer.
  const auto text = [](Layer& layer, float x, float y, const std::string& s, ob::Color color) {
    for (std::size_t i = 0; i < s.size(); i++) {
      layer.push_back({x + static_cast<float>(i), y, s[i], color});
    }
  };
  text(layers[0], 0, 3, std::string(80, '='), ob::BLUE);
  for (int plant = 0; plant < 7; plant++) {
    const float x = static_cast<float>(10 + plant * 9);
    text(layers[1], x, 21, ") ( )", ob::GREEN);
    text(layers[1], x, 22, "( ) (", ob::GREEN);
    text(layers[1], x, 23, ") ( )", ob::GREEN);
  }
  // Fish and cans move a little every frame: these are the cells that change.
  for (int fish = 0; fish < 6; fish++) {
    // A fish advances one cell every two frames, with 0.4 of a cell added on odd frames: fish 1 at
    // frame 3 stands at (13 + 1) - 8 + 0.4 = 6.4. That puts it off the cell grid half the time,
    // and x runs from -8 to 81.4, past both edges of an 80 column screen.
    const float x = static_cast<float>((fish * 13 + frame / 2) % 90) - 8.0f + 0.4f * static_cast<float>(frame % 2);
    text(layers[2], x, static_cast<float>(6 + fish * 2), "><(((('>", ob::YELLOW);
  }
  for (int can = 0; can < 3; can++) {
    // Cans move one whole cell every three frames. They share the fishes' layer and some of their
    // rows (8, 10, 12, 14 and 16), so on even frames a can's cell may fall exactly on a fish's;
    // the drop step in BareGameFrame::build exists for such pairs.
    const float x = static_cast<float>((can * 29 + frame / 3) % 90) - 5.0f;
    const float y = static_cast<float>(8 + can * 4);
    text(layers[2], x, y, " ___ ", ob::RED);
    text(layers[2], x, y + 1, "|tin|", ob::RED);
    text(layers[2], x, y + 2, "|___|", ob::RED);
  }
  text(layers[3], 40, 4, "|", ob::WHITE);
  text(layers[3], 40, 5, "J", ob::WHITE);
  text(layers[4], 35, 0, "   |\\", ob::WHITE);
  text(layers[4], 35, 1, "___|_\\____", ob::WHITE);
  text(layers[4], 35, 2, "\\________/", ob::WHITE);
  for (const float x : {2.0f, 66.0f}) {
    text(layers[4], x, 0, "----------", ob::MAGENTA);
    text(layers[4], x, 1, "| Points 5 |", ob::MAGENTA);
    text(layers[4], x, 2, "----------", ob::MAGENTA);
  }
  return layers;
}

std::size_t cellCount(const std::vector<Layer>& layers) {
  std::size_t count = 0;
  for (const Layer& layer : layers) {
    count += layer.size();
  }
  return count;
}

// The reference: the frame's vertices built beforehand, leaving out every
// background whose rectangle meets no glyph of an earlier layer, then one
// draw call. Built with plain rectangle tests, outside the timing.
class BareGameFrame {
 public:
  explicit BareGameFrame(sf::RenderWindow& window) : m_window(window), m_font(ORBANE_BENCH_FONT) {}

  // The order of the vertices is the order of painting: for each layer its needed backgrounds,
  // then its glyphs, then the next layer. Must be called before draw, and again whenever the cells
  // change.
  void build(const std::vector<Layer>& layers) {
    const ob::DisplayManager& display = ob::DisplayManager::getInstance();
    const float width = ob::cellWidth();
    const float height = ob::cellHeight();
    const unsigned size = display.getCharacterSize();
    // Remembered so that draw binds the texture of the same character size the coordinates were
    // taken from.
    m_size = size;
    m_vertices.clear();
    // Glyph rectangles of the finished layers only. A background is tested against these, so ink
    // of a cell's own layer never calls for one.
    std::vector<sf::FloatRect> ink;
    for (const Layer& layer : layers) {
      // The layer's own glyph rectangles: later in the same array than its
      // backgrounds, as the engine draws them.
      std::vector<sf::FloatRect> layer_ink;
      // Collected apart from m_vertices, because a background found later in the layer must still
      // come before these glyphs.
      std::vector<sf::Vertex> glyphs;
      // A cell drawn again at the same place replaces the earlier glyph.
      std::vector<std::pair<float, float>> places;
      // Removes the glyph drawn earlier in this layer at exactly the same position. places,
      // layer_ink and glyphs run in parallel: entry i of the first two owns vertices 6i to 6i + 5,
      // so entry 2 takes vertices 12 to 17 with it. All three have to be changed together. One
      // match is enough, as drop runs before each insertion and so no position is held twice.
      const auto drop = [&](const Cell& cell) {
        for (std::size_t i = 0; i < places.size(); i++) {
          if (places[i].first == cell.x && places[i].second == cell.y) {
            places.erase(places.begin() + static_cast<std::ptrdiff_t>(i));
            glyphs.erase(glyphs.begin() + static_cast<std::ptrdiff_t>(i * 6),
                         glyphs.begin() + static_cast<std::ptrdiff_t>(i * 6 + 6));
            layer_ink.erase(layer_ink.begin() + static_cast<std::ptrdiff_t>(i));
            return;
          }
        }
      };
      for (const Cell& cell : layer) {
        const float px = cell.x * width;
        const float py = cell.y * height;
        // The background sits a tenth of a cell to the left and a fifth of a cell down from the
        // cell's corner: for a cell of 10 x 20 pixels, 1 left and 4 down. It can therefore reach
        // ink belonging to a neighbouring cell, which is why rectangles are compared and not cell
        // positions.
        const sf::FloatRect background({px - width / 10.0f, py + height / 5.0f}, {width, height});
        bool covers = false;
        // Edges that merely touch count as meeting, so in a borderline case the background is
        // drawn. The scan goes through all earlier ink for each cell, which is affordable only
        // because build is not timed.
        for (const sf::FloatRect& earlier : ink) {
          covers = covers || (background.position.x <= earlier.position.x + earlier.size.x &&
                              earlier.position.x <= background.position.x + background.size.x &&
                              background.position.y <= earlier.position.y + earlier.size.y &&
                              earlier.position.y <= background.position.y + background.size.y);
        }
        if (covers) {
          // All corners use the texel position (1, 1), inside the small white square SFML keeps in
          // the corner of a font texture. The quad comes out solid black and can share the glyphs'
          // texture and draw call.
          quad(m_vertices, background.position, background.size, sf::Color::Black, {1, 1}, {1, 1});
        }
        // Has to come before the test for a space: a space at an occupied position also takes the
        // earlier glyph away.
        drop(cell);
        if (cell.ch == ' ') {
          continue;
        }
        const sf::Glyph& glyph = m_font.getGlyph(static_cast<char32_t>(cell.ch), size, true);
        const sf::FloatRect& b = glyph.bounds;
        const sf::IntRect& t = glyph.textureRect;
        const sf::Vector2f at(px + b.position.x - 1, py + (static_cast<float>(size) + (b.position.y - 1)));
        const sf::Vector2f extent(b.size.x + 2, b.size.y + 2);
        quad(glyphs, at, extent, ob::colorToSFML(cell.color),
             {static_cast<float>(t.position.x) - 1, static_cast<float>(t.position.y) - 1},
             {static_cast<float>(t.position.x + t.size.x) + 1, static_cast<float>(t.position.y + t.size.y) + 1});
        // The padded rectangle, not the bare glyph bounds, since the padding is drawn too and a
        // later background may meet it.
        layer_ink.emplace_back(at, extent);
        places.emplace_back(cell.x, cell.y);
      }
      m_vertices.insert(m_vertices.end(), glyphs.begin(), glyphs.end());
      // Added only once the layer is complete, so that the tests above see lower layers alone.
      ink.insert(ink.end(), layer_ink.begin(), layer_ink.end());
    }
  }

  // Neither displays nor clears, so the pixels can still be read back from the window afterwards;
  // present adds both steps for the timed frames.
  void draw() {
    sf::RenderStates states;
    states.texture = &m_font.getTexture(m_size);
    states.coordinateType = sf::CoordinateType::Pixels;
    m_window.draw(m_vertices.data(), m_vertices.size(), sf::PrimitiveType::Triangles, states);
  }

  void present() {
    draw();
    m_window.display();
    m_window.clear();
  }

 private:
  sf::RenderWindow& m_window;
  sf::Font m_font;
  // Character size used by the last build; draw picks the font texture by it.
  unsigned m_size = 0;
  std::vector<sf::Vertex> m_vertices;
};

// Ends each layer, the last one included, but does not present. The caller decides: flush when the
// pixels are to be captured, presentFrame when a whole frame is timed.
void engineGameFrame(const std::vector<Layer>& layers) {
  ob::DisplayManager& display = ob::DisplayManager::getInstance();
  for (const Layer& layer : layers) {
    for (const Cell& cell : layer) {
      display.drawCharacter(ob::Vector(cell.x, cell.y), cell.ch, cell.color);
    }
    display.endLayer();
  }
}

// Seconds per game frame, engine and reference, alternating; whether the
// two drew the same pixels.
double gameFrames() {
  const std::string config = "networking:false,font_file:" ORBANE_BENCH_FONT
                             ",window_horizontal_pixels:1024,window_vertical_pixels:768,font_scale:1.3";
  if (obbench::startEngine(config) != 0) {
    return -1;
  }
  ob::DisplayManager& display = ob::DisplayManager::getInstance();
  sf::RenderWindow& window = *display.getRenderWindow();
  BareGameFrame bare(window);
  // Copies what the window holds at that moment into an image. It has to run after the drawing has
  // reached the window and before the window is displayed or cleared.
  const auto capture = [&window] {
    sf::Texture texture(window.getSize());
    texture.update(window);
    return texture.copyToImage();
  };
  // Same pixels, frame by frame, before any timing.
  bool identical = true;
  // Steps of 7 give frames 0 to 77, odd and even alternately, so fish both on and off the cell
  // grid are compared.
  for (int frame = 0; frame < 12; frame++) {
    const std::vector<Layer> layers = gameFrame(frame * 7);
    // The round before leaves the reference drawing in the window, so a frame is presented before
    // the engine draws the next one.
    display.presentFrame();
    engineGameFrame(layers);
    // Sends the engine's cells to the window without presenting, so that capture finds them there.
    display.flush();
    const sf::Image engine = capture();
    // Without this the reference would be painted over the engine's picture, and a glyph it failed
    // to draw would go unnoticed.
    window.clear();
    bare.build(layers);
    bare.draw();
    const sf::Image reference = capture();
    // One differing frame keeps the result false for good. Sizes are compared first because
    // std::equal reads as many bytes from the second image as the first one has, 4 per pixel.
    identical = identical && engine.getSize() == reference.getSize() &&
                std::equal(engine.getPixelsPtr(), engine.getPixelsPtr() + engine.getSize().x * engine.getSize().y * 4,
                           reference.getPixelsPtr());
  }
  std::vector<double> engine_frames;
  std::vector<double> bare_frames;
  display.presentFrame();
  for (int frame = 0; frame < 360; frame++) {
    const std::vector<Layer> layers = gameFrame(frame);
    Clock::time_point start = Clock::now();
    engineGameFrame(layers);
    display.presentFrame();
    const double engine_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Built before the clock is restarted: the reference pays for drawing, displaying and clearing
    // alone, while the engine's time includes taking in the cells.
    bare.build(layers);
    start = Clock::now();
    bare.present();
    const double bare_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (frame >= 60) {
      engine_frames.push_back(engine_seconds);
      bare_frames.push_back(bare_seconds);
    }
  }
  ob::GameManager::getInstance().shutDown();
  // gameFrame emits the same strings for any frame number, so the count for frame 0 holds for all
  // of them.
  std::printf("A game's frame (%zu cells in 5 layers, 1024 x 768 window, median of 300 frames each)\n",
              cellCount(gameFrame(0)));
  std::printf("  engine: %.3f ms per frame\n", median(engine_frames) * 1e3);
  std::printf("  reference, prebuilt, without the backgrounds over nothing: %.3f ms per frame\n",
              median(bare_frames) * 1e3);
  std::printf("  engine / reference: %.2fx (goal: 1.1x at most); identical pixels: %s\n",
              median(engine_frames) / median(bare_frames), identical ? "yes" : "NO");
  // The results are printed and flushed here, as main drops the returned ratio.
  std::fflush(stdout);
  return median(engine_frames) / median(bare_frames);
}

// Seconds per draw of an object showing a 10 x 4 animated sprite.
double animationDraw() {
  if (obbench::startEngine("networking:false,font_file:" ORBANE_BENCH_FONT) != 0) {
    return -1;
  }
  // The animation is given this sprite's address, so the sprite has to outlive the draws below.
  ob::Sprite sprite(2);
  sprite.setWidth(10);
  sprite.setHeight(4);
  sprite.setSlowdown(2);
  // The string must fill the frame, 10 x 4 = 40 characters. None is blank, so no cell of the
  // sprite is empty.
  sprite.pushFrame(ob::Frame(10, 4, std::string(40, '#')));
  sprite.pushFrame(ob::Frame(10, 4, std::string(40, '@')));
  auto* p_object = new ob::Object;
  ob::Animation animation;
  animation.setSprite(&sprite);
  p_object->setAnimation(animation);
  p_object->setPosition(ob::Vector(40, 12));

  std::vector<double> draws;
  for (int i = 0; i < 2000; i++) {
    const Clock::time_point start = Clock::now();
    p_object->draw();
    draws.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    // Presents after every hundredth draw, so that drawn cells do not pile up over all 2000. The
    // sample has been stored by then, so presenting is in none of the times.
    if (i % 100 == 99) {
      ob::DisplayManager::getInstance().presentFrame();
    }
  }
  ob::GameManager::getInstance().shutDown();
  return median(draws);
}

// The measurement hands back just two numbers through inChildPair, so they are packed into a pair
// and unpacked here into the struct again.
void report(int columns, int rows) {
  const auto [engine, bare] = obbench::inChildPair([&] {
    const FullScreen measured = fullScreen(columns, rows);
    return std::pair(measured.engine, measured.bare);
  });
  const FullScreen result{engine, bare};
  std::printf("Full %d x %d screen, drawn and presented (1024 x 768 window, median of 300 frames each)\n",
              columns, rows);
  // Seconds times 1e6 over the number of cells: 4.8 ms for 80 x 24 = 1920 cells would print as
  // 2.50 us per cell.
  std::printf("  engine: %.2f ms per frame (%.0f frames per second, %.2f us per cell)\n",
              result.engine * 1e3, 1.0 / result.engine, result.engine * 1e6 / (columns * rows));
  std::printf("  bare one-array drawing of the same pixels: %.2f ms per frame\n", result.bare * 1e3);
  std::printf("  engine / bare: %.2fx (goal: 1.25x at most)\n", result.engine / result.bare);
}

// CPU seconds per frame (every thread's, the renderer's included) of a full
// screen whose cells stay the same, and of one whose every cell changes,
// in alternating blocks of 60 frames; the first frame of each unchanged
// block, and the one the window redraws each second anyway, count in it.
struct Unchanged {
  double unchanged;
  double changed;
};

// std::clock counts processor time and not elapsed time, so waiting for the display adds nothing.
// It is read once per block of 60 frames, since a single frame may be short against the clock's
// resolution.
Unchanged unchangedFrames(int columns, int rows) {
  const std::string config = "networking:false,font_file:" ORBANE_BENCH_FONT
                             ",window_horizontal_chars:" + std::to_string(columns) +
                             ",window_vertical_chars:" + std::to_string(rows);
  if (obbench::startEngine(config) != 0) {
    return {-1, -1};
  }
  constexpr int BLOCK = 60;
  std::vector<double> unchanged;
  std::vector<double> changed;
  // Runs on across the rounds and is raised only in the changing blocks: round one draws frames 1
  // to 60, then frame 60 another 60 times, and round two goes on with 61.
  int frame = 0;
  for (int round = 0; round < 8; round++) {
    std::clock_t start = std::clock();
    for (int i = 0; i < BLOCK; i++) {
      engineFrame(columns, rows, ++frame);
    }
    // Ticks to seconds, then to one frame: 0.6 s of processor time over the block gives 0.01 s per
    // frame.
    changed.push_back(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / BLOCK);
    start = std::clock();
    for (int i = 0; i < BLOCK; i++) {
      engineFrame(columns, rows, frame);
    }
    unchanged.push_back(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / BLOCK);
  }
  ob::GameManager::getInstance().shutDown();
  // Eight blocks of each kind, so the median is the fifth smallest.
  return {median(unchanged), median(changed)};
}

void reportUnchanged(int columns, int rows) {
  const auto [unchanged, changed] = obbench::inChildPair([&] {
    const Unchanged measured = unchangedFrames(columns, rows);
    return std::pair(measured.unchanged, measured.changed);
  });
  const Unchanged result{unchanged, changed};
  std::printf("Full %d x %d screen, CPU per frame when no cell changed against a full redraw (blocks of 60)\n",
              columns, rows);
  std::printf("  unchanged: %.3f ms, every cell changed: %.3f ms\n", result.unchanged * 1e3, result.changed * 1e3);
  std::printf("  unchanged / changed: %.2fx (goal: 0.2x at most)\n", result.unchanged / result.changed);
}

// Box drawing, blocks and accented letters: what a roguelike's screen holds.
constexpr char32_t BEYOND_ASCII[] = {U'─', U'│', U'┌', U'┐', U'└', U'┘', U'├', U'┤', U'┼', U'═', U'║', U'╔', U'╗',
                                     U'╚', U'╝', U'░', U'▒', U'▓', U'█', U'▀', U'▄', U'é', U'è', U'à', U'ç', U'ö',
                                     U'ü', U'ñ', U'ß', U'Ø', U'å', U'ê'};

// A full screen of ASCII and the same screen beyond ASCII, frame about
// frame in one window: the same calls, only the code points differ.
double beyondAscii(int columns, int rows, double& ascii) {
  // When the engine does not start, ascii is left untouched; the caller sets it to -1 beforehand
  // for that case.
  const std::string config = "networking:false,font_file:" ORBANE_BENCH_FONT
                             ",window_horizontal_chars:" + std::to_string(columns) +
                             ",window_vertical_chars:" + std::to_string(rows);
  if (obbench::startEngine(config) != 0) {
    return -1;
  }
  ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const auto frameOf = [&](bool unicode, int frame) {
    for (int y = 0; y < rows; y++) {
      for (int x = 0; x < columns; x++) {
        const ob::Vector at(static_cast<float>(x), static_cast<float>(y));
        // Both branches yield a char32_t, so the two screens go through the same drawCharacter
        // overload. The table wraps after its 32 entries: a sum of 33 picks entry 1.
        const char32_t code = unicode ? BEYOND_ASCII[static_cast<std::size_t>(x + y + frame) % std::size(BEYOND_ASCII)]
                                      : static_cast<char32_t>(glyphAt(x, y, frame));
        display.drawCharacter(at, code, colourAt(x, y));
      }
    }
    display.presentFrame();
  };
  std::vector<double> ascii_frames, unicode_frames;
  for (int frame = 0; frame < 360; frame++) {
    Clock::time_point start = Clock::now();
    frameOf(false, frame);
    const double ascii_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    frameOf(true, frame);
    const double unicode_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (frame >= 60) {
      ascii_frames.push_back(ascii_seconds);
      unicode_frames.push_back(unicode_seconds);
    }
  }
  ob::GameManager::getInstance().shutDown();
  ascii = median(ascii_frames);
  return median(unicode_frames);
}

// A full ASCII screen drawn from a tileset, or from the TrueType font.
double fontFrames(const std::string& font_file, int columns, int rows) {
  // The window is sized to make each cell exactly 8 x 16 pixels: 80 x 24 cells need 640 x 384, and
  // 160 x 60 need 1280 x 960. Tileset and TrueType font are thus compared at the same cell size.
  const std::string config = "networking:false,font_file:" + font_file + ",window_horizontal_chars:" +
                             std::to_string(columns) + ",window_vertical_chars:" + std::to_string(rows) +
                             ",window_horizontal_pixels:" + std::to_string(columns * 8) +
                             ",window_vertical_pixels:" + std::to_string(rows * 16);
  if (obbench::startEngine(config) != 0) {
    return -1;
  }
  std::vector<double> frames;
  for (int frame = 0; frame < 360; frame++) {
    const Clock::time_point start = Clock::now();
    engineFrame(columns, rows, frame);
    if (frame >= 60) {
      frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
  ob::GameManager::getInstance().shutDown();
  return median(frames);
}

void reportCells(int columns, int rows) {
  const auto [unicode, ascii] = obbench::inChildPair([&] {
    double measured_ascii = -1;
    // The code points beyond ASCII come back as the return value and ASCII through the reference,
    // which fixes the order of the pair unpacked above.
    const double measured = beyondAscii(columns, rows, measured_ascii);
    return std::pair(measured, measured_ascii);
  });
  std::printf("Full %d x %d screen of box drawing, blocks and accents against the same screen in ASCII "
              "(median of 300 frames each, alternating)\n", columns, rows);
  std::printf("  beyond ASCII: %.2f ms per frame; ASCII: %.2f ms per frame\n", unicode * 1e3, ascii * 1e3);
  std::printf("  beyond ASCII / ASCII: %.2fx (goal: 1.05x at most)\n", unicode / ascii);
  // Tileset and font frames alternate run by run, three each, the best kept.
  double tileset = 1e9, truetype = 1e9;
  for (int run = 0; run < 3; run++) {
    tileset = std::min(tileset, obbench::inChild([&] { return fontFrames(ORBANE_BENCH_TILESET, columns, rows); }));
    truetype = std::min(truetype, obbench::inChild([&] { return fontFrames(ORBANE_BENCH_FONT, columns, rows); }));
  }
  std::printf("Full %d x %d ASCII screen in cells of 8 x 16 pixels: tileset %.2f ms, TrueType font %.2f ms per "
              "frame\n", columns, rows, tileset * 1e3, truetype * 1e3);
  std::printf("  tileset / TrueType: %.2fx (goal: 1.0x at most)\n", tileset / truetype);
}

}  // namespace

// Each measurement starts and shuts down the engine inside the function passed to inChild or
// inChildPair, so main never starts it itself and one measurement's settings do not carry over to
// the next.
int main() {
  obbench::inChild(gameFrames);
  reportCells(80, 24);
  reportCells(160, 60);
  report(80, 24);
  report(160, 60);
  reportUnchanged(80, 24);
  reportUnchanged(160, 60);
  const double animation = obbench::inChild(animationDraw);
  std::printf("Object with a 10 x 4 animation: %.1f us per draw (median of 2000)\n",
              animation * 1e6);
  return 0;
}
