// A frame drawn in one batch shows exactly what drawing cell by cell shows:
// the same scene drawn through the engine and through a plain reference made
// here (each cell a rectangle and a one-letter text; within a layer every
// rectangle first, then the texts, a text replaced by a later cell at its
// place, in its layer or, at a whole cell, in any later one) must not differ
// in a single pixel.
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "display/DisplayManager.h"
#include "display/Frame.h"
#include "display/Shape.h"
#include "support/Window.h"

namespace {

using ob::Vector;

using obtest::display;

// What a scene asks for; the engine and the reference each draw it their way.
class Painter {
 public:
  virtual ~Painter() = default;
  virtual void character(const Vector& position, char ch, ob::Color color) = 0;
  virtual void text(const Vector& position, const std::string& text, ob::TextAlignment alignment,
                    ob::Color color) = 0;
  virtual void frame(const Vector& position, const ob::Frame& frame, ob::Color color,
                     char transparency) = 0;
  // What comes next lies over all drawn before.
  virtual void endLayer() = 0;
  // A shape lies over the layer before it and under what comes after.
  virtual void shape(const Vector& position, ob::ShapeType type, ob::Color color) {
    endLayer();
    ob::Shape shape;
    shape.setType(type);
    shape.setColor(color);
    shape.draw(position);
  }
};

class EnginePainter : public Painter {
 public:
  void character(const Vector& position, char ch, ob::Color color) override {
    display().drawCharacter(position, ch, color);
  }
  void text(const Vector& position, const std::string& text, ob::TextAlignment alignment,
            ob::Color color) override {
    display().drawText(position, text, alignment, color);
  }
  void frame(const Vector& position, const ob::Frame& frame, ob::Color color,
             char transparency) override {
    frame.draw(position, color, transparency, ob::NONE);
  }
  void endLayer() override { display().endLayer(); }
};

// The drawing rule, one cell at a time, straight with SFML.
class ReferencePainter : public Painter {
 public:
  explicit ReferencePainter(sf::Color background) : m_background(background) {}

  // Which whole cells each layer of the scene draws: a glyph an earlier
  // layer leaves at one is not drawn.
  void learn(const std::function<void(Painter&)>& scene) {
    m_learning = true;
    scene(*this);
    m_learning = false;
    m_layer = 0;
  }

  void character(const Vector& position, char ch, ob::Color color) override {
    if (m_learning) {
      if (isWholeCell(position)) {
        m_whole_cells.insert({m_layer, position.getX(), position.getY()});
      }
      return;
    }
    static const sf::Font font(obtest::testFont());
    sf::RenderWindow& window = *display().getRenderWindow();
    const float width = ob::cellWidth();
    const float height = ob::cellHeight();
    const float x = position.getX() * width;
    const float y = position.getY() * height;
    sf::RectangleShape cell({width, height});
    cell.setPosition({x - width / 10.0f, y + height / 5.0f});
    cell.setFillColor(m_background);
    window.draw(cell);
    sf::Text glyph(font, std::string(1, ch), display().getCharacterSize());
    glyph.setStyle(sf::Text::Bold);
    glyph.setPosition({x, y});
    glyph.setFillColor(ob::colorToSFML(color));
    std::erase_if(m_texts, [&](const Placed& placed) { return placed.place == position; });
    if (ch != ' ') {
      m_texts.push_back({position, glyph});
    }
  }
  // The shape as the engine draws it, put on the window at once.
  void shape(const Vector& position, ob::ShapeType type, ob::Color color) override {
    if (m_learning) {
      endLayer();
      return;
    }
    Painter::shape(position, type, color);
    display().flush();
  }
  // The layer's texts, over all of its rectangles, but those a later layer
  // draws over at a whole cell.
  void endLayer() override {
    for (const Placed& placed : m_texts) {
      if (!drawnOverLater(placed.place)) {
        display().getRenderWindow()->draw(placed.text);
      }
    }
    m_texts.clear();
    m_layer++;
  }
  void text(const Vector& position, const std::string& text, ob::TextAlignment alignment,
            ob::Color color) override {
    const auto length = static_cast<int>(text.size());
    const float first = position.getX() - static_cast<float>(alignment == ob::ALIGN_CENTER ? length / 2
                                                               : alignment == ob::ALIGN_RIGHT ? length
                                                                                              : 0);
    for (int i = 0; i < length; i++) {
      character(Vector(first + static_cast<float>(i), position.getY()),
                text[static_cast<std::size_t>(i)], color);
    }
  }
  void frame(const Vector& position, const ob::Frame& frame, ob::Color color,
             char transparency) override {
    const std::string glyphs = frame.getGlyphs();
    const float left = position.getX() - static_cast<float>(frame.getWidth() - 1) * 0.5f;
    const float top = position.getY() - static_cast<float>(frame.getHeight() - 1) * 0.5f;
    for (int row = 0; row < frame.getHeight(); row++) {
      for (int column = 0; column < frame.getWidth(); column++) {
        const char ch = glyphs[static_cast<std::size_t>(row * frame.getWidth() + column)];
        if (ch != transparency) {
          character(Vector(left + static_cast<float>(column), top + static_cast<float>(row)), ch,
                    color);
        }
      }
    }
  }

