// Plays the real game on a virtual display with real X input: the splash
// ends, the title shows, space starts a game, the hook follows the mouse, a
// fish is caught and scored, Q returns to the title and Q again quits.
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "XShot.h"
#include "support/Engine.h"
#include "support/Window.h"

namespace {

const std::string TITLE = "FishingEndToEnd";
constexpr int SEED = 20261215;
// 800 x 600 pixels, 80 x 24 cells: cells of 10 x 25 pixels, glyphs of 20.
constexpr float CELL_W = 10;
constexpr float CELL_H = 25;

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string config = obtest::tempPath("e2e-config.txt");
    obtest::writeFile(config, "window_title:" + TITLE + ",random_seed:" + std::to_string(SEED) +
                                  ",window_horizontal_pixels:800,window_vertical_pixels:600");
    setenv("ORBANE_CONFIG", config.c_str(), 1);
    setenv("ORBANE_LOG", obtest::tempPath("e2e.log").c_str(), 1);
    const std::string game_dir = obtest::buildPath("game");
    pid = fork();
    if (pid == 0) {
      if (chdir(game_dir.c_str()) != 0) {
        std::_Exit(126);
      }
      execl("./fishing", "fishing", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
  }

  void TearDown() override {
    if (pid > 0 && !exited) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  std::string log() const { return obtest::readFile(obtest::tempPath("e2e.log")); }

  // Screenshots are not free: look every 100 ms.
  static bool waitFor(const std::function<bool()>& done, double seconds) {
    return obtest::waitFor(done, seconds, 100);
  }

  std::optional<sf::Image> screenshot() const {
    return window ? obtools::captureWindow(*window) : std::nullopt;
  }

  // Pixels of this exact colour in a row of cells.
  int colourInRow(const sf::Image& image, sf::Color color, int row, int first = 0, int last = 79) const {
    return obtest::countPixels(image, color,
                               sf::IntRect({static_cast<int>(first * CELL_W), static_cast<int>(row * CELL_H)},
                                           {static_cast<int>((last - first + 1) * CELL_W), static_cast<int>(CELL_H)}));
  }

  bool showsTitle() const {
    const auto image = screenshot();
    return image && colourInRow(*image, sf::Color::Yellow, 3) > 0 && colourInRow(*image, sf::Color::Cyan, 1) > 0;
  }

  bool showsGame() const {
    const auto image = screenshot();
    return image && colourInRow(*image, sf::Color::Blue, 3) > 200;
  }

  void xdotool(const std::string& args) const {
    ASSERT_EQ(std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()), 0) << args;
  }

  void moveMouseToRow(float row) const {
    xdotool("mousemove --window " + std::to_string(*window) + " 400 " +
            std::to_string(static_cast<int>(row * CELL_H + CELL_H / 2)));
  }

  pid_t pid = -1;
  bool exited = false;
  std::optional<unsigned long> window;
};

// The fish that reaches the hook's column first, replaying the game's draws
// from the generator: six fish, each from three numbers.
int firstFishRow() {
  std::srand(SEED);
  int best_row = 6;
  float best_steps = 1e9f;
  for (int fish = 0; fish < 6; fish++) {
    const int r1 = std::rand();
    const int r2 = std::rand();
    const int r3 = std::rand();
    const float x = -(7.0f + static_cast<float>(r1 % 30));
    const float speed = static_cast<float>(r3) / static_cast<float>(RAND_MAX) * (0.6f - 0.2f) + 0.2f;
    // A fish 7 wide meets the hook's cell once its centre passes x = 36.
    const float steps = (36.0f - x) / speed;
    if (steps < best_steps) {
      best_steps = steps;
      best_row = r2 % 16 + 6;
    }
  }
  return best_row;
}

// How closely a screen region matches a glyph drawn the way the display does.
double glyphMatch(const sf::Image& shot, char glyph, sf::Vector2f pixel, sf::Color color) {
  static const sf::Font font(obtest::buildPath("game/ob-font.ttf"));
  sf::RenderTexture texture(shot.getSize());
  texture.clear(sf::Color::Black);
  sf::Text text(font, std::string(1, glyph), 20);
  text.setStyle(sf::Text::Bold);
  text.setFillColor(color);
  text.setPosition(pixel);
  texture.draw(text);
  // The next cell's background rectangle covers what overflows.
  sf::RectangleShape next({CELL_W, CELL_H});
  next.setFillColor(sf::Color::Black);
  next.setPosition({pixel.x + CELL_W - CELL_W / 10, pixel.y + CELL_H / 5});
  texture.draw(next);
  texture.display();
  const sf::Image reference = texture.getTexture().copyToImage();

  int same = 0, total = 0;
  for (unsigned y = static_cast<unsigned>(pixel.y); y < static_cast<unsigned>(pixel.y + CELL_H); y++) {
    for (unsigned x = static_cast<unsigned>(pixel.x); x < static_cast<unsigned>(pixel.x + CELL_W - 1); x++) {
      const sf::Color a = shot.getPixel({x, y});
      const sf::Color b = reference.getPixel({x, y});
      same += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24 ? 1 : 0;
      total++;
    }
  }
  return static_cast<double>(same) / total;
}

TEST_F(EndToEndTest, PlayFromSplashToQuit) {
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitFor([this] {
    window = obtools::findWindow(TITLE);
    return window.has_value();
  }, 120)) << log();
  // The pointer in the window gives it the keyboard: there is no window manager.
  ASSERT_TRUE(waitFor([this] { return screenshot().has_value(); }, 60));
  xdotool("mousemove --window " + std::to_string(*window) + " 400 300");

