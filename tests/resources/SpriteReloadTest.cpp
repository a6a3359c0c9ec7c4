// Sprite files edited while a game runs, with reload_sprites on: the objects
// showing the sprite are drawn with the new frames a few steps later; a file
// written with an error leaves the sprite as it was, and the game goes on.
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "resources/ResourceManager.h"
#include "support/Window.h"
#include "world/Object.h"

namespace {

// Three red hashes, then the same sprite in green.
const std::string RED = "1\n3\n1\n0\nred\n###\n";
const std::string GREEN = "1\n3\n1\n0\ngreen\n###\n";
// The colour on line 5 is no colour.
const std::string BROKEN = "1\n3\n1\n0\nmauve\n###\n";

// Drawn above everything else: looks at the window after the others have
// drawn, once a step, and ends the game when `done` says so.
class Watcher : public ob::Object {
 public:
  explicit Watcher(std::function<bool(const sf::Image&, int step)> done) : m_done(std::move(done)) {
    setType("Watcher");
    setSolidness(ob::SPECTRAL);
    setAltitude(ob::MAX_ALTITUDE);
  }
  int draw() override {
    if (m_done(obtest::captureWindow(), m_step++)) {
      ob::GameManager::getInstance().setGameOver();
    }
    return 0;
  }

 private:
  std::function<bool(const sf::Image&, int)> m_done;
  int m_step = 0;
};

class SpriteReloadTest : public obtest::WindowTest {
 protected:
  std::string config() const override { return obtest::windowConfig("reload_sprites:true"); }

  void SetUp() override {
    obtest::WindowTest::SetUp();
    file = obtest::tempPath("ship.txt");
    obtest::writeFile(file, RED);
    ASSERT_EQ(ob::ResourceManager::getInstance().loadSprite(file, "ship"), 0);
    for (float y : {5.0f, 15.0f}) {
      auto* p_ship = new ob::Object;
      p_ship->setSprite("ship");
      p_ship->setPosition(ob::Vector(10, y));
    }
  }

  // The pixels of this colour in the rows of each ship.
  static int inkOf(const sf::Image& image, sf::Color color, int row) {
    return obtest::countPixels(image, color, sf::IntRect({0, (row - 1) * 25}, {300, 75}));
  }

  // Changes the file at the first step, then runs until ten steps after the
  // warning (or 900 steps): how many came after it, the sprite still red.
  int stepsAfterWarning(const std::function<void()>& change, const std::string& warning) {
    bool changed = false;
    int steps_after = 0;
    new Watcher([&](const sf::Image& image, int step) {
      if (!changed) {
        change();
        changed = true;
        return false;
      }
      // Still red, and the game goes on for some steps after the warning.
      EXPECT_GT(inkOf(image, sf::Color::Red, 5), 0) << "step " << step;
      if (obtest::logHasLine(warning)) {
        steps_after++;
      }
      return steps_after == 10 || step > 900;
    });
    ob::GameManager::getInstance().run();
    return steps_after;
  }

  std::string file;
};

TEST_F(SpriteReloadTest, FileChanged_EveryObjectDrawnWithTheNewFrames) {
  bool rewritten = false;
  bool green_everywhere = false;
  new Watcher([&](const sf::Image& image, int step) {
    if (!rewritten) {
      // Red first, as loaded.
      EXPECT_GT(inkOf(image, sf::Color::Red, 5), 0);
      obtest::writeFile(file, GREEN);
      rewritten = true;
      return false;
    }
    green_everywhere = inkOf(image, sf::Color::Red, 5) + inkOf(image, sf::Color::Red, 15) == 0 &&
                       inkOf(image, sf::Color::Green, 5) > 0 && inkOf(image, sf::Color::Green, 15) > 0;
    // Generous: a loaded machine may take many steps to the next look.
    return green_everywhere || step > 900;
  });
  ob::GameManager::getInstance().run();
  EXPECT_TRUE(green_everywhere);
  EXPECT_TRUE(obtest::logHasLine("RM::reloadChangedSprites(): Sprite 'ship' read again from '" + file + "'."));
}

TEST_F(SpriteReloadTest, BrokenFile_SpriteKeptAndTheErrorLoggedWithItsLine) {
  const std::string kept = "RM::reloadChangedSprites(): Warning! '" + file +
                           "' cannot be read: sprite 'ship' kept as it was.";
  EXPECT_EQ(stepsAfterWarning([this] { obtest::writeFile(file, BROKEN); }, kept), 10);
  EXPECT_TRUE(obtest::logHasLine("RM::loadSimpleSprite(): Error line 5! Unrecognized color 'mauve'."));
}

// A sprite file swapped for a named pipe nobody writes to: the game does not
// wait on it, and says why the sprite stays as it was.
TEST_F(SpriteReloadTest, FileReplacedByAPipe_GameGoesOnAndSaysWhy) {
  const std::string kept = "RM::reloadChangedSprites(): Warning! '" + file +
                           "' cannot be read (it is not a regular file: it is a FIFO): sprite 'ship' kept as it was.";
  EXPECT_EQ(stepsAfterWarning(
                [this] {
                  std::remove(file.c_str());
                  EXPECT_EQ(mkfifo(file.c_str(), 0600), 0);
                },
                kept),
            10);
}

}  // namespace
