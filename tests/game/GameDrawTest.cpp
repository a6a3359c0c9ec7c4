#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Camera.h"
#include "Fish.h"
#include "Hook.h"
#include "Junk.h"
#include "Lives.h"
#include "Points.h"
#include "Seaweed.h"
#include "TitleScreen.h"
#include "Waterline.h"
#include "core/GameManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "events/EventStep.h"
#include "input/Key.h"
#include "resources/ResourceManager.h"
#include "support/Engine.h"
#include "support/Window.h"
#include "world/WorldManager.h"

namespace {

// Cells of 10 x 25 pixels and glyphs no wider than a cell.
class GameDrawTest : public obtest::WindowTest {
 protected:
  std::string config() const override { return obtest::windowConfig("font_scale:1"); }

  // Where a cell's glyph leaves ink: its column, the top of its row.
  static sf::IntRect cell(int column, int row) { return cells(column, column, row); }
  static sf::IntRect cells(int first, int last, int row) {
    return sf::IntRect({first * 10, row * 25}, {(last - first + 1) * 10, 20});
  }
  static bool inked(const sf::Image& image, sf::IntRect area) {
    return obtest::countInk(image, sf::Color::Black, area) > 0;
  }
};

TEST_F(GameDrawTest, TitleScreen_LinesCentredAndControlsFromColumn24) {
  TitleScreen title;
  const sf::Image image = obtest::render([&] { title.draw(); });
  // "O R B A N E" is 11 characters: columns 35 to 45.
  EXPECT_TRUE(inked(image, cell(35, 3)));
  EXPECT_TRUE(inked(image, cell(45, 3)));
  EXPECT_FALSE(inked(image, cell(34, 3)));
  EXPECT_FALSE(inked(image, cell(46, 3)));
  EXPECT_GT(obtest::countPixels(image, sf::Color::Yellow, cells(35, 45, 3)), 0);
  // The waves: 46 characters from column 17, the last a tilde at 62.
  EXPECT_GT(obtest::countPixels(image, sf::Color::Cyan, cell(17, 1)), 0);
  EXPECT_GT(obtest::countPixels(image, sf::Color::Cyan, cell(62, 1)), 0);
  EXPECT_FALSE(inked(image, cell(63, 1)));
  // Control lines start at column 24.
  EXPECT_TRUE(inked(image, cell(24, 18)));
  EXPECT_FALSE(inked(image, cell(23, 18)));
}

TEST_F(GameDrawTest, TitleScreen_PromptBlinksEveryFifteenSteps) {
  TitleScreen title;
  std::string shown;
  for (int step = 0; step < 46; step++) {
    const sf::Image image = obtest::render([&] { title.draw(); });
    shown += obtest::countPixels(image, sf::Color::Yellow, cells(30, 49, 21)) > 0 ? '1' : '0';
    const ob::EventStep event(step);
    title.eventHandler(&event);
  }
  EXPECT_EQ(shown, std::string(15, '1') + std::string(15, '0') + std::string(15, '1') + "0");
}

TEST_F(GameDrawTest, Waterline_EightyBlueSignsOnRowThree) {
  Waterline waterline;
  const sf::Image image = obtest::render([&] { waterline.draw(); });
  for (int column = 0; column < 80; column++) {
    EXPECT_GT(obtest::countPixels(image, sf::Color::Blue, cell(column, 3)), 0) << column;
  }
  EXPECT_FALSE(inked(image, cells(0, 79, 2)));
  EXPECT_FALSE(inked(image, cells(0, 79, 4)));
}

}  // namespace

