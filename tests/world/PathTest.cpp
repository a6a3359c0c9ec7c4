/*
 * Checks a waypoint list with a cursor: next() advances it, getCurrent() reads the waypoint there,
 * and isDone() tells when it has passed the last.
 */
#include <gtest/gtest.h>

#include "paths/Path.h"

namespace {

TEST(PathTest, Cursor_StopsAtTheEnd) {
  ob::Path path;
  EXPECT_TRUE(path.isDone());
  EXPECT_EQ(path.getCurrent(), ob::Vector(0, 0));
  path.addWaypoint(ob::Vector(1, 2));
  path.addWaypoint(ob::Vector(3, 4));
  path.addWaypoint(ob::Vector(5, 6));
  EXPECT_FALSE(path.isDone());
  EXPECT_EQ(path.getCurrent(), ob::Vector(1, 2));
  path.next();
  path.next();
  EXPECT_EQ(path.getIndex(), 2);
  EXPECT_EQ(path.getCurrent(), ob::Vector(5, 6));
  // The cursor stops at 3, the waypoint count; from there getCurrent() yields (0,0), as on an
  // empty path.
  path.next();
  EXPECT_EQ(path.getIndex(), 3);
  EXPECT_TRUE(path.isDone());
  path.next();
  EXPECT_EQ(path.getIndex(), 3);
  EXPECT_EQ(path.getCurrent(), ob::Vector(0, 0));
}

TEST(PathTest, AddingToADonePath_MakesItGoOn) {
  ob::Path path;
  path.addWaypoint(ob::Vector(1, 1));
  path.next();
  // The cursor already stands at index 1, exactly where this waypoint lands.
  path.addWaypoint(ob::Vector(2, 2));
  EXPECT_FALSE(path.isDone());
  EXPECT_EQ(path.getCurrent(), ob::Vector(2, 2));
  path.clear();
  EXPECT_TRUE(path.isDone());
  EXPECT_EQ(path.getIndex(), 0);
}

TEST(PathTest, Text_EachWaypointFollowedByABar) {
  ob::Path path;
  EXPECT_EQ(path.toString(), "");
  path.addWaypoint(ob::Vector(1, 2));
  path.addWaypoint(ob::Vector(3, 4));
  EXPECT_EQ(path.toString(), "(1,2)|(3,4)|");
}

}  // namespace
