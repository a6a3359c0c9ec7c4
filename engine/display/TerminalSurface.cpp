/*
 * Collects a frame's cells in memory and sends them to the terminal when the frame is presented.
 * open() has to succeed first, because it sizes the cell buffer and creates the writer that the
 * later calls use. addCell() and addFigure() overwrite cells of that buffer; present() hands the
 * buffer to the TerminalWriter, writes the bytes it returns and blanks the buffer again.
 * placeGrid() decides whether and where the grid fits, and both the held state and the mapping of
 * positions to cells follow from it.
 */
#include "display/TerminalSurface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/Config.h"
#include "core/LogManager.h"
#include "display/Terminal.h"

namespace ob {

namespace {

// Whether the point lies inside the convex polygon of the fan's corners,
// however they turn.
bool insideFan(std::span<const Vector> fan, float x, float y) {
  // Takes the side of each edge the point lies on from the sign of a cross product. Edges run from
  // fan[1] to the last point and none leads back, so a closed outline has to repeat its first
  // corner at the end. fan[0] is not part of any edge.
  int sign = 0;
  for (std::size_t i = 1; i + 1 < fan.size(); i++) {
    const float ax = fan[i].getX(), ay = fan[i].getY();
    const float bx = fan[i + 1].getX(), by = fan[i + 1].getY();
    const float cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    // The point is on the line through this edge, or the edge has no length: neither tells a side.
    if (cross == 0.0f) {
      continue;
    }
    const int side = cross > 0.0f ? 1 : -1;
    // Two edges see the point on different sides, so it is outside. For the edges
    // (0,0)-(2,0)-(2,2), the point (3,1) gives 2, then -2.
    if (sign != 0 && side != sign) {
      return false;
    }
    sign = side;
  }
  // When every edge gave zero the shape has no area here, and nothing counts as inside.
  return sign != 0;
}

}  // namespace

// Until open() places the grid, m_fits is false and isHeld() therefore true.
TerminalSurface::TerminalSurface()
    : m_p_terminal(std::make_unique<Terminal>()),
      m_background{0, 0, 0},
      m_left(0),
      m_top(0),
      m_fits(false),
      m_tell_size(true),
      m_frame_bytes(0) {}

// Defined here because Terminal is only declared in the header, and unique_ptr needs the full type
// to delete it.
TerminalSurface::~TerminalSurface() = default;

int TerminalSurface::open(const GridSize& grid, const Config& config) {
  // Checked before the terminal is taken over, so a bad grid leaves it untouched. Negative counts
  // would also turn into huge sizes in the casts below.
  if (grid.horizontal_chars <= 0 || grid.vertical_chars <= 0 || grid.horizontal_pixels <= 0 ||
      grid.vertical_pixels <= 0) {
    LogManager::getInstance().writeLog(
        "DisplayManager::startUp(): Error! The grid's size must be positive: %d x %d pixels, %d x %d cells.",
        grid.horizontal_pixels, grid.vertical_pixels, grid.horizontal_chars, grid.vertical_chars);
    return -1;
  }
  if (m_p_terminal->open() != 0) {
    return -1;
  }
  m_grid = grid;
  std::uint8_t r = 0, g = 0, b = 0;
  colorToRGB(config.getWindowBackgroundColor(), r, g, b);
  m_background = Rgb{r, g, b};
  const bool utf8 = m_p_terminal->isUtf8();
  if (!utf8) {
    LogManager::getInstance().writeLog(
        LOG_NOTICE, "TerminalSurface::open(): the locale is not UTF-8: box lines show as + - |, blocks as #, other "
                    "characters beyond ASCII as ?.");
  }
  const std::size_t cells =
      static_cast<std::size_t>(grid.horizontal_chars) * static_cast<std::size_t>(grid.vertical_chars);
  // blank() reads m_background, so the colour has to be set before this.
  m_frame.assign(cells, blank());
  const ColourDepth depth = m_p_terminal->hasTrueColor() ? ColourDepth::TRUE_COLOR
                            : m_p_terminal->hasPalette() ? ColourDepth::PALETTE
                                                         : ColourDepth::EIGHT;
  m_p_writer = std::make_unique<TerminalWriter>(grid.horizontal_chars, grid.vertical_chars, m_background, depth,
                                                utf8);
  // Comes last because it calls the writer and needs m_grid.
  placeGrid();
  return 0;
}

TerminalCell TerminalSurface::blank() const { return TerminalCell{U' ', Rgb{255, 255, 255}, m_background}; }

void TerminalSurface::addCell(const Vector& cell, char32_t code, Rgb ink, std::optional<Rgb> paper, float) {
  // Rounds to the nearest cell, halves upwards: 2.5 becomes 3 and -0.5 becomes 0.
  const float x = std::floor(cell.getX() + 0.5f);
  const float y = std::floor(cell.getY() + 0.5f);
  if (!m_grid.contains(x, y)) {
    return;
  }
  // Cells are stored row by row: with 80 columns, cell (3, 2) is at 2 * 80 + 3 = 163. The check
  // above has to come first, since a negative float must not be cast to an unsigned index.
  TerminalCell& target = m_frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_grid.horizontal_chars) +
                         static_cast<std::size_t>(x)];
  // Without paper the cell gets the window background, not the colour already there, so a
  // character drawn over a figure replaces the figure's colour in that cell.
  const Rgb background = paper.value_or(m_background);
  // White space shows the background alone; a control the terminal would
  // act on shows as '?'.
  if (code == ' ' || code == '\t' || code == '\n' || code == '\r') {
    target = TerminalCell{U' ', Rgb{255, 255, 255}, background};
  } else {
    target = TerminalCell{code < 0x20 || code == 0x7f ? U'?' : code, ink, background};
  }
}

