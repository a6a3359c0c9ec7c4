// Box drawing and blocks as shapes: each stays in its cell and reaches the
// edges its lines point at, so neighbours join.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "display/BoxDrawing.h"

namespace {

using Piece = ob::BoxDrawing::Piece;

// The cell is 10.5 wide and 25.25 high, so its centre is at (15.25, 32.625) and the shapes have to
// cope with right and bottom edges that are not whole numbers.
constexpr float LEFT = 10.0f, TOP = 20.0f, RIGHT = 20.5f, BOTTOM = 45.25f;

// Hands pieces() an empty vector, so an empty result means that the character added no shape.
std::vector<Piece> piecesOf(char32_t code) {
  std::vector<Piece> pieces;
  ob::BoxDrawing::pieces(code, LEFT, TOP, RIGHT, BOTTOM, 1.0f, pieces);
  return pieces;
}

// Whether some piece covers the point (each piece is convex).
bool covered(const std::vector<Piece>& pieces, float x, float y) {
  // Walks a piece's four edges and takes the sign of the cross product as the side the point is
  // on. The point is inside while the signs agree, whichever way round the corners run. A zero,
  // from a point on an edge's line or from a repeated corner, is passed over, so borders count as
  // covered and a triangle may be held in four corners.
  for (const Piece& p : pieces) {
    int sign = 0;
    bool inside = true;
    for (int i = 0; i < 4 && inside; i++) {
      const float ax = p.corners[2 * i], ay = p.corners[2 * i + 1];
      // The remainder closes the outline: at i = 3 the next corner is read from indexes 8 % 8 = 0
      // and 9 % 8 = 1.
      const float bx = p.corners[(2 * i + 2) % 8], by = p.corners[(2 * i + 3) % 8];
      const float cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
      if (cross != 0.0f) {
        const int side = cross > 0.0f ? 1 : -1;
        inside = sign == 0 || side == sign;
        sign = side;
      }
    }
    if (inside) {
      return true;
    }
  }
  return false;
}

TEST(BoxDrawingTest, EveryShape_StaysInItsCell) {
  for (char32_t code = 0x2500; code <= 0x259f; code++) {
    const std::vector<Piece> pieces = piecesOf(code);
    // An empty list would pass the corner checks below without testing anything, so a character
    // without pieces ends the test here.
    ASSERT_FALSE(pieces.empty()) << std::hex << static_cast<unsigned>(code);
    for (const Piece& p : pieces) {
      for (int i = 0; i < 4; i++) {
        EXPECT_GE(p.corners[2 * i], LEFT - 1e-3f) << std::hex << static_cast<unsigned>(code);
        EXPECT_LE(p.corners[2 * i], RIGHT + 1e-3f) << std::hex << static_cast<unsigned>(code);
        EXPECT_GE(p.corners[2 * i + 1], TOP - 1e-3f) << std::hex << static_cast<unsigned>(code);
        EXPECT_LE(p.corners[2 * i + 1], BOTTOM + 1e-3f) << std::hex << static_cast<unsigned>(code);
      }
    }
  }
  EXPECT_TRUE(piecesOf(U'A').empty());
}

// Which edge midpoints a character's lines reach: left, top, right, bottom.
struct Reach {
  char32_t code;
  bool left, top, right, bottom;
};

TEST(BoxDrawingTest, Lines_ReachExactlyTheEdgesTheyPointAt) {
  const float mx = (LEFT + RIGHT) / 2, my = (TOP + BOTTOM) / 2;
  const Reach cases[] = {
      {U'─', true, false, true, false}, {U'│', false, true, false, true}, {U'┌', false, false, true, true},
      {U'┼', true, true, true, true},   {U'╴', true, false, false, false}, {U'┻', true, true, true, false},
      {U'╭', false, false, true, true}, {U'╯', true, true, false, false},
  };
  for (const Reach& c : cases) {
    const std::vector<Piece> pieces = piecesOf(c.code);
    // Each probe sits 0.01 inside an edge, halfway along it. Comparing with the flag, false
    // included, also catches a line that runs to an edge it should not reach.
    EXPECT_EQ(covered(pieces, LEFT + 0.01f, my), c.left) << std::hex << static_cast<unsigned>(c.code);
    EXPECT_EQ(covered(pieces, mx, TOP + 0.01f), c.top) << std::hex << static_cast<unsigned>(c.code);
    EXPECT_EQ(covered(pieces, RIGHT - 0.01f, my), c.right) << std::hex << static_cast<unsigned>(c.code);
    EXPECT_EQ(covered(pieces, mx, BOTTOM - 0.01f), c.bottom) << std::hex << static_cast<unsigned>(c.code);
  }
}

// Double lines: two strokes with a gap between them, and the corners of ╔
// leave its inside open.
TEST(BoxDrawingTest, DoubleLines_TwoStrokesAndAnOpenCorner) {
  const float mx = (LEFT + RIGHT) / 2, my = (TOP + BOTTOM) / 2;
  const std::vector<Piece> across = piecesOf(U'═');
  // The centre is at y 32.625, so the two strokes must cover 31.625 and 33.625 and leave the
  // middle bare.
  EXPECT_TRUE(covered(across, mx, my - 1.0f));
  EXPECT_FALSE(covered(across, mx, my));
  EXPECT_TRUE(covered(across, mx, my + 1.0f));
  const std::vector<Piece> corner = piecesOf(U'╔');
  EXPECT_FALSE(covered(corner, mx, my));                // the gap where the strokes bend
  EXPECT_TRUE(covered(corner, RIGHT - 0.01f, my - 1.0f));
  EXPECT_TRUE(covered(corner, mx - 1.0f, BOTTOM - 0.01f));
  EXPECT_FALSE(covered(corner, LEFT + 0.01f, my));
}

TEST(BoxDrawingTest, Blocks_FillTheirShareExactly) {
  const std::vector<Piece> full = piecesOf(U'█');
  ASSERT_EQ(full.size(), 1u);
  // The comparison is exact, with no tolerance, and fixes the corner order too: top left, top
  // right, bottom right, bottom left.
  EXPECT_EQ(full[0].corners, (std::array<float, 8>{LEFT, TOP, RIGHT, TOP, RIGHT, BOTTOM, LEFT, BOTTOM}));
  const std::vector<Piece> lower = piecesOf(U'▄');
  // The cell's middle is at y 32.625, so the lower half must leave y 21 bare and fill y 44.25.
  EXPECT_FALSE(covered(lower, LEFT + 1, TOP + 1));
  EXPECT_TRUE(covered(lower, LEFT + 1, BOTTOM - 1));
  EXPECT_FLOAT_EQ(piecesOf(U'▒')[0].coverage, 0.5f);
}

TEST(BoxDrawingTest, AsciiStandIns) {
  EXPECT_EQ(ob::BoxDrawing::asciiStandIn(U'═'), '-');
  EXPECT_EQ(ob::BoxDrawing::asciiStandIn(U'┆'), '|');
  EXPECT_EQ(ob::BoxDrawing::asciiStandIn(U'╔'), '+');
  EXPECT_EQ(ob::BoxDrawing::asciiStandIn(U'▓'), '#');
  EXPECT_EQ(ob::BoxDrawing::asciiStandIn(U'╱'), '/');
  // A letter that is neither line nor block gives 0, which cannot be mistaken for one of the
  // characters above.
  EXPECT_EQ(ob::BoxDrawing::asciiStandIn(U'é'), 0);
}

}  // namespace