  // The splash: the green banner, then by itself the title screen.
  EXPECT_TRUE(waitFor([this] {
    const auto image = screenshot();
    return image && colourInRow(*image, sf::Color::Green, 12) > 0;
  }, 60));
  ASSERT_TRUE(waitFor([this] { return showsTitle(); }, 120)) << log();

  // Space starts a game: the waterline appears.
  xdotool("key space");
  ASSERT_TRUE(waitFor([this] { return showsGame(); }, 60)) << log();

  // The hook follows the mouse: its line reaches down to the fish's row.
  const int row = firstFishRow();
  moveMouseToRow(static_cast<float>(row));
  EXPECT_TRUE(waitFor([this, row] {
    const auto image = screenshot();
    return image && colourInRow(*image, sf::Color::White, row - 1, 40, 40) > 0;
  }, 60));

  // The first fish swims onto the hook.
  ASSERT_TRUE(waitFor([this] { return log().find("Hook: caught a fish") != std::string::npos; }, 300))
      << "row " << row << "\n" << log();

  // Pulled up to the top and clicked: the Points display reads 5.
  // The click carries the pointer's position: the hook goes up, then scores.
  moveMouseToRow(1);
  xdotool("click 1");
  // " Points 5 " centred on 80 / 6: the value in the cell at x = 16.33.
  const sf::Vector2f value_cell(80.0f / 6.0f + 3.0f, 1.0f);
  const sf::Vector2f pixel(value_cell.x * CELL_W, value_cell.y * CELL_H);
  // Two renderers never agree to the last pixel; the margin to '0' is wide.
  EXPECT_TRUE(waitFor([&] {
    const auto image = screenshot();
    if (!image) {
      return false;
    }
    const double five = glyphMatch(*image, '5', pixel, sf::Color::Magenta);
    const double zero = glyphMatch(*image, '0', pixel, sf::Color::Magenta);
    return five > 0.9 && five > zero + 0.2;
  }, 60)) << log();

  // Q: back to the title screen.
  xdotool("key q");
  EXPECT_TRUE(waitFor([this] { return log().find("Hook: Q pressed, returning to title") != std::string::npos; }, 60));
  EXPECT_TRUE(waitFor([this] { return showsTitle(); }, 60));

  // Q again: the program ends, with exit code 0.
  xdotool("key q");
  int status = -1;
  ASSERT_TRUE(waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60)) << log();
  exited = true;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(log().find("** Game engine stopped **"), std::string::npos);
}

TEST(EndToEndStartTest, MissingFont_ExitCodeOneWithTheReason) {
  const std::string config = obtest::tempPath("bad-config.txt");
  obtest::writeFile(config, "font_file:no-such-font.ttf");
  setenv("ORBANE_CONFIG", config.c_str(), 1);
  setenv("ORBANE_LOG", obtest::tempPath("bad.log").c_str(), 1);
  const std::string command = "cd " + obtest::buildPath("game") + " && ./fishing >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string log = obtest::readFile(obtest::tempPath("bad.log"));
  EXPECT_NE(log.find("DisplayManager::startUp(): Error! Unable to open font from file 'no-such-font.ttf'."),
            std::string::npos);
  EXPECT_NE(log.find("Error starting game manager!"), std::string::npos);
}

}  // namespace
