/*
 * Checks the conversions from the engine's colours to RGB channels, to SFML colours and to names,
 * for the eight plain colours, for CUSTOM and for values outside the enumeration. The two
 * conversions treat CUSTOM differently: colorToRGB() leaves its outputs alone and says nothing,
 * while colorToSFML() gives white and logs it. Messages are looked up in the engine's log, so the
 * fixture starts the engine first and then sets the log level.
 */
#include <cstdint>
#include <string>

#include <SFML/Graphics/Color.hpp>
#include <gtest/gtest.h>

#include "core/LogManager.h"
#include "display/Color.h"
#include "support/Engine.h"

namespace {

class ColorTest : public obtest::EngineTest {
 protected:
  void SetUp() override {
    obtest::EngineTest::SetUp();
    ob::LogManager::getInstance().setLogLevel(5);
  }
};

TEST_F(ColorTest, ToRGB_CustomLeavesTheOutputsAloneQuietly) {
  std::uint8_t r = 1, g = 2, b = 3;
  // The whole log is compared before and after, so a message of whatever wording would fail the
  // test.
  const std::string before = obtest::logText();
  ob::colorToRGB(ob::CUSTOM, r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(obtest::logText(), before);
}

TEST_F(ColorTest, ToRGB_UnknownValuesAreLoggedAndIgnored) {
  std::uint8_t r = 1, g = 2, b = 3;
  // The casts make values on both sides of the named colours, one too large and one negative.
  ob::colorToRGB(static_cast<ob::Color>(9), r, g, b);
  ob::colorToRGB(static_cast<ob::Color>(-1), r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(b, 3);
  EXPECT_TRUE(obtest::logHasLine("colorToRGB(): Color 9 not supported."));
  EXPECT_TRUE(obtest::logHasLine("colorToRGB(): Color -1 not supported."));
}

TEST_F(ColorTest, ToSFML_CustomAndUnknownGiveOpaqueWhite) {
  EXPECT_EQ(ob::colorToSFML(ob::CUSTOM), sf::Color(255, 255, 255, 255));
  EXPECT_EQ(ob::colorToSFML(static_cast<ob::Color>(12)), sf::Color(255, 255, 255, 255));
  EXPECT_TRUE(obtest::logHasLine("colorToSFML(): Color is CUSTOM."));
  EXPECT_TRUE(obtest::logHasLine("colorToSFML(): Color 12 not supported."));
}

TEST_F(ColorTest, EveryColour_SameChannelsBothWaysAndItsName) {
  struct Case {
    ob::Color color;
    std::uint8_t r, g, b;
    const char* name;
  };
  const Case cases[] = {
      {ob::BLACK, 0, 0, 0, "Black"},       {ob::RED, 255, 0, 0, "Red"},
      {ob::GREEN, 0, 255, 0, "Green"},     {ob::YELLOW, 255, 255, 0, "Yellow"},
      {ob::BLUE, 0, 0, 255, "Blue"},       {ob::MAGENTA, 255, 0, 255, "Magenta"},
      {ob::CYAN, 0, 255, 255, "Cyan"},     {ob::WHITE, 255, 255, 255, "White"},
  };
  for (const Case& c : cases) {
    // No colour in the table has a channel of 7, so an output that was left unwritten shows up in
    // the comparison.
    std::uint8_t r = 7, g = 7, b = 7;
    ob::colorToRGB(c.color, r, g, b);
    EXPECT_EQ(sf::Color(r, g, b), sf::Color(c.r, c.g, c.b)) << c.name;
    EXPECT_EQ(ob::colorToSFML(c.color), sf::Color(c.r, c.g, c.b, 255)) << c.name;
    EXPECT_EQ(ob::colorToString(c.color), c.name);
  }
  EXPECT_EQ(ob::colorToString(ob::CUSTOM), "Unknown color");
  EXPECT_EQ(ob::colorToString(static_cast<ob::Color>(-3)), "Unknown color");
}

}  // namespace
