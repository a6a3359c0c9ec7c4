/*
 * Checks how frames, sprites and animations draw and advance. The frame drawing tests render into
 * an image and compare it with a second image built by placing the same glyphs one at a time, so
 * position, character and colour are all tested together. The sprite tests compare no pixels and
 * instead read back counts, indexes, boxes and text. An animation is given a pointer to a sprite,
 * takes size, colour and slowdown from it, and steps through its frames as it is drawn.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/Animation.h"
#include "display/DisplayManager.h"
#include "display/Frame.h"
#include "display/Sprite.h"
#include "support/Window.h"

namespace {

using ob::Vector;
using obtest::render;

using obtest::display;

// Position is in character cells, not pixels, and may be fractional: a frame two rows high has its
// rows half a cell above and below the centre.
struct Cell {
  float x, y;
  char ch;
};

// The image of glyphs drawn one by one where a frame should put them.
sf::Image expectedCells(const std::vector<Cell>& cells, ob::Color color) {
  // Both images go through the same display and font settings, so the look of the glyphs cancels
  // out and a mismatch means a wrong place, character or colour.
  return render([&] {
    for (const Cell& cell : cells) {
      display().drawCharacter(Vector(cell.x, cell.y), cell.ch, color);
    }
  });
}

// The two rows are what should appear on screen after the transform, not the frame's own glyph
// string.
struct TransformCase {
  const char* name;
  ob::Transform transform;
  std::string top_row, bottom_row;
};

class FrameDrawTest : public obtest::WindowTest, public ::testing::WithParamInterface<TransformCase> {
 protected:
  std::string config() const override { return obtest::windowConfig("font_scale:1"); }
};

TEST_P(FrameDrawTest, CentredOnThePositionAndMirrored) {
  const TransformCase& c = GetParam();
  const ob::Frame frame(3, 2, "abcdef");
  const sf::Image drawn = render([&] { frame.draw(Vector(10, 5), ob::YELLOW, 0, c.transform); });
  // Three columns centred on x 10 land at 9, 10 and 11; two rows centred on y 5 land at 4.5 and
  // 5.5.
  const sf::Image expected = expectedCells(
      {{9, 4.5f, c.top_row[0]}, {10, 4.5f, c.top_row[1]}, {11, 4.5f, c.top_row[2]},
       {9, 5.5f, c.bottom_row[0]}, {10, 5.5f, c.bottom_row[1]}, {11, 5.5f, c.bottom_row[2]}},
      ob::YELLOW);
  EXPECT_TRUE(obtest::sameImage(drawn, expected));
}

// Mirroring both ways reverses the whole string, so abcdef reads fed over cba. A value outside the
// enum, here 9, draws like no transform.
INSTANTIATE_TEST_SUITE_P(Transforms, FrameDrawTest,
                         ::testing::Values(TransformCase{"None", ob::NONE, "abc", "def"},
                                           TransformCase{"Horizontal", ob::HORIZONTAL, "cba", "fed"},
                                           TransformCase{"Vertical", ob::VERTICAL, "def", "abc"},
                                           TransformCase{"Both", ob::BOTH, "fed", "cba"},
                                           TransformCase{"Unknown", static_cast<ob::Transform>(9),
                                                         "abc", "def"}),
                         [](const auto& param) { return std::string(param.param.name); });

class FrameTest : public obtest::WindowTest {
 protected:
  std::string config() const override { return obtest::windowConfig("font_scale:1"); }
};

TEST_F(FrameTest, Transparency_SkipsItsCharacterOnly) {
  const ob::Frame frame(3, 1, "#a#");
  const sf::Image transparent = render([&] { frame.draw(Vector(10, 5), ob::WHITE, '#', ob::NONE); });
  EXPECT_TRUE(obtest::sameImage(transparent, expectedCells({{10, 5, 'a'}}, ob::WHITE)));
  // A transparency of 0 means no character is skipped, so the same frame now shows both # glyphs.
  const sf::Image opaque = render([&] { frame.draw(Vector(10, 5), ob::WHITE, 0, ob::NONE); });
  EXPECT_TRUE(obtest::sameImage(opaque, expectedCells({{9, 5, '#'}, {10, 5, 'a'}, {11, 5, '#'}},
                                                      ob::WHITE)));
}

TEST_F(FrameTest, ShortGlyphString_DrawsWhatItHas) {
  const ob::Frame frame(3, 3, "abcd");
  // Four glyphs for nine cells fill the top row and the first cell of the second. The other five
  // cells stay empty and the draw still returns 0.
  const sf::Image drawn = render([&] { EXPECT_EQ(frame.draw(Vector(10, 5), ob::WHITE, 0, ob::NONE), 0); });
  EXPECT_TRUE(obtest::sameImage(
      drawn, expectedCells({{9, 4, 'a'}, {10, 4, 'b'}, {11, 4, 'c'}, {9, 5, 'd'}}, ob::WHITE)));
}

TEST_F(FrameTest, AnimationDraw_ShowsFrameZeroFirstInTheSpritesColour) {
  ob::Sprite sprite(2);
  sprite.setWidth(1);
  sprite.setHeight(1);
  sprite.setColor(ob::GREEN);
  sprite.pushFrame(ob::Frame(1, 1, "0"));
  sprite.pushFrame(ob::Frame(1, 1, "1"));
  ob::Animation animation;
  animation.setSprite(&sprite);
  const sf::Image first = render([&] { animation.draw(Vector(20, 10)); });
  EXPECT_TRUE(obtest::sameImage(first, expectedCells({{20, 10, '0'}}, ob::GREEN)));
  // No slowdown was set, so the default of 1 applies and the first draw has already moved on to
  // frame 1.
  const sf::Image second = render([&] { animation.draw(Vector(20, 10)); });
  EXPECT_TRUE(obtest::sameImage(second, expectedCells({{20, 10, '1'}}, ob::GREEN)));
}

TEST(HeadlessFrameTest, FrameDraw_FailsAtTheFirstGlyphWithoutAWindow) {
  ASSERT_EQ(obtest::startEngine(), 0);
  EXPECT_EQ(ob::Frame(2, 1, "ab").draw(Vector(1, 1), ob::WHITE, 0, ob::NONE), -1);
  // A default frame has no glyph to draw, so nothing can fail and the result is 0 even without a
  // window.
  EXPECT_EQ(ob::Frame().draw(Vector(1, 1), ob::WHITE, 0, ob::NONE), 0);
  obtest::stopEngine();
}

class SpriteTest : public obtest::EngineTest {};

TEST_F(SpriteTest, Capacity_RefusesFramesBeyondIt) {
  ob::Sprite sprite(2);
  EXPECT_EQ(sprite.pushFrame(ob::Frame(1, 1, "a")), 0);
  EXPECT_EQ(sprite.pushFrame(ob::Frame(1, 1, "b")), 0);
  EXPECT_EQ(sprite.pushFrame(ob::Frame(1, 1, "c")), -1);
  EXPECT_EQ(sprite.getFrameCount(), 2);
  EXPECT_EQ(sprite.getFrame(1).getGlyphs(), "b");
  // An index outside the stored frames, past the end or negative, gives an empty frame, so callers
  // get no error to test for.
  EXPECT_EQ(sprite.getFrame(2).getGlyphs(), "");
  EXPECT_EQ(sprite.getFrame(-1).getWidth(), 0);
}

// A negative capacity is logged and becomes 0, so even the first push is refused.
TEST_F(SpriteTest, NegativeCapacity_LoggedAndHoldsNothing) {
  ob::Sprite sprite(-5);
  EXPECT_EQ(sprite.getFrameCapacity(), 0);
  EXPECT_EQ(sprite.pushFrame(ob::Frame(1, 1, "a")), -1);
  EXPECT_TRUE(obtest::logHasLine("Sprite::Sprite(): Error! Unable to allocate -5 frames."));
}

TEST_F(SpriteTest, Defaults) {
  const ob::Sprite sprite(1);
  EXPECT_EQ(sprite.getColor(), ob::WHITE);
  EXPECT_EQ(sprite.getSlowdown(), 1);
  EXPECT_EQ(sprite.getTransparency(), 0);
  EXPECT_EQ(sprite.getLabel(), "[Undefined]");
}

// Which frame each of a run of draws shows.
std::vector<int> framesShown(ob::Animation& animation, int draws) {
  std::vector<int> shown;
  for (int i = 0; i < draws; i++) {
    // The index must be read before the draw, because drawing may advance it.
    shown.push_back(animation.getIndex());
    animation.draw(Vector(1, 1));
  }
  return shown;
}

TEST_F(SpriteTest, Slowdown_EachFrameShownForThatManyDraws) {
  ob::Sprite sprite(2);
  sprite.setSlowdown(3);
  sprite.pushFrame(ob::Frame(1, 1, "a"));
  sprite.pushFrame(ob::Frame(1, 1, "b"));
  ob::Animation animation;
  animation.setSprite(&sprite);
  // With slowdown 3 each index lasts three draws, and the seventh entry shows the wrap from the
  // last frame back to 0.
  EXPECT_EQ(framesShown(animation, 7), (std::vector<int>{0, 0, 0, 1, 1, 1, 0}));

  // A slowdown of 0 behaves like 1 here: the frame changes on every draw.
  sprite.setSlowdown(0);
  animation.setSprite(&sprite);
  EXPECT_EQ(framesShown(animation, 3), (std::vector<int>{0, 1, 0}));
}

TEST_F(SpriteTest, FrozenAnimation_NeverAdvances) {
  ob::Sprite sprite(2);
  sprite.pushFrame(ob::Frame(1, 1, "a"));
  sprite.pushFrame(ob::Frame(1, 1, "b"));
  ob::Animation animation;
  animation.setSprite(&sprite);
  animation.setIndex(1);
  // A slowdown count of -1 is the frozen state: draws leave the index at 1.
  animation.setSlowdownCount(-1);
  EXPECT_EQ(framesShown(animation, 4), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(SpriteTest, AnimationBox_FromTheSpritesSize) {
  ob::Sprite sprite(1);
  sprite.setWidth(5);
  sprite.setHeight(3);
  ob::Animation animation;
  // Without a sprite the box is just under one cell, centred on the origin. With one, its corner
  // is minus half the size: 5 by 3 gives -2.5, -1.5.
  EXPECT_EQ(animation.getBox(), ob::Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
  animation.setSprite(&sprite);
  EXPECT_EQ(animation.getBox(), ob::Box(Vector(-2.5f, -1.5f), 5, 3));
}

TEST_F(SpriteTest, AnimationText) {
  ob::Sprite sprite(1);
  sprite.setLabel("fish");
  ob::Animation animation;
  animation.setSprite(&sprite);
  // The sprite holds no frames, yet the text reports index 2 as it was set.
  animation.setIndex(2);
  animation.setSlowdownCount(-1);
  animation.setTransform(ob::BOTH);
  EXPECT_EQ(animation.toString(), "sprite fish, frame_idx 2, slowdown_count -1, transform BOTH");
  animation.setTransform(static_cast<ob::Transform>(7));
  EXPECT_EQ(ob::transformToString(animation.getTransform()), "UNKNOWN");
}

}  // namespace
