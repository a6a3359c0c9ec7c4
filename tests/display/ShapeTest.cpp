/*
 * Checks shapes by rendering them through the engine's draw call and comparing the picture with a
 * plain SFML circle given the expected radius, point count, turn and place. The render helper runs
 * a callback and hands back the resulting picture, so both sides go through the same path. Where
 * no reference picture is needed, the tests read getters, count pixels in a rectangle or look for
 * a line in the log.
 */
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <string>

#include <gtest/gtest.h>

#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "display/Shape.h"
#include "support/Probe.h"
#include "support/Window.h"

namespace {

using ob::Vector;

// A figure drawn straight with SFML, as the shape should draw it.
void drawReference(std::size_t points, float radius, float degrees, sf::Vector2f position,
                   sf::Color color) {
  // The origin stays at SFML's default, the top left corner of the square around the circle.
  // Position therefore places that corner, and rotation turns the figure about it rather than
  // about its centre.
  sf::CircleShape figure(radius, points);
  figure.setRotation(sf::degrees(degrees));
  figure.setPosition(position);
  figure.setFillColor(color);
  ob::DisplayManager::getInstance().getRenderWindow()->draw(figure);
}

// Cells of 10 x 25 pixels and font_scale 2: shapes of size 20 by default.
class ShapeTest : public obtest::WindowTest {};

TEST_F(ShapeTest, NewShape_WhiteCircleSizedByTheCell) {
  const ob::Shape shape;
  EXPECT_EQ(shape.getType(), ob::CIRCLE);
  EXPECT_EQ(shape.getSize(), 20);
  EXPECT_EQ(shape.getAlpha(), 255);
  EXPECT_EQ(shape.getColor(), ob::WHITE);
  EXPECT_EQ(shape.toString(), "circle, size 20.000000, White, 255");
}

struct CircleCase {
  float size;
  std::size_t points;
};

TEST_F(ShapeTest, Circle_MorePointsAsItGrows) {
  for (const CircleCase& c : {CircleCase{2.5f, 3}, CircleCase{7.9f, 7}, CircleCase{25, 10}}) {
    ob::Shape shape;
    shape.setSize(c.size);
    shape.setColor(ob::YELLOW);
    // Cell (20, 10) is at pixel (200, 250).
    const sf::Image drawn = obtest::render([&] { shape.draw(Vector(20, 10)); });
    const sf::Image expected = obtest::render([&] {
      // The size serves as the radius, but the offset is only half of it. For 7.9 the corner lies
      // at 200 - 3.95 = 196.05, which puts the centre at 203.95 across.
      drawReference(c.points, c.size, 0, {200 - c.size / 2, 250 - c.size / 2}, sf::Color::Yellow);
    });
    EXPECT_TRUE(obtest::sameImage(drawn, expected)) << c.size;
    const sf::Image wrong = obtest::render([&] {
      // One point more must give a different picture. Without this check, a comparison too coarse
      // to tell point counts apart, or two empty pictures, would pass.
      drawReference(c.points + 1, c.size, 0, {200 - c.size / 2, 250 - c.size / 2}, sf::Color::Yellow);
    });
    EXPECT_FALSE(obtest::sameImage(drawn, wrong)) << c.size;
  }
}

TEST_F(ShapeTest, Square_TurnedAQuarterAndScaledByTheFont) {
  ob::Shape shape;
  shape.setType(ob::SQUARE);
  shape.setColor(ob::GREEN);
  const sf::Image drawn = obtest::render([&] { shape.draw(Vector(20, 10)); });
  const sf::Image expected = obtest::render([] {
    // A square is a circle of four points with half the size as its radius. Turning by 45 degrees
    // about the corner moves the centre from (10, 10) to about (0, 14.1), so it lands near (210,
    // 252.7).
    drawReference(4, 20.0f / 2.0f, 45, {200 + 10, 250 - 20 / 1.75f}, sf::Color::Green);
  });
  EXPECT_TRUE(obtest::sameImage(drawn, expected));
}

TEST_F(ShapeTest, TriangleAfterASquare_IsNotTurned) {
  ob::Shape square;
  square.setType(ob::SQUARE);
  ob::Shape triangle;
  triangle.setType(ob::TRIANGLE);
  triangle.setColor(ob::RED);
  const sf::Image drawn = obtest::render([&] {
    square.draw(Vector(50, 10));
    // Painting over the square leaves only what its draw call may have left behind, such as the
    // quarter turn. The triangle must not pick that up.
    obtest::fillWindow(sf::Color::Black);
    triangle.draw(Vector(20, 10));
  });
  const sf::Image expected = obtest::render([] {
    drawReference(3, 10, 0, {190, 240}, sf::Color::Red);
  });
  EXPECT_TRUE(obtest::sameImage(drawn, expected));
}

TEST_F(ShapeTest, Colour_CustomKeepsItsComponentsOthersReplaceThem) {
  ob::Shape shape;
  shape.setRGB(10, 20, 30);
  shape.setColor(ob::CUSTOM);
  shape.setAlpha(255);
  const sf::Image custom = obtest::render([&] { shape.draw(Vector(20, 10)); });
  // The rectangle is the square around a circle of radius 20 whose corner is at 200 - 20 / 2 and
  // 250 - 20 / 2.
  EXPECT_GT(obtest::countPixels(custom, sf::Color(10, 20, 30), sf::IntRect({190, 240}, {40, 40})), 0);
  shape.setColor(ob::BLUE);
  // The picture is dropped, but the draw still runs before the components are read, so the test
  // holds whether they are replaced on setting the colour or on drawing.
  obtest::render([&] { shape.draw(Vector(20, 10)); });
  EXPECT_EQ(shape.getRed(), 0);
  EXPECT_EQ(shape.getBlue(), 255);
}

TEST_F(ShapeTest, SetType_UnknownIgnoredUndefinedNeverDrawn) {
  ob::Shape shape;
  shape.setType(ob::SQUARE);
  shape.setType(3);
  shape.setType(-2);
  EXPECT_EQ(shape.getType(), ob::SQUARE);
  EXPECT_TRUE(obtest::logHasLine("Shape::setType(): Unknown shape type 3. Ignoring."));
  EXPECT_TRUE(obtest::logHasLine("Shape::setType(): Unknown shape type -2. Ignoring."));
  // Unlike 3 and -2, the undefined type is a value the setter accepts, so it does replace the
  // square.
  shape.setType(ob::UNDEFINED_SHAPE);
  EXPECT_EQ(ob::shapeTypeToString(shape.getType()), "undefined");

  obtest::Probe plain;
  // An object that was given no shape starts with the undefined one, so drawing it must leave the
  // whole window black.
  EXPECT_EQ(plain.getShape().getType(), ob::UNDEFINED_SHAPE);
  plain.setPosition(Vector(20, 10));
  const sf::Image image = obtest::render([&] { plain.draw(); });
  EXPECT_EQ(obtest::countInk(image, sf::Color::Black, sf::IntRect({0, 0}, {800, 600})), 0);
}

TEST_F(ShapeTest, ObjectDraw_AddsItsShape) {
  obtest::Probe p;
  ob::Shape circle;
  circle.setColor(ob::MAGENTA);
  p.setShape(circle);
  p.setPosition(Vector(20, 10));
  const sf::Image drawn = obtest::render([&] { p.draw(); });
  const sf::Image expected = obtest::render([] {
    drawReference(10, 20, 0, {190, 240}, sf::Color::Magenta);
  });
  EXPECT_TRUE(obtest::sameImage(drawn, expected));
}

class WideCellShapeTest : public obtest::WindowTest {
 protected:
  std::string config() const override { return obtest::windowConfig("window_horizontal_pixels:1000"); }
};

TEST_F(WideCellShapeTest, SizeTruncatesTheCellFirst) {
  // Cells of 12.5 x 25 pixels: glyphs of size 25, shapes of size 24.
  EXPECT_EQ(ob::Shape().getSize(), 24);
}

TEST(HeadlessShapeTest, NoWindow_DrawsNothingAndSaysSo) {
  // No fixture is used here, so the test starts and stops the engine itself. The log level has to
  // be set before the draw whose message is looked for.
  ASSERT_EQ(obtest::startEngine(), 0);
  ob::LogManager::getInstance().setLogLevel(5);
  ob::Shape shape;
  shape.draw(Vector(1, 1));
  EXPECT_TRUE(obtest::logHasLine("Shape::draw(): DisplayManager window not defined."));
  obtest::stopEngine();
}

}  // namespace
