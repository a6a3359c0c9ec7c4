// Cells beyond ASCII in a real terminal (a detached tmux pane of 80 x 24,
// no X server): UTF-8 where the locale says so, ASCII stand-ins elsewhere.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/Utf8.h"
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
                              quoted(obtest::tempPath("cells.log")) + " " +
                              quoted(obtest::buildPath(ORBANE_CELLS_PROGRAM));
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

// Where a character is on the screen: its column and row, or -1s.
std::pair<int, int> find(const std::string& screen, char32_t what) {
  std::istringstream lines(screen);
  std::string line;
  for (int row = 0; std::getline(lines, line); row++) {
    const std::size_t at = ob::decodeUtf8(line).find(what);
    if (at != std::u32string::npos) {
      return {static_cast<int>(at), row};
    }
  }
  return {-1, -1};
}

// The character at a column of a row of the screen.
char32_t characterAt(const std::string& screen, int column, int row) {
  std::istringstream lines(screen);
  std::string line;
  for (int r = 0; std::getline(lines, line); r++) {
    const std::u32string cells = ob::decodeUtf8(line);
    if (r == row && column >= 0 && static_cast<std::size_t>(column) < cells.size()) {
      return cells[static_cast<std::size_t>(column)];
    }
  }
  return U' ';
}

// The maze in a terminal with no key releases: one tap of an arrow moves
// the player one cell, as in a window, and no more however long one waits.
TEST_F(TerminalCellsTest, MazeInATerminal_ATapMovesOneCell) {
  const std::string program = std::string("cd ") + quoted(obtest::buildPath(ORBANE_MAZE_DIR)) +
                              " && exec env -u DISPLAY LANG=C.UTF-8 ORBANE_DISPLAY=terminal ORBANE_LOG=" +
                              quoted(obtest::tempPath("maze.log")) + " ./maze";
  tmux("-f /dev/null new-session -d -s cells -x 80 -y 25 " + quoted("sh -c " + quoted(program)));
  std::string screen;
  ASSERT_TRUE(obtest::waitFor([&] {
    screen = tmux("capture-pane -p -t cells");
    return find(screen, U'@').first >= 0;
  }, 60, 50)) << screen;
  const auto [x, y] = find(screen, U'@');
  const bool right_open = characterAt(screen, x + 1, y) == U' ';
  tmux(std::string("send-keys -t cells ") + (right_open ? "Right" : "Down"));
  const std::pair<int, int> expected = right_open ? std::pair(x + 1, y) : std::pair(x, y + 1);
  ASSERT_TRUE(obtest::waitFor([&] {
    screen = tmux("capture-pane -p -t cells");
    return find(screen, U'@') != std::pair(x, y);
  }, 60, 20)) << screen;
  EXPECT_EQ(find(screen, U'@'), expected) << screen;
  // A held key would move it again every few steps: a tap does not.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  screen = tmux("capture-pane -p -t cells");
  EXPECT_EQ(find(screen, U'@'), expected) << screen;
  tmux("send-keys -t cells q");
}

// The cells program on a pseudo-terminal of the test's own: what it writes,
// and the answers the test gives (or does not give) to its queries.
class FakeTerminal {
 public:
  explicit FakeTerminal(bool speaks_protocol) : m_speaks(speaks_protocol) {
    const std::string config = obtest::tempPath("pty.txt");
    obtest::writeFile(config,
                      "window_horizontal_pixels:800,window_vertical_pixels:600,window_horizontal_chars:40,"
                      "window_vertical_chars:12,networking:false,display:terminal");
    log = obtest::tempPath("pty.log");
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    const std::string program = obtest::buildPath(ORBANE_CELLS_PROGRAM);
    m_pid = forkpty(&m_master, nullptr, nullptr, &size);
    if (m_pid == 0) {
      setenv("ORBANE_CONFIG", config.c_str(), 1);
      setenv("ORBANE_LOG", log.c_str(), 1);
      setenv("ORBANE_LOG_LEVEL", "1", 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("DISPLAY");
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~FakeTerminal() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_master >= 0) {
      close(m_master);
    }
  }

  // Reads what the program wrote until `done` holds of it; answers the
  // keyboard query as a terminal that speaks the protocol would.
  bool readUntil(const std::function<bool(const std::string&)>& done, double seconds = 60) {
    return obtest::waitFor(
        [&] {
          pollfd input{m_master, POLLIN, 0};
          while (poll(&input, 1, 0) > 0) {
            char buffer[4096];
            const ssize_t count = read(m_master, buffer, sizeof(buffer));
            if (count <= 0) {
              break;
            }
            written.append(buffer, static_cast<std::size_t>(count));
          }
          if (m_speaks && !m_answered && written.find("\x1b[?u") != std::string::npos) {
            const std::string answer = "\x1b[?0u\x1b[?62;22c";
            m_answered = write(m_master, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
          }
          return done(written);
        },
        seconds, 10);
  }
  void type(const std::string& bytes) { ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  int wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string written;
  std::string log;

 private:
  bool m_speaks;
  bool m_answered = false;
  int m_master = -1;
  pid_t m_pid = -1;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A terminal that answers nothing: the game does not wait on it, keys come
// as typed, and nothing of the protocol is pushed.
TEST(KeyboardProtocolTest, SilentTerminal_FirstFrameAndKeysAsTyped) {
  FakeTerminal terminal(false);
  ASSERT_TRUE(terminal.readUntil([](const std::string& out) { return contains(out, "Zo"); })) << terminal.written;
  EXPECT_TRUE(contains(terminal.written, "\x1b[?u\x1b[c"));  // asked in one write
  EXPECT_FALSE(contains(terminal.written, "\x1b[>31u"));
  terminal.type("q");
  EXPECT_EQ(terminal.wait(), 0);
  EXPECT_TRUE(contains(obtest::readFile(terminal.log), "Terminal::open(): keys as the terminal types them"));
}

// A terminal that speaks the protocol: its flags pushed, keys read as it
// reports them, and popped again at the end.
TEST(KeyboardProtocolTest, SpeakingTerminal_PushedReadAndPoppedAtTheEnd) {
  FakeTerminal terminal(true);
  ASSERT_TRUE(terminal.readUntil([](const std::string& out) { return contains(out, "\x1b[>31u") && contains(out, "Zo"); }))
      << terminal.written;
  terminal.type("\x1b[113u");  // q, as the protocol reports a press
  EXPECT_EQ(terminal.wait(), 0);
  terminal.readUntil([](const std::string& out) { return contains(out, "\x1b[<u"); }, 5);
  const std::size_t popped = terminal.written.rfind("\x1b[<u");
  ASSERT_NE(popped, std::string::npos) << terminal.written;
  // Before the main screen comes back.
  EXPECT_LT(popped, terminal.written.rfind("\x1b[?1049l"));
  EXPECT_TRUE(contains(obtest::readFile(terminal.log), "Terminal::open(): keys by the kitty keyboard protocol"));
}

}  // namespace
