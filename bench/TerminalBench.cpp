// What a frame costs in a terminal: the bytes the engine's terminal writer
// sends, against a reference written here that sends the plain minimal
// diff of the same frames (each changed cell: a move unless the cursor is
// there, its colours where they change, the character; in the same
// synchronized-output brackets), and the time to make a frame's bytes.
// Full change, one changed cell and no change, at 80 x 24 and 200 x 60.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "display/TerminalWriter.h"
#include "support/BenchSupport.h"

namespace {

using ob::ColourDepth;
using ob::Rgb;
using ob::TerminalCell;

constexpr Rgb PALETTE[] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255},
                           {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

class ReferenceDiff {
 public:
  ReferenceDiff(int columns, int rows)
      : m_columns(columns), m_shown(static_cast<std::size_t>(columns * rows), TerminalCell{U' ', {255, 255, 255}, {}}) {}

  std::string frame(const std::vector<TerminalCell>& cells) {
    std::string out;
    int cursor = -1;
    for (std::size_t i = 0; i < cells.size(); i++) {
      if (cells[i] == m_shown[i]) {
        continue;
      }
      const int index = static_cast<int>(i);
      if (index != cursor) {
        out += "\x1b[" + std::to_string(index / m_columns + 1) + ";" + std::to_string(index % m_columns + 1) + "H";
      }
      std::string colours;
      if (m_ink != cells[i].ink) {
        colours = ob::TerminalWriter::colourCode(cells[i].ink, false, ColourDepth::EIGHT);
        m_ink = cells[i].ink;
      }
      if (m_paper != cells[i].paper) {
        colours += (colours.empty() ? "" : ";") + ob::TerminalWriter::colourCode(cells[i].paper, true, ColourDepth::EIGHT);
        m_paper = cells[i].paper;
      }
      if (!colours.empty()) {
        out += "\x1b[" + colours + "m";
      }
      out += static_cast<char>(cells[i].code);
      m_shown[i] = cells[i];
      cursor = index % m_columns == m_columns - 1 ? -1 : index + 1;
    }
    return out.empty() ? out : "\x1b[?2026h" + out + "\x1b[?2026l";
  }

 private:
  int m_columns;
  std::vector<TerminalCell> m_shown;
  std::optional<Rgb> m_ink;
  std::optional<Rgb> m_paper = Rgb{};
};

// Frame `n` of a kind: every cell new, one cell new, or the same as before.
std::vector<TerminalCell> frameOf(const std::string& kind, int columns, int rows, int n) {
  std::vector<TerminalCell> cells(static_cast<std::size_t>(columns * rows), TerminalCell{U' ', {255, 255, 255}, {}});
  for (int y = 0; y < rows; y++) {
    for (int x = 0; x < columns; x++) {
      const int shift = kind == "full change" ? n : 0;
      // Runs of colour as a game's text has them, words between blanks.
      const int word = (x + shift) / 6;
      TerminalCell& cell = cells[static_cast<std::size_t>(y * columns + x)];
      if ((x + shift + y) % 7 != 0) {
        cell = TerminalCell{static_cast<char32_t>('!' + (x + y + shift) % 90), PALETTE[(word + y) % 7], {}};
      }
    }
  }
  if (kind == "one cell") {
    cells[static_cast<std::size_t>((n * 37) % (columns * rows))].code = U'@';
  }
  return cells;
}

void report(int columns, int rows) {
  for (const std::string kind : {"full change", "one cell", "no change"}) {
    ob::TerminalWriter writer(columns, rows, Rgb{}, ColourDepth::EIGHT, true);
    ReferenceDiff reference(columns, rows);
    // Both start from the same screen.
    static_cast<void>(writer.frame(frameOf("no change", columns, rows, 0)));
    reference.frame(frameOf("no change", columns, rows, 0));
    std::size_t engine_bytes = 0, reference_bytes = 0;
    constexpr int FRAMES = 200;
    double seconds = 0;
    for (int n = 1; n <= FRAMES; n++) {
      const std::vector<TerminalCell> cells = frameOf(kind, columns, rows, n);
      const auto start = std::chrono::steady_clock::now();
      engine_bytes += writer.frame(cells).size();
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      reference_bytes += reference.frame(cells).size();
    }
    const double engine = static_cast<double>(engine_bytes) / FRAMES;
    const double plain = static_cast<double>(reference_bytes) / FRAMES;
    std::printf("%d x %d, %s: engine %.0f B per frame, reference %.0f B (%.2fx; goal: %s); %.1f us per frame\n",
                columns, rows, kind.c_str(), engine, plain, plain > 0 ? engine / plain : 0.0,
                kind == "no change" ? "0 B" : "1.1x at most", seconds / FRAMES * 1e6);
  }
}

}  // namespace

int main() {
  report(80, 24);
  report(200, 60);
  return 0;
}
