// Runs each example, built against the installed engine, on a virtual
// display with real X input: it starts, draws, answers the keyboard, and
// exits with 0 when its window is closed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XShot.h"
#include "support/Engine.h"
#include "support/Window.h"
#include "support/XInput.h"

namespace {

// One running example, killed if the test ends before it does.
class Example {
 public:
  // `settings` come before the example's own: the first entry of a key counts.
  Example(const std::string& name, const std::vector<std::string>& arguments,
          const std::string& title, const std::string& settings = "")
      : m_name(name), m_title(title), m_log(obtest::tempPath(title + ".log")) {
    const std::string dir = obtest::buildPath(std::string(ORBANE_EXAMPLES_BUILD) + "/" + name);
    const std::string config = obtest::tempPath(title + "-config.txt");
    obtest::writeFile(config, "window_title:" + title + "," + settings + "\n" +
                                  obtest::readFile(dir + "/ob-config.txt"));
    m_pid = fork();
    if (m_pid == 0) {
      setenv("ORBANE_CONFIG", config.c_str(), 1);
      setenv("ORBANE_LOG", m_log.c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(name.c_str())};
      for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
      }
      argv.push_back(nullptr);
      if (chdir(dir.c_str()) == 0) {
        execv(("./" + name).c_str(), argv.data());
      }
      std::_Exit(127);
    }
  }
  ~Example() {
    if (m_pid > 0 && !m_status) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  Example(const Example&) = delete;
  Example& operator=(const Example&) = delete;

  bool showsWindow() {
    obtest::waitFor([this] { return (m_window = obtools::findWindow(m_title)).has_value(); }, 120, 100);
    return m_window.has_value();
  }
  std::optional<sf::Image> shot() const {
    return m_window ? obtools::captureWindow(*m_window) : std::nullopt;
  }
  // Waits until what the window shows passes the check.
  bool shows(const std::function<bool(const sf::Image&)>& check, double seconds = 60) const {
    return obtest::waitFor([&] {
      const auto image = shot();
      return image && check(*image);
    }, seconds, 100);
  }
  // The pointer in the window gives it the keyboard: there is no window manager.
  void point() const {
    obtest::waitFor([this] { return shot().has_value(); }, 60, 100);
    xdotool("mousemove --window " + std::to_string(*m_window) + " 100 100");
  }
  // There is no window manager to keep windows apart.
  void moveTo(int x, int y) const {
    xdotool("windowmove --sync " + std::to_string(*m_window) + " " + std::to_string(x) + " " +
            std::to_string(y));
  }
  static void xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()), 0) << arguments;
  }
  // Closes the window and waits for the exit code.
  std::optional<int> close() {
    int status = 0;
    const bool ended = obtest::waitFor([&] {
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        return true;
      }
      obtools::closeWindow(*m_window);
      return false;
    }, 60, 200);
    if (ended) {
      m_status = status;
    }
    return ended && WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
  }
  // Whether it ended by itself; its exit code then.
  bool exited(int& code) {
    int status = 0;
    if (m_status || waitpid(m_pid, &status, WNOHANG) != m_pid) {
      return false;
    }
    m_status = status;
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
  std::string log() const { return obtest::readFile(m_log); }
  // Ends a run that has no window to close.
  void stop() {
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_status = status;
  }

 private:
  std::string m_name;
  std::string m_title;
  std::string m_log;
  pid_t m_pid = -1;
  std::optional<unsigned long> m_window;
  std::optional<int> m_status;
};

int inkOf(const sf::Image& image, sf::Color color) {
  const sf::Vector2u size = image.getSize();
  return obtest::countPixels(image, color, sf::IntRect({0, 0}, {static_cast<int>(size.x), static_cast<int>(size.y)}));
}

// The left edge of everything drawn in this colour, or -1.
int leftOf(const sf::Image& image, sf::Color color) {
  const auto bounds = obtest::boundsOf(image, color);
  return bounds ? bounds->position.x : -1;
}

struct Case {
  const char* name;
  const char* key;   // held for the input check
  sf::Color colour;  // what the key moves, or makes appear
  bool appears;      // true: the colour appears; false: it moves right
};

class ExampleTest : public ::testing::TestWithParam<Case> {};

