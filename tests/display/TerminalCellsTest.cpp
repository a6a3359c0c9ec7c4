// Cells beyond ASCII in a real terminal (a detached tmux pane of 80 x 24,
// no X server): UTF-8 where the locale says so, ASCII stand-ins elsewhere.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "support/Engine.h"

namespace {

std::string quoted(const std::string& text) { return obtest::shellQuoted(text); }

struct Locale {
  const char* name;
  const char* lang;
  std::vector<std::string> shown;
};

class TerminalCellsTest : public ::testing::TestWithParam<Locale> {
 protected:
  std::string tmux(const std::string& args) const {
    return obtest::runCommand("LANG=C.UTF-8 tmux -L " + socket + " " + args + " 2>/dev/null").output;
  }
  void TearDown() override { tmux("kill-server"); }

  std::string socket = "orbane-cells-" + std::to_string(getpid());
};

TEST_P(TerminalCellsTest, BoxAccentsAndBlocks_ShownAsTheLocaleAllows) {
  const std::string config = obtest::tempPath("cells.txt");
  obtest::writeFile(config,
                    "window_horizontal_pixels:800,window_vertical_pixels:600,window_horizontal_chars:40,"
                    "window_vertical_chars:12,networking:false,display:terminal");
  const std::string program = std::string("exec env -u DISPLAY -u LC_ALL -u LC_CTYPE LANG=") + GetParam().lang +
                              " ORBANE_CONFIG=" + quoted(config) + " ORBANE_LOG=" +
                              quoted(obtest::tempPath("cells.log")) + " " + quoted(ORBANE_CELLS_PROGRAM);
  tmux("-f /dev/null new-session -d -s cells -x 80 -y 24 " + quoted("sh -c " + quoted(program)));
  std::string screen;
  const bool shown = obtest::waitFor(
      [&] {
        screen = tmux("capture-pane -p -t cells");
        for (const std::string& text : GetParam().shown) {
          if (screen.find(text) == std::string::npos) {
            return false;
          }
        }
        return true;
      },
      60, 50);
  EXPECT_TRUE(shown) << screen;
  tmux("send-keys -t cells q");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, TerminalCellsTest,
    ::testing::Values(Locale{"Utf8", "C.UTF-8", {"╔═╗", "║ ║", "╚═╝", "Zoë Jérôme", "░▒▓█"}},
                      Locale{"Ascii", "C", {"+-+", "| |", "Zo? J?r?me", "####"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
