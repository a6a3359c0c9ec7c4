// The cell batch's own bookkeeping: which backgrounds a frame leaves out.
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <vector>

#include <gtest/gtest.h>

#include "display/CellBatch.h"
#include "support/Window.h"

namespace {

using ob::Vector;

class CellBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(font.openFromFile(obtest::testFont()));
    batch.reset(&font, 20, ob::BLACK, 10, 25, 80, 24);
    batch.startFrame();
  }
  void cell(float x, float y, char ch) {
    batch.addCell(Vector(x, y), Vector(x * 10, y * 25), ch, 255, 255, 255, 0);
  }

  sf::Font font;
  ob::CellBatch batch;
  static constexpr std::size_t QUAD = 6;
};

TEST_F(CellBatchTest, FreshFrame_BackgroundsOverNothingLeftOut) {
  cell(5, 5, 'a');
  cell(6, 5, ' ');
  EXPECT_EQ(batch.pendingVertices(), QUAD);
}

TEST_F(CellBatchTest, LaterLayer_BackgroundOverEarlierInkKept) {
  cell(5, 5, 'a');
  batch.endLayer();
  cell(5, 5, ' ');    // right over the glyph
  cell(40, 20, ' ');  // far from any ink
  EXPECT_EQ(batch.pendingVertices(), 2 * QUAD);
}

TEST_F(CellBatchTest, AfterADrawUntilTheNextFrame_EveryBackgroundDrawn) {
  sf::RenderTexture target({800, 600});
  cell(5, 5, 'a');
  batch.drawOn(target);
  // A shape may have been drawn anywhere since.
  cell(40, 20, ' ');
  EXPECT_EQ(batch.pendingVertices(), QUAD);
  batch.drawOn(target);
  batch.startFrame();
  cell(40, 20, ' ');
  EXPECT_EQ(batch.pendingVertices(), 0u);
}

// A figure is ink like a glyph: a background over it is kept, and one far
// from it still left out.
TEST_F(CellBatchTest, Figure_InkedUnderItsCornersOnly) {
  const std::vector<Vector> square = {Vector(405, 305), Vector(400, 300), Vector(410, 300), Vector(410, 310),
                                      Vector(400, 310), Vector(400, 300)};
  batch.addFigure(square, 255, 0, 0, 255);
  const std::size_t figure = batch.pendingVertices();
  EXPECT_EQ(figure, 4 * 3u);
  cell(40, 11.8f, ' ');  // its background reaches down over the square
  cell(10, 3, ' ');
  EXPECT_EQ(batch.pendingVertices(), figure + QUAD);
}

TEST_F(CellBatchTest, Figure_FewerThanThreePointsIgnored) {
  const std::vector<Vector> line = {Vector(1, 1), Vector(5, 5)};
  batch.addFigure(line, 255, 0, 0, 255);
  EXPECT_EQ(batch.pendingVertices(), 0u);
}

TEST_F(CellBatchTest, NeverStarted_EveryBackgroundDrawn) {
  ob::CellBatch fresh;
  fresh.reset(&font, 20, ob::BLACK, 10, 25, 80, 24);
  fresh.addCell(Vector(1, 1), Vector(10, 25), ' ', 0, 0, 0, 0);
  EXPECT_EQ(fresh.pendingVertices(), QUAD);
}

}  // namespace