namespace {

// The game's own window: its configuration file, with the test's font.
class GameWindowTest : public obtest::WindowTest {
 protected:
  std::string config() const override {
    return "font_file:" + obtest::testFont() + ",networking:false,\n" +
           obtest::readFile(obtest::sourcePath("game/ob-config.txt"));
  }
};

// How many ink pixels each printable character loses to its neighbours'
// backgrounds when drawn in a line of them, against the same glyph alone.
int inkLostInALine() {
  const std::string line =
      "W!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~W";
  ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const float width = ob::cellWidth();
  const float height = ob::cellHeight();
  int lost = 0;
  for (std::size_t start = 0; start + 2 < line.size(); start += 70) {
    const std::string part = line.substr(start, 72);
    const sf::Image together = obtest::render([&] {
      display.drawText(ob::Vector(2, 2), part, ob::ALIGN_LEFT, ob::WHITE);
    });
    // Alone: four characters apart, no glyph reaches another's cells, so
    // every fourth one is drawn in the same picture.
    std::vector<sf::Image> apart;
    for (std::size_t first = 1; first <= 4; first++) {
      apart.push_back(obtest::render([&] {
        for (std::size_t i = first; i + 1 < part.size(); i += 4) {
          display.drawCharacter(ob::Vector(2.0f + static_cast<float>(i), 2), part[i], ob::WHITE);
        }
      }));
    }
    for (std::size_t i = 1; i + 1 < part.size(); i++) {
      const float column = 2.0f + static_cast<float>(i);
      const sf::Image& alone = apart[(i - 1) % 4];
      // Its cell and a cell either side: all the ink a glyph may leave.
      const sf::IntRect area({static_cast<int>((column - 1) * width), static_cast<int>(2 * height)},
                             {static_cast<int>(3 * width), static_cast<int>(2 * height)});
      for (int y = area.position.y; y < area.position.y + area.size.y; y++) {
        for (int x = area.position.x; x < area.position.x + area.size.x; x++) {
          const sf::Vector2u pixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
          // Ink of this glyph that its line covered up: lit alone, dark together.
          lost += alone.getPixel(pixel) != sf::Color::Black && together.getPixel(pixel) == sf::Color::Black;
        }
      }
    }
  }
  return lost;
}

TEST_F(GameWindowTest, GlyphsAtTheGamesFontScale_LoseNoInkToTheirNeighbours) {
  EXPECT_EQ(inkLostInALine(), 0);
  EXPECT_EQ(obtest::logText().find("Warning! Glyphs reach"), std::string::npos);
}

// The prompt's row is drawn before the credits below it, so its cells'
// backgrounds leave the credits' tall letters whole.
TEST_F(GameWindowTest, TitleScreen_PromptLeavesTheCreditsLineWhole) {
  TitleScreen title;
  auto credits_ink = [&title] {
    const sf::Image image = obtest::render([&] { title.draw(); });
    return obtest::countPixels(image, sf::Color::Cyan, sf::IntRect({0, 21 * 32}, {1024, 2 * 32}));
  };
  const int with_prompt = credits_ink();
  for (int step = 0; step < 15; step++) {
    const ob::EventStep event(step);
    title.eventHandler(&event);
  }
  const int without_prompt = credits_ink();
  EXPECT_GT(without_prompt, 500);
  EXPECT_EQ(with_prompt, without_prompt);
}

TEST_F(GameWindowTest, F12_SavesTheNextNumberedScreenshotAndLogsIt) {
  ASSERT_EQ(chdir(obtest::tempDir().c_str()), 0);
  obtest::writeFile("fishing-001.png", "taken");
  Camera camera;
  ob::EventKeyboard key;
  key.setKey(ob::KEY_F12);
  key.setKeyboardAction(ob::KEY_PRESS);
  EXPECT_EQ(camera.eventHandler(&key), 1);
  ob::DisplayManager::getInstance().presentFrame();
  sf::Image saved;
  ASSERT_TRUE(saved.loadFromFile("fishing-002.png"));
  EXPECT_EQ(saved.getSize(), sf::Vector2u(1024, 768));
  EXPECT_TRUE(obtest::logHasLine("Camera: screenshot fishing-002.png"));
  EXPECT_EQ(obtest::readFile("fishing-001.png"), "taken");
  EXPECT_EQ(Camera::nextFileName(), "fishing-003.png");
}

// A game's screen at the game's own settings, drawn by the world altitude
// by altitude: every object keeps all the ink it has drawn alone. Nothing of
// a higher altitude stands over another object here, so none may lose any.
TEST_F(GameWindowTest, GameScreen_EveryObjectKeepsTheInkItHasAlone) {
  ob::ResourceManager& resources = ob::ResourceManager::getInstance();
  for (const char* name : {"fish", "junk", "hook", "seaweed"}) {
    ASSERT_EQ(resources.loadSprite(obtest::sourcePath(std::string("game/sprites/") + name + "-spr.txt"), name), 0);
  }
  std::srand(7);
  std::vector<ob::Object*> objects = {new Points, new Lives, new Waterline, new Seaweed, new Seaweed,
                                      new Seaweed, new Fish, new Fish, new Junk, new Hook};
  const std::vector<ob::Vector> places = {{20, 9}, {50, 14}, {64, 12}};
  for (std::size_t i = 0; i < places.size(); i++) {
    objects[6 + i]->setVelocity(ob::Vector(0, 0));
    objects[6 + i]->setPosition(places[i]);
  }
  // Each frame stays put, so the screen and each object alone show the same.
  for (ob::Object* p_o : objects) {
    ob::Animation still = p_o->getAnimation();
    still.setSlowdownCount(-1);
    p_o->setAnimation(still, false);
  }
  const sf::Image screen = obtest::render([] { ob::WorldManager::getInstance().draw(); });
  for (ob::Object* p_o : objects) {
    const sf::Image alone = obtest::render([&] { p_o->draw(); });
    int ink = 0;
    int lost = 0;
    for (unsigned y = 0; y < alone.getSize().y; y++) {
      for (unsigned x = 0; x < alone.getSize().x; x++) {
        if (alone.getPixel({x, y}) != sf::Color::Black) {
          ink++;
          lost += screen.getPixel({x, y}) == sf::Color::Black;
        }
      }
    }
    EXPECT_GT(ink, 20) << p_o->getType();
    EXPECT_EQ(lost, 0) << p_o->getType() << " lost " << lost << " of " << ink << " ink pixels";
  }
}

class DefaultScaleGameWindowTest : public GameWindowTest {
 protected:
  std::string config() const override { return "font_scale:2.0," + GameWindowTest::config(); }
};

// The engine's default scale in the game's cells: glyphs wider than their
// cells overlap their neighbours, and start-up says so, but none is cut.
TEST_F(DefaultScaleGameWindowTest, GlyphsAtTheDefaultScale_LoseNoInkButAreWarnedOf) {
  EXPECT_EQ(inkLostInALine(), 0);
  EXPECT_NE(obtest::logText().find("Warning! Glyphs reach"), std::string::npos);
}

}  // namespace
