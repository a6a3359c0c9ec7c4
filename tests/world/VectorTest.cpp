/*
 * Checks the value types for geometry and their helpers: vector arithmetic, text forms, ranges,
 * and box containment and intersection. Comparisons are exact except where a square root or
 * division calls for EXPECT_FLOAT_EQ. NaN is tried in several places, as it makes every ordered
 * comparison false.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "world/Box.h"
#include "world/Vector.h"

namespace {

using ob::Box;
using ob::Vector;

const float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(VectorTest, Normalize_ScalesToUnitLengthAndLeavesZeroAlone) {
  Vector v(3, 4);
  EXPECT_FLOAT_EQ(v.getMagnitude(), 5.0f);
  v.normalize();
  EXPECT_FLOAT_EQ(v.getX(), 0.6f);
  EXPECT_FLOAT_EQ(v.getY(), 0.8f);

  Vector zero;
  zero.normalize();
  EXPECT_EQ(zero, Vector(0, 0));

  // The magnitude is NaN here, so normalize() must leave the vector alone; dividing would turn y
  // into NaN as well.
  Vector broken(NaN, 1);
  broken.normalize();
  EXPECT_TRUE(std::isnan(broken.getX()));
  EXPECT_EQ(broken.getY(), 1.0f);
}

TEST(VectorTest, Arithmetic_LeavesOperandsAlone) {
  const Vector a(1, 2);
  const Vector b(0.5f, -4);
  EXPECT_EQ(a + b, Vector(1.5f, -2));
  EXPECT_EQ(a - b, Vector(0.5f, 6));
  EXPECT_EQ(a, Vector(1, 2));
  Vector c = a;
  c += b;
  // (1,2) + (0.5,-4) is (1.5,-2), doubled to (3,-4). As c is a copy, a is unaffected.
  c.scale(2);
  EXPECT_EQ(c, Vector(3, -4));
}

TEST(VectorTest, Equality_IsExactAndNaNNeverEqual) {
  EXPECT_TRUE(Vector(1, 2) == Vector(1, 2));
  EXPECT_TRUE(Vector(1, 2) != Vector(1, 2.001f));
  const Vector nan(NaN, 0);
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
}

TEST(VectorTest, TextForms) {
  struct Case {
    std::string text, expected;
  };
  // Numbers keep up to six significant digits, drop trailing zeros and switch to an exponent when
  // large, as %g does.
  const std::vector<Case> cases = {
      {ob::toString(0.99f), "0.99"},
      {ob::toString(2.0f), "2"},
      {ob::toString(100000000.0f), "1e+08"},
      {ob::toString(-0.000123f), "-0.000123"},
      {Vector(1.5f, -2).toString(), "(1.5,-2)"},
      {Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f).toString(), "(-0.5,-0.5) h: 0.99 v: 0.99"},
      {Box(Vector(0, 0), 80, 24).toString(), "(0,0) h: 80 v: 24"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(VectorTest, DistanceAndRange) {
  EXPECT_FLOAT_EQ(ob::distance(Vector(0, 0), Vector(3, 4)), 5.0f);
  EXPECT_FLOAT_EQ(ob::distance(Vector(3, 4), Vector(0, 0)), 5.0f);
  EXPECT_TRUE(ob::valueInRange(4, 0, 4));
  EXPECT_TRUE(ob::valueInRange(0, 0, 4));
  EXPECT_FALSE(ob::valueInRange(5, 0, 4));
  EXPECT_FALSE(ob::valueInRange(-1, 0, 4));
  // NaN is neither above nor below the limits, so a test written as "not outside" would wrongly
  // accept it.
  EXPECT_FALSE(ob::valueInRange(NaN, 0, 4));
}

TEST(BoxTest, ContainsPosition_IncludesEdges) {
  // Corner (2,3) with size 4 by 5 reaches to (6,8), and both of those corners count as inside.
  const Box box(Vector(2, 3), 4, 5);
  struct Case {
    Vector p;
    bool inside;
  };
  const std::vector<Case> cases = {
      {Vector(2, 3), true},   {Vector(6, 8), true},    {Vector(4, 5), true},
      {Vector(6.01f, 8), false}, {Vector(1.99f, 5), false}, {Vector(4, NaN), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ob::boxContainsPosition(box, c.p), c.inside) << c.p.toString();
  }
}

TEST(BoxTest, IntersectsBox_TouchingCountsAndOrderDoesNot) {
  struct Case {
    Box a, b;
    bool intersect;
  };
  // The first box ends at x 2, so a neighbour starting at 2 touches and one at 2.01 does not.
  // Touching at one corner is enough, and so are two boxes of no size at the same point.
  const std::vector<Case> cases = {
      {Box(Vector(0, 0), 2, 2), Box(Vector(2, 0), 2, 2), true},
      {Box(Vector(0, 0), 2, 2), Box(Vector(2.01f, 0), 2, 2), false},
      {Box(Vector(0, 0), 2, 2), Box(Vector(2, 2), 2, 2), true},
      {Box(Vector(0, 0), 10, 10), Box(Vector(3, 3), 1, 1), true},
      {Box(Vector(0, 0), 2, 2), Box(Vector(0, 3), 2, 2), false},
      {Box(Vector(5, 5), 0, 0), Box(Vector(5, 5), 0, 0), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ob::boxIntersectsBox(c.a, c.b), c.intersect) << c.a.toString() << " / " << c.b.toString();
    EXPECT_EQ(ob::boxIntersectsBox(c.b, c.a), c.intersect) << c.b.toString() << " / " << c.a.toString();
  }
}

TEST(BoxTest, DefaultAndEquality) {
  EXPECT_EQ(Box(), Box(Vector(0, 0), 0, 0));
  EXPECT_FALSE(Box(Vector(0, 0), 1, 2) == Box(Vector(0, 0), 1, 3));
  EXPECT_FALSE(Box(Vector(0, 1), 1, 2) == Box(Vector(0, 0), 1, 2));
}

}  // namespace