void TerminalSurface::addFigure(std::span<const Vector> fan, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                std::uint8_t alpha) {
  // Alpha only decides between nothing and full colour: any value above 0 paints opaquely.
  if (fan.size() < 3 || alpha == 0) {
    return;
  }
  // The fan is in pixels, so these sizes convert it to columns and rows.
  const float width = m_grid.cellWidth();
  const float height = m_grid.cellHeight();
  float left = fan[0].getX(), right = left, top = fan[0].getY(), bottom = top;
  for (const Vector& corner : fan) {
    left = std::min(left, corner.getX());
    right = std::max(right, corner.getX());
    top = std::min(top, corner.getY());
    bottom = std::max(bottom, corner.getY());
  }
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) {
    return;
  }
  // A space with the figure's colour as paper, which also removes a character drawn there earlier.
  const TerminalCell painted{U' ', Rgb{255, 255, 255}, Rgb{r, g, b}};
  const auto paint = [&](float column, float row) {
    if (m_grid.contains(column, row)) {
      m_frame[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_grid.horizontal_chars) +
              static_cast<std::size_t>(column)] = painted;
      return true;
    }
    return false;
  };
  bool any = false;
  // The bounding box is cut to the grid, so a huge figure costs no more than the grid's cells.
  // With cells 10 pixels wide, a figure from 14 to 37 tests columns 1 to 3, at their middles 15,
  // 25 and 35.
  const float first_row = std::max(0.0f, std::floor(top / height));
  const float last_row = std::min(static_cast<float>(m_grid.vertical_chars - 1), std::floor(bottom / height));
  const float first_column = std::max(0.0f, std::floor(left / width));
  const float last_column = std::min(static_cast<float>(m_grid.horizontal_chars - 1), std::floor(right / width));
  for (float row = first_row; row <= last_row; row++) {
    for (float column = first_column; column <= last_column; column++) {
      if (insideFan(fan, (column + 0.5f) * width, (row + 0.5f) * height)) {
        // paint() stands first so that it still runs once any is true.
        any = paint(column, row) || any;
      }
    }
  }
  // A figure from 11 to 14 misses the middle at 15 and would vanish; the cell under fan[0] stands
  // for it, if that is in the grid.
  if (!any) {
    paint(std::floor(fan[0].getX() / width), std::floor(fan[0].getY() / height));
  }
}

