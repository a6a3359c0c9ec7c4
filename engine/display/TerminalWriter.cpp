#include "display/TerminalWriter.h"

#include <array>
#include <cstdlib>

#include "core/Utf8.h"
#include "display/BoxDrawing.h"

namespace ob {

namespace {

constexpr char SYNC_BEGIN[] = "\x1b[?2026h";
constexpr char SYNC_END[] = "\x1b[?2026l";
// The cube's six levels of each channel.
constexpr std::array<int, 6> CUBE = {0, 95, 135, 175, 215, 255};

int distance(int r, int g, int b, Rgb colour) {
  const int dr = r - colour.r, dg = g - colour.g, db = b - colour.b;
  return dr * dr + dg * dg + db * db;
}

int nearestCubeLevel(int channel) {
  int best = 0;
  for (int i = 1; i < 6; i++) {
    if (std::abs(CUBE[static_cast<std::size_t>(i)] - channel) < std::abs(CUBE[static_cast<std::size_t>(best)] - channel)) {
      best = i;
    }
  }
  return best;
}

// xterm's 256 colours: the nearest of the cube and the 24 greys.
int paletteIndex(Rgb colour) {
  const int r = nearestCubeLevel(colour.r), g = nearestCubeLevel(colour.g), b = nearestCubeLevel(colour.b);
  int best = 16 + 36 * r + 6 * g + b;
  int best_distance = distance(CUBE[static_cast<std::size_t>(r)], CUBE[static_cast<std::size_t>(g)],
                               CUBE[static_cast<std::size_t>(b)], colour);
  for (int grey = 0; grey < 24; grey++) {
    const int level = 8 + 10 * grey;
    if (const int d = distance(level, level, level, colour); d < best_distance) {
      best = 232 + grey;
      best_distance = d;
    }
  }
  return best;
}

// The nearest of the eight named colours, which are numbered as the ANSI
// colours are.
static_assert(BLACK == 0 && RED == 1 && GREEN == 2 && YELLOW == 3 && BLUE == 4 && MAGENTA == 5 && CYAN == 6 &&
                  WHITE == 7,
              "the colours are numbered as the ANSI colours are");
int ansiIndex(Rgb colour) {
  // Looked up once: every cell of every frame asks.
  static const std::array<Rgb, 8> NAMED = [] {
    std::array<Rgb, 8> named{};
    for (int i = BLACK; i <= WHITE; i++) {
      named[static_cast<std::size_t>(i)] = rgbOf(static_cast<Color>(i));
    }
    return named;
  }();
  int best = 0;
  int best_distance = -1;
  for (int i = BLACK; i <= WHITE; i++) {
    const Rgb named = NAMED[static_cast<std::size_t>(i)];
    const int d = distance(named.r, named.g, named.b, colour);
    if (best_distance < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

int digits(int number) { return number >= 100 ? 3 : number >= 10 ? 2 : 1; }

}  // namespace

TerminalWriter::TerminalWriter(int columns, int rows, Rgb background, ColourDepth depth, bool utf8)
    : m_columns(columns),
      m_background(background),
      m_depth(depth),
      m_utf8(utf8),
      m_left(0),
      m_top(0),
      m_whole(true),
      m_shown(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)),
      m_cursor(-1) {}

void TerminalWriter::place(int left, int top) {
  m_left = left;
  m_top = top;
  forget();
}

void TerminalWriter::forget() {
  m_whole = true;
  m_ink.reset();
  m_paper.reset();
  m_cursor = -1;
}

std::string TerminalWriter::colourCode(Rgb colour, bool background, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::TRUE_COLOR:
      return std::string(background ? "48;2;" : "38;2;") + std::to_string(colour.r) + ";" +
             std::to_string(colour.g) + ";" + std::to_string(colour.b);
    case ColourDepth::PALETTE:
      return std::string(background ? "48;5;" : "38;5;") + std::to_string(paletteIndex(colour));
    case ColourDepth::EIGHT:
      break;
  }
  // Black is the normal black: the bright one is grey.
  const int index = ansiIndex(colour);
  const int base = index == 0 ? (background ? 40 : 30) : (background ? 100 : 90);
  return std::to_string(base + index);
}

void TerminalWriter::appendCode(std::string& out, char32_t code) const {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (m_utf8) {
    appendUtf8(out, code);
  } else {
    const char stand_in = BoxDrawing::asciiStandIn(code);
    out += stand_in != 0 ? stand_in : '?';
  }
}

// The shortest way there: forward on the same row, else to row and column.
void TerminalWriter::moveTo(std::string& out, int index) const {
  const int row = index / m_columns;
  const int column = index % m_columns;
  if (m_cursor >= 0 && m_cursor / m_columns == row && m_cursor % m_columns < column) {
    const int ahead = column - m_cursor % m_columns;
    const int absolute = 4 + digits(m_top + row + 1) + digits(m_left + column + 1);
    if ((ahead == 1 ? 3 : 3 + digits(ahead)) <= absolute) {
      out += ahead == 1 ? "\x1b[C" : "\x1b[" + std::to_string(ahead) + "C";
      return;
    }
  }
  out += "\x1b[" + std::to_string(m_top + row + 1) + ";" + std::to_string(m_left + column + 1) + "H";
}

std::string TerminalWriter::frame(const std::vector<TerminalCell>& cells) {
  std::string out;
  if (m_whole) {
    // The whole screen in the background colour, then every cell that is
    // not plain background.
    out = "\x1b[0;" + colourCode(m_background, true, m_depth) + "m\x1b[2J";
    m_ink.reset();
    m_paper = m_background;
    m_cursor = -1;
    std::fill(m_shown.begin(), m_shown.end(), TerminalCell{U' ', Rgb{255, 255, 255}, m_background});
    m_whole = false;
  }
  const std::size_t count = std::min(cells.size(), m_shown.size());
  for (std::size_t i = 0; i < count; i++) {
    const TerminalCell& cell = cells[i];
    // A blank shows no ink: its colour does not matter.
    const bool blank = cell.code == U' ';
    TerminalCell& shown = m_shown[i];
    if (cell.paper == shown.paper && cell.code == shown.code && (blank || cell.ink == shown.ink)) {
      continue;
    }
    const int index = static_cast<int>(i);
    // A short run of unchanged cells between is cheaper rewritten than
    // jumped, when they show as the pen writes.
    if (m_cursor >= 0 && m_cursor < index && index - m_cursor <= 2 && m_cursor / m_columns == index / m_columns) {
      bool same = true;
      for (int k = m_cursor; k < index && same; k++) {
        const TerminalCell& between = m_shown[static_cast<std::size_t>(k)];
        same = between.code < 0x80 && m_paper == between.paper && (between.code == U' ' || m_ink == between.ink);
      }
      if (same) {
        for (int k = m_cursor; k < index; k++) {
          appendCode(out, m_shown[static_cast<std::size_t>(k)].code);
        }
        m_cursor = index;
      }
    }
    if (index != m_cursor) {
      moveTo(out, index);
    }
    const bool ink_changes = !blank && m_ink != cell.ink;
    const bool paper_changes = m_paper != cell.paper;
    if (ink_changes || paper_changes) {
      out += "\x1b[";
      if (ink_changes) {
        out += colourCode(cell.ink, false, m_depth);
        m_ink = cell.ink;
      }
      if (paper_changes) {
        out += (ink_changes ? ";" : "") + colourCode(cell.paper, true, m_depth);
        m_paper = cell.paper;
      }
      out += "m";
    }
    appendCode(out, cell.code);
    shown = cell;
    // At a row's end the cursor stays put (no wrap): the next cell is moved to.
    m_cursor = index % m_columns == m_columns - 1 ? -1 : index + 1;
  }
  if (out.empty()) {
    return out;
  }
  return SYNC_BEGIN + out + SYNC_END;
}

}  // namespace ob