TEST_P(ExampleTest, StartsDrawsAnswersTheKeyboardAndExitsZero) {
  const Case& example = GetParam();
  Example run(example.name, {}, std::string("Example") + example.name);
  ASSERT_TRUE(run.showsWindow()) << run.log();
  run.point();
  ASSERT_TRUE(run.shows([](const sf::Image& image) {
    return inkOf(image, sf::Color::Black) < static_cast<int>(image.getSize().x * image.getSize().y);
  })) << "nothing drawn\n" << run.log();

  const int before = leftOf(*run.shot(), example.colour);
  Example::xdotool(std::string("keydown ") + example.key);
  const bool answered = run.shows([&](const sf::Image& image) {
    return example.appears ? inkOf(image, example.colour) > 0 : leftOf(image, example.colour) > before;
  });
  Example::xdotool(std::string("keyup ") + example.key);
  EXPECT_TRUE(answered) << "no answer to " << example.key << "\n" << run.log();

  EXPECT_EQ(run.close(), std::optional<int>(0)) << run.log();
  // Its sprites and sounds loaded and nothing went wrong on the way.
  EXPECT_EQ(run.log().find("Error"), std::string::npos) << run.log();
  EXPECT_EQ(run.log().find("Warning"), std::string::npos) << run.log();
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleTest,
    ::testing::Values(Case{"hello", "Right", sf::Color::Yellow, false},
                      Case{"guide", "Right", sf::Color::Cyan, false},
                      Case{"shooter", "space", sf::Color::Yellow, true},
                      Case{"chaser", "Right", sf::Color::Yellow, false}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

// The grid game: HARD one-cell walls, one-cell corridors, and a HARD hunter
// that finds its way through them to a player standing still, cell by cell.
// Headless and without sleeping: the hunter has a long way to come.
TEST(MazeExampleTest, HunterFindsItsWayToThePlayer) {
  Example run("maze", {}, "ExampleMaze", "headless:true,real_time:false,");
  const bool caught = obtest::waitFor(
      [&] { return run.log().find("Maze: the hunter caught the player (1)") != std::string::npos; }, 240, 50);
  EXPECT_TRUE(caught) << run.log();
  run.stop();
  EXPECT_EQ(run.log().find("Error"), std::string::npos) << run.log();
  EXPECT_EQ(run.log().find("Warning"), std::string::npos) << run.log();
}

// The smallest game's wall holds: the @ walked right stops in the cell before
// it, and stays there however long Right is held; Q ends the game with 0.
TEST(HelloExampleTest, TheWallStopsTheWalkerAndQQuits) {
  Example run("hello", {}, "ExampleHello");
  ASSERT_TRUE(run.showsWindow()) << run.log();
  run.point();
  const auto gap = [](const sf::Image& image) {
    return leftOf(image, sf::Color::Blue) - leftOf(image, sf::Color::Yellow);
  };
  const float cell = 1040.0f / 80.0f;
  Example::xdotool("keydown Right");
  EXPECT_TRUE(run.shows([&](const sf::Image& image) { return gap(image) > 0 && gap(image) < 1.5f * cell; }))
      << "never reached the wall\n" << run.log();
  EXPECT_FALSE(run.shows([&](const sf::Image& image) { return gap(image) <= 0; }, 2)) << "went through the wall";
  Example::xdotool("keyup Right");
  Example::xdotool("key q");
  int status = 0;
  EXPECT_TRUE(obtest::waitFor([&] { return run.exited(status); }, 60, 100)) << run.log();
  EXPECT_EQ(status, 0) << run.log();
}

// A name typed on the title screen, then the wheel scrolling the roll: three
// notches down, two back up.
TEST(TypistExampleTest, NameTypedThenTheWheelScrolls) {
  Example run("typist", {}, "ExampleTypist");
  ASSERT_TRUE(run.showsWindow()) << run.log();
  run.point();
  Example::xdotool("type --delay 80 'Ada L'");
  Example::xdotool("key BackSpace BackSpace");
  Example::xdotool("key Return");
  EXPECT_TRUE(obtest::waitFor([&] { return run.log().find("Typist: hello, Ada") != std::string::npos; }, 60, 100))
      << run.log();
  for (const char* button : {"5", "5", "5", "4", "4"}) {
    Example::xdotool(std::string("click ") + button);
    obtest::settle(100);
  }
  const std::vector<std::string> expected = {"wheel -1, top row 3", "wheel -1, top row 6", "wheel -1, top row 9",
                                             "wheel +1, top row 6", "wheel +1, top row 3"};
  EXPECT_TRUE(obtest::waitFor(
      [&] { return run.log().find("top row 3\n", run.log().find("top row 6")) != std::string::npos; }, 60, 100))
      << run.log();
  std::size_t at = 0;
  for (const std::string& line : expected) {
    at = run.log().find("Typist: " + line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << run.log();
  }
  EXPECT_EQ(run.close(), std::optional<int>(0)) << run.log();
  EXPECT_EQ(run.log().find("Error"), std::string::npos) << run.log();
}

TEST(DuelExampleTest, HostAndGuest_EachSeesTheOther) {
  const std::string port = std::to_string(20000 + getpid() % 20000);
  // Two windows one above the other on the 1280 x 1024 screen.
  const std::string small = "window_horizontal_pixels:640,window_vertical_pixels:400,";
  Example host("duel", {"host", port}, "DuelHost", small);
  ASSERT_TRUE(host.showsWindow()) << host.log();
  Example guest("duel", {"join", "localhost", port}, "DuelGuest", small);
  ASSERT_TRUE(guest.showsWindow()) << guest.log();
  guest.moveTo(0, 500);

  // The host's figure is green, the guest's cyan: each window shows both.
  const auto both = [](const sf::Image& image) {
    return inkOf(image, sf::Color::Green) > 0 && inkOf(image, sf::Color::Cyan) > 0;
  };
  EXPECT_TRUE(host.shows(both)) << host.log();
  EXPECT_TRUE(guest.shows(both)) << guest.log();

  // The guest moves; the host sees it move.
  guest.point();
  const int before = leftOf(*host.shot(), sf::Color::Cyan);
  Example::xdotool("keydown Left");
  const bool moved = host.shows([&](const sf::Image& image) {
    const int left = leftOf(image, sf::Color::Cyan);
    return left >= 0 && left < before;
  });
  Example::xdotool("keyup Left");
  EXPECT_TRUE(moved) << host.log();

  // Nothing went wrong while both played (the one left behind logs the
  // other's leaving).
  for (const Example* p_side : {&host, &guest}) {
    EXPECT_EQ(p_side->log().find("Error"), std::string::npos) << p_side->log();
  }
  EXPECT_EQ(guest.close(), std::optional<int>(0)) << guest.log();
  EXPECT_EQ(host.close(), std::optional<int>(0)) << host.log();
}

}  // namespace
