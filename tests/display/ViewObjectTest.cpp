/*
 * Checks how an on-screen view builds its text, finds its place, takes view events and gets drawn.
 * The first group of tests runs headless and reads the results back through getters or a draw
 * counter. The second renders the view to an image and compares it with one put together from
 * plain DisplayManager calls. The expected positions count in character cells on a screen 80 wide
 * and 24 high.
 */
#include <string>

#include <gtest/gtest.h>

#include "display/DisplayManager.h"
#include "display/ViewObject.h"
#include "events/EventView.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "support/Window.h"
#include "world/WorldManager.h"

namespace {

using ob::Vector;

using obtest::world;

class ViewObjectTest : public obtest::EngineTest {};

TEST_F(ViewObjectTest, NewElement_TopCentreWithBorderAndValue) {
  ob::ViewObject view;
  // With an empty view string the border's padding and the space before the value meet: " " + "" +
  // " " + "0" + " ".
  EXPECT_EQ(view.getText(), "  0 ");
  EXPECT_EQ(view.getLocation(), ob::TOP_CENTER);
  EXPECT_EQ(view.getPosition(), Vector(40, 1));
  EXPECT_EQ(view.getSolidness(), ob::SPECTRAL);
  EXPECT_EQ(view.getAltitude(), ob::MAX_ALTITUDE);
  EXPECT_EQ(view.getType(), "ViewObject");
  EXPECT_EQ(view.getModified() & (ob::VIEW_VALUE_BIT | ob::VIEW_APPEARANCE_BIT),
            ob::VIEW_VALUE_BIT | ob::VIEW_APPEARANCE_BIT);
}

TEST_F(ViewObjectTest, Locations_PlaceByTheViewsSize) {
  struct Case {
    int location;
    // Columns come from sixths of the 80-cell width: 80 / 6 is about 13.3, 80 * 5 / 6 about 66.7.
    // A bordered view sits one row further in at the top and bottom, leaving row 0 or 23 for its
    // frame.
    Vector with_border, without_border;
  };
  const Case cases[] = {
      {ob::TOP_LEFT, Vector(80.0f / 6, 1), Vector(80.0f / 6, 0)},
      {ob::TOP_RIGHT, Vector(80.0f * 5 / 6, 1), Vector(80.0f * 5 / 6, 0)},
      {ob::CENTER_CENTER, Vector(40, 12), Vector(40, 11)},
      {ob::BOTTOM_LEFT, Vector(80.0f / 6, 22), Vector(80.0f / 6, 23)},
      {ob::BOTTOM_CENTER, Vector(40, 22), Vector(40, 23)},
  };
  for (const Case& c : cases) {
    ob::ViewObject view;
    view.setLocation(c.location);
    EXPECT_EQ(view.getPosition(), c.with_border) << ob::locationToString(c.location);
    // No second setLocation() here: changing the border alone must place the view again from the
    // location it remembers.
    view.setBorder(false);
    EXPECT_EQ(view.getPosition(), c.without_border) << ob::locationToString(c.location);
    EXPECT_EQ(view.getLocation(), c.location);
  }
}

TEST_F(ViewObjectTest, ExplicitPosition_DropsTheLocation) {
  ob::ViewObject view;
  view.setPosition(Vector(10, 10));
  // An explicit position replaces the location with -1, so the border change below has nothing to
  // place the view by and leaves it at (10, 10).
  EXPECT_EQ(view.getLocation(), -1);
  view.setBorder(false);
  EXPECT_EQ(view.getPosition(), Vector(10, 10));
  EXPECT_EQ(ob::locationToString(-1), "unknown");
}

TEST_F(ViewObjectTest, SetLocation_OutOfRangeIgnored) {
  ob::ViewObject view;
  // -1 is what getLocation() gives after an explicit position, yet it is refused as an argument
  // just like 9, and the old place stays.
  for (int bad : {9, -1}) {
    view.setLocation(bad);
    EXPECT_EQ(view.getLocation(), ob::TOP_CENTER);
    EXPECT_EQ(view.getPosition(), Vector(40, 1));
    EXPECT_TRUE(obtest::logHasLine("ViewObject::setLocation(): Warning! Location out of range (" +
                                   std::to_string(bad) + "). Ignored."));
  }
}

TEST_F(ViewObjectTest, ViewEvents_ReachOnlyTheirTag) {
  ob::ViewObject lives, points;
  lives.setViewString("Lives");
  lives.setValue(3);
  points.setViewString("Points");
  // The last argument chooses between adding and replacing: true adds -1 to 3, giving 2, while the
  // false below puts 7 in place of the 2 instead of making 9.
  const ob::EventView lose("Lives", -1, true);
  // Two views exist, but the result is 1: the one whose view string differs from the tag isn't
  // counted.
  EXPECT_EQ(world().onEvent(&lose), 1);
  EXPECT_EQ(lives.getValue(), 2);
  EXPECT_EQ(points.getValue(), 0);
  const ob::EventView reset("Lives", 7, false);
  world().onEvent(&reset);
  EXPECT_EQ(lives.getValue(), 7);
}

TEST_F(ViewObjectTest, Setters_MarkOnlyChanges) {
  ob::ViewObject view;
  view.setValue(4);
  // A new view starts with both bits set, so they are cleared first; otherwise the unchanged
  // setters below would prove nothing.
  view.setModified(0);
  view.setValue(4);
  view.setViewString("");
  view.setColor(ob::WHITE);
  EXPECT_EQ(view.getModified(), 0u);
  view.setValue(5);
  EXPECT_EQ(view.getModified(), ob::VIEW_VALUE_BIT);
  view.setDrawValue(false);
  // Bits add up until setModified() clears them: the value bit from setValue(5) is still there
  // beside the new one.
  EXPECT_EQ(view.getModified(), ob::VIEW_VALUE_BIT | ob::VIEW_APPEARANCE_BIT);
}

TEST_F(ViewObjectTest, Text_ByBorderAndValue) {
  ob::ViewObject view;
  view.setViewString("Lives");
  view.setValue(-2);
  EXPECT_EQ(view.getText(), " Lives -2 ");
  view.setDrawValue(false);
  EXPECT_EQ(view.getText(), " Lives ");
  view.setBorder(false);
  EXPECT_EQ(view.getText(), "Lives");
  view.setDrawValue(true);
  EXPECT_EQ(view.getText(), "Lives -2");
}

// Counts the draw calls it receives and then passes them on, so the test can tell whether
// world().draw() reached the view at all.
class CountingView : public ob::ViewObject {
 public:
  // Counted in these headless tests too.
  CountingView() { setDrawnWhenHeadless(true); }
  int draw() override {
    draws++;
    return ViewObject::draw();
  }
  int draws = 0;
};

TEST_F(ViewObjectTest, OutsideTheView_StillDrawnUnlikeOtherObjects) {
  CountingView view;
  // A view's position is relative to the screen, not the world, so being far outside the world's
  // view must not get it skipped; the probe at the same numbers is.
  view.setPosition(Vector(200, 100));
  obtest::Probe stray;
  stray.setPosition(Vector(200, 100));
  world().draw();
  EXPECT_EQ(view.draws, 1);
  EXPECT_EQ(stray.draws, 0);
}

class ViewObjectDrawTest : public obtest::WindowTest {
 protected:
  std::string config() const override { return obtest::windowConfig("font_scale:1"); }
};

TEST_F(ViewObjectDrawTest, Border_FramesTheTextOneColumnOut) {
  ob::ViewObject view;
  view.setViewString("Points");
  view.setColor(ob::MAGENTA);
  view.setPosition(Vector(40, 10));
  // " Points 0 " is 10 characters: columns 35 to 44, bars at 34 and 45.
  const sf::Image drawn = obtest::render([&] { view.draw(); });
  const ob::DisplayManager& display = ob::DisplayManager::getInstance();
  // Text of 10 characters centred on column 40 starts at 40 - 10 / 2 = 35. The dashes span just
  // the text, so the frame's four corners stay empty, and the frame takes the view's colour.
  const sf::Image expected = obtest::render([&] {
    display.drawText(Vector(35, 10), " Points 0 ", ob::ALIGN_LEFT, ob::MAGENTA);
    display.drawText(Vector(35, 9), "----------", ob::ALIGN_LEFT, ob::MAGENTA);
    display.drawText(Vector(35, 11), "----------", ob::ALIGN_LEFT, ob::MAGENTA);
    display.drawCharacter(Vector(34, 10), '|', ob::MAGENTA);
    display.drawCharacter(Vector(45, 10), '|', ob::MAGENTA);
  });
  EXPECT_TRUE(obtest::sameImage(drawn, expected));
}

TEST_F(ViewObjectDrawTest, FollowsTheView) {
  ob::ViewObject view;
  view.setBorder(false);
  view.setViewString("X");
  view.setDrawValue(false);
  view.setPosition(Vector(10, 5));
  // The boundary is widened so that the moved view still fits inside it: columns 50 to 130 of 200,
  // rows 20 to 44 of 100.
  world().setBoundary(ob::Box(Vector(0, 0), 200, 100));
  world().setView(ob::Box(Vector(50, 20), 80, 24));
  const sf::Image drawn = obtest::render([&] { world().draw(); });
  const sf::Image expected = obtest::render([] {
    // drawCharacter() takes world positions, so screen cell (10, 5) is (50 + 10, 20 + 5) while the
    // view's corner is at (50, 20). Both images need that same view in force.
    ob::DisplayManager::getInstance().drawCharacter(Vector(60, 25), 'X', ob::WHITE);
  });
  EXPECT_TRUE(obtest::sameImage(drawn, expected));
}

}  // namespace