 private:
  struct Placed {
    Vector place;
    sf::Text text;
  };

  static bool isWholeCell(const Vector& place) {
    return place.getX() >= 0 && place.getY() >= 0 && place.getX() < 80 && place.getY() < 24 &&
           place.getX() == std::floor(place.getX()) && place.getY() == std::floor(place.getY());
  }
  bool drawnOverLater(const Vector& place) const {
    if (!isWholeCell(place)) {
      return false;
    }
    for (const auto& [layer, x, y] : m_whole_cells) {
      if (layer > m_layer && x == place.getX() && y == place.getY()) {
        return true;
      }
    }
    return false;
  }

  sf::Color m_background;
  std::vector<Placed> m_texts;
  bool m_learning = false;
  int m_layer = 0;
  std::set<std::tuple<int, float, float>> m_whole_cells;
};

// Glyphs twice as wide as their cells, cells drawn over, fractional places,
// every colour, a sprite frame with holes, text in every alignment, and a
// shape between glyphs.
void scene(Painter& paint) {
  const std::vector<ob::Color> colours = {ob::BLACK,   ob::RED,  ob::GREEN, ob::YELLOW, ob::BLUE,
                                          ob::MAGENTA, ob::CYAN, ob::WHITE, ob::CUSTOM};
  for (std::size_t i = 0; i < colours.size(); i++) {
    paint.character(Vector(2.0f + static_cast<float>(i), 1), static_cast<char>('M' + i), colours[i]);
  }
  paint.text(Vector(40, 3), "Wide glyphs: @Wm#%&", ob::ALIGN_LEFT, ob::YELLOW);
  paint.text(Vector(40, 4), "centred, odd", ob::ALIGN_CENTER, ob::GREEN);
  paint.text(Vector(40, 5), "to the right", ob::ALIGN_RIGHT, ob::CYAN);
  paint.character(Vector(10, 8), 'A', ob::RED);
  paint.character(Vector(10, 8), 'B', ob::WHITE);
  paint.character(Vector(11, 8), 'C', ob::BLUE);
  paint.character(Vector(10.3f, 9.7f), 'q', ob::MAGENTA);
  paint.character(Vector(12.55f, 9.25f), '$', ob::YELLOW);
  paint.frame(Vector(30, 12), ob::Frame(5, 3, ".-o-.(_#_)'   '"), ob::GREEN, ' ');
  paint.frame(Vector(31.5f, 12.5f), ob::Frame(3, 2, "#.#.#."), ob::RED, '.');
  paint.text(Vector(60, 15), "under", ob::ALIGN_LEFT, ob::WHITE);
  paint.shape(Vector(62, 15), ob::CIRCLE, ob::RED);
  paint.text(Vector(61, 15), "over", ob::ALIGN_LEFT, ob::GREEN);
  paint.shape(Vector(20, 18), ob::TRIANGLE, ob::CYAN);
  paint.shape(Vector(24, 18), ob::SQUARE, ob::YELLOW);
  paint.text(Vector(18, 18), "~~~~~~~~~~", ob::ALIGN_LEFT, ob::WHITE);
  for (int column = 0; column < 80; column++) {
    paint.character(Vector(static_cast<float>(column), 22), static_cast<char>('!' + column), ob::WHITE);
  }
  // A layer over the rest hides what its cells cover.
  paint.endLayer();
  paint.text(Vector(40, 4), "over", ob::ALIGN_LEFT, ob::RED);
  paint.character(Vector(0, 22), ' ', ob::WHITE);
  paint.endLayer();
}

int differingPixels(const sf::Image& a, const sf::Image& b) {
  int count = 0;
  for (unsigned y = 0; y < a.getSize().y; y++) {
    for (unsigned x = 0; x < a.getSize().x; x++) {
      count += a.getPixel({x, y}) == b.getPixel({x, y}) ? 0 : 1;
    }
  }
  return count;
}

class BatchTest : public obtest::WindowTest {
 protected:
  // A background of its own colour, so every cell's rectangle shows.
  std::string config() const override { return obtest::windowConfig("window_background_color:blue"); }
};

TEST_F(BatchTest, Scene_SamePixelsAsCellByCell) {
  EnginePainter engine;
  ReferencePainter reference(sf::Color::Blue);
  reference.learn(scene);
  const sf::Image batched = obtest::render([&] { scene(engine); }, sf::Color::Blue);
  const sf::Image cell_by_cell = obtest::render([&] { scene(reference); }, sf::Color::Blue);
  ASSERT_EQ(batched.getSize(), cell_by_cell.getSize());
  EXPECT_EQ(differingPixels(batched, cell_by_cell), 0);
  // Not a blank screen twice over: the scene has ink of every kind.
  EXPECT_GT(obtest::countPixels(batched, sf::Color::Red, sf::IntRect({0, 0}, {800, 600})), 100);
  EXPECT_GT(obtest::countPixels(batched, sf::Color::Black, sf::IntRect({0, 0}, {800, 600})), 10);
}

// Layers as a game's altitudes draw them, some cells over others' ink and
// most over nothing: the backgrounds with nothing under them are left out.
void layeredScene(Painter& paint) {
  for (int row = 2; row < 22; row += 2) {
    paint.text(Vector(10, static_cast<float>(row)), "seaweed ((()))", ob::ALIGN_LEFT, ob::GREEN);
  }
  paint.endLayer();
  for (int row = 1; row < 22; row += 3) {
    paint.text(Vector(static_cast<float>(5 + row), static_cast<float>(row)), "><(((('>", ob::ALIGN_LEFT, ob::YELLOW);
    paint.frame(Vector(50, static_cast<float>(row) + 0.5f), ob::Frame(5, 2, " ___ |tin|"), ob::RED, ' ');
  }
  paint.endLayer();
  paint.text(Vector(12, 6), "    ", ob::ALIGN_LEFT, ob::WHITE);
  paint.text(Vector(0, 0), "| Points 5 |", ob::ALIGN_LEFT, ob::MAGENTA);
  paint.endLayer();
}

// A frame started by presentFrame (the window cleared to its background):
// what the engine leaves out changes not a pixel.
TEST_F(BatchTest, FrameAfterPresent_SamePixelsAsCellByCell) {
  EnginePainter engine;
  ReferencePainter reference(sf::Color::Blue);
  reference.learn(layeredScene);
  display().presentFrame();
  layeredScene(engine);
  const sf::Image batched = obtest::captureWindow();
  const sf::Image cell_by_cell = obtest::render([&] { layeredScene(reference); }, sf::Color::Blue);
  EXPECT_EQ(differingPixels(batched, cell_by_cell), 0);
  EXPECT_GT(obtest::countPixels(batched, sf::Color::Yellow, sf::IntRect({0, 0}, {800, 600})), 100);
}

TEST_F(BatchTest, ShapeBetweenGlyphs_CoversTheFirstAndIsCoveredByTheSecond) {
  EnginePainter engine;
  const sf::Image image = obtest::render([&] {
    engine.character(Vector(40, 12), '#', ob::GREEN);
    engine.shape(Vector(40, 12), ob::CIRCLE, ob::RED);
    engine.character(Vector(42, 12), '#', ob::GREEN);
  }, sf::Color::Blue);
  const sf::IntRect first({400, 300}, {12, 25});
  const sf::IntRect second({420, 300}, {12, 25});
  EXPECT_EQ(obtest::countPixels(image, sf::Color::Green, first), 0);
  EXPECT_GT(obtest::countPixels(image, sf::Color::Green, second), 10);
}

}  // namespace