// Cells replace cells: what is drawn later lies over what was drawn before.
void TerminalSurface::endLayer() {}

// Nothing is shown before the frame is.
void TerminalSurface::flush() {}

void TerminalSurface::placeGrid() {
  const int columns = m_p_terminal->getColumns();
  const int rows = m_p_terminal->getRows();
  m_fits = columns >= m_grid.horizontal_chars && rows >= m_grid.vertical_chars;
  // An odd spare column goes to the right: 101 columns for a grid of 80 leave 10 on the left and
  // 11 on the right.
  m_left = m_fits ? (columns - m_grid.horizontal_chars) / 2 : 0;
  m_top = m_fits ? (rows - m_grid.vertical_chars) / 2 : 0;
  // Asks for the message again, since the size it quotes may have changed.
  m_tell_size = true;
  // Also makes the writer forget what is shown, so the next frame clears the screen, including a
  // message that the terminal was too small.
  m_p_writer->place(m_left, m_top);
}

std::string TerminalSurface::tooSmall() const {
  const int columns = m_p_terminal->getColumns();
  const int rows = m_p_terminal->getRows();
  std::string message = "Make the terminal at least " + std::to_string(m_grid.horizontal_chars) + " x " +
                        std::to_string(m_grid.vertical_chars) + ": it is " + std::to_string(columns) + " x " +
                        std::to_string(rows) + ". The game waits.";
  // Cut to one row so that it does not wrap. The text is ASCII, so bytes count as columns.
  if (static_cast<int>(message.size()) > columns) {
    message.resize(static_cast<std::size_t>(std::max(columns, 0)));
  }
  const int left = std::max(0, (columns - static_cast<int>(message.size())) / 2);
  // Resets the colours, clears the screen and moves to the middle row. Terminal positions count
  // from 1, hence the + 1: 24 rows give row 13.
  return "\x1b[0m\x1b[2J\x1b[" + std::to_string(rows / 2 + 1) + ";" + std::to_string(left + 1) + "H" + message;
}

void TerminalSurface::present() {
  // Done first, so that this frame already uses the new size.
  fit();
  m_frame_bytes = 0;
  if (!m_fits) {
    if (m_tell_size) {
      const std::string message = tooSmall();
      m_p_terminal->write(message);
      m_frame_bytes = message.size();
      m_tell_size = false;
    }
    // The frame is dropped unseen, but still has to be blanked or its cells would show through in
    // a later one.
    std::fill(m_frame.begin(), m_frame.end(), blank());
    return;
  }
  const std::string out = m_p_writer->frame(m_frame);
  if (!out.empty()) {
    m_p_terminal->write(out);
    m_frame_bytes = out.size();
  }
  std::fill(m_frame.begin(), m_frame.end(), blank());
}

void TerminalSurface::fit() {
  // takeRedraw() answers true only once, so the grid has to be placed right here, even when the
  // size is unchanged after a stop.
  if (m_p_terminal->takeRedraw()) {
    placeGrid();
  }
}

Vector TerminalSurface::windowToSpaces(const Vector& position) const {
  const float x = position.getX() - static_cast<float>(m_left);
  const float y = position.getY() - static_cast<float>(m_top);
  // A position outside the grid goes to the nearest edge cell: with m_left 10 and 80 columns,
  // column 5 gives 0 and column 95 gives 79.
  return Vector(std::clamp(x, 0.0f, static_cast<float>(m_grid.horizontal_chars - 1)),
                std::clamp(y, 0.0f, static_cast<float>(m_grid.vertical_chars - 1)));
}

int TerminalSurface::saveScreenshot(const std::string& filename) {
  LogManager::getInstance().writeLog(
      "DisplayManager::saveScreenshot(): Error! No window to save '%s' from: the game is in a terminal.",
      filename.c_str());
  return -1;
}

// The surface keeps ownership: the pointer is valid only as long as it lives.
Terminal* TerminalSurface::terminal() const { return m_p_terminal.get(); }

bool TerminalSurface::isHeld() const { return !m_fits; }

std::size_t TerminalSurface::frameBytes() const { return m_frame_bytes; }

}  // namespace ob
