#include "display/BoxDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ob {

namespace {

constexpr char32_t FIRST_BOX = 0x2500;
constexpr char32_t FIRST_BLOCK = 0x2580;
constexpr char32_t LAST_BLOCK = 0x259f;

// The arms of each box-drawing character, left, up, right and down: 0 none,
// 1 light, 2 heavy, 3 double. '-' marks the dashed lines, 'a' the arcs and
// '/' the diagonals, drawn their own ways.
constexpr const char* ARMS[128] = {
    "1010", "2020", "0101", "0202", "----", "----", "----", "----",  // 2500
    "----", "----", "----", "----", "0011", "0021", "0012", "0022",  // 2508
    "1001", "2001", "1002", "2002", "0110", "0120", "0210", "0220",  // 2510
    "1100", "2100", "1200", "2200", "0111", "0121", "0211", "0112",  // 2518
    "0212", "0221", "0122", "0222", "1101", "2101", "1201", "1102",  // 2520
    "1202", "2201", "2102", "2202", "1011", "2011", "1021", "2021",  // 2528
    "1012", "2012", "1022", "2022", "1110", "2110", "1120", "2120",  // 2530
    "1210", "2210", "1220", "2220", "1111", "2111", "1121", "2121",  // 2538
    "1211", "1112", "1212", "2211", "1221", "2112", "1122", "2221",  // 2540
    "2122", "2212", "1222", "2222", "----", "----", "----", "----",  // 2548
    "3030", "0303", "0031", "0013", "0033", "3001", "1003", "3003",  // 2550
    "0130", "0310", "0330", "3100", "1300", "3300", "0131", "0313",  // 2558
    "0333", "3101", "1303", "3303", "3031", "1013", "3033", "3130",  // 2560
    "1310", "3330", "3131", "1313", "3333", "aaaa", "aaaa", "aaaa",  // 2568
    "aaaa", "////", "////", "////", "1000", "0100", "0010", "0001",  // 2570
    "2000", "0200", "0020", "0002", "1020", "0102", "2010", "0201",  // 2578
};

enum Arm { LEFT = 0, UP, RIGHT, DOWN };

// A dashed line: along which axis, how heavy, in how many dashes.
struct Dashes {
  char32_t code;
  bool horizontal;
  bool heavy;
  int count;
};
constexpr Dashes DASHES[] = {
    {0x2504, true, false, 3},  {0x2505, true, true, 3},  {0x2506, false, false, 3}, {0x2507, false, true, 3},
    {0x2508, true, false, 4},  {0x2509, true, true, 4},  {0x250a, false, false, 4}, {0x250b, false, true, 4},
    {0x254c, true, false, 2},  {0x254d, true, true, 2},  {0x254e, false, false, 2}, {0x254f, false, true, 2},
};

// The dashed line a code point is, if it is one.
const Dashes* dashesOf(char32_t code) {
  for (const Dashes& dash : DASHES) {
    if (dash.code == code) {
      return &dash;
    }
  }
  return nullptr;
}

// The block elements as eighths of the cell (left, top, right, bottom),
// up to two rectangles each; the shades are the whole cell, partly inked.
struct Block {
  std::array<int, 8> rects;
  int count;
  float coverage;
};
constexpr Block BLOCKS[32] = {
    {{0, 0, 8, 4}, 1, 1.0f},  {{0, 7, 8, 8}, 1, 1.0f},  {{0, 6, 8, 8}, 1, 1.0f},  {{0, 5, 8, 8}, 1, 1.0f},
    {{0, 4, 8, 8}, 1, 1.0f},  {{0, 3, 8, 8}, 1, 1.0f},  {{0, 2, 8, 8}, 1, 1.0f},  {{0, 1, 8, 8}, 1, 1.0f},
    {{0, 0, 8, 8}, 1, 1.0f},  {{0, 0, 7, 8}, 1, 1.0f},  {{0, 0, 6, 8}, 1, 1.0f},  {{0, 0, 5, 8}, 1, 1.0f},
    {{0, 0, 4, 8}, 1, 1.0f},  {{0, 0, 3, 8}, 1, 1.0f},  {{0, 0, 2, 8}, 1, 1.0f},  {{0, 0, 1, 8}, 1, 1.0f},
    {{4, 0, 8, 8}, 1, 1.0f},  {{0, 0, 8, 8}, 1, 0.25f}, {{0, 0, 8, 8}, 1, 0.5f},  {{0, 0, 8, 8}, 1, 0.75f},
    {{0, 0, 8, 1}, 1, 1.0f},  {{7, 0, 8, 8}, 1, 1.0f},  {{0, 4, 4, 8}, 1, 1.0f},  {{4, 4, 8, 8}, 1, 1.0f},
    {{0, 0, 4, 4}, 1, 1.0f},  {{0, 0, 4, 8, 4, 4, 8, 8}, 2, 1.0f}, {{0, 0, 4, 4, 4, 4, 8, 8}, 2, 1.0f},
    {{0, 0, 8, 4, 0, 4, 4, 8}, 2, 1.0f}, {{0, 0, 8, 4, 4, 4, 8, 8}, 2, 1.0f}, {{4, 0, 8, 4}, 1, 1.0f},
    {{4, 0, 8, 4, 0, 4, 4, 8}, 2, 1.0f}, {{4, 0, 8, 8, 0, 4, 4, 8}, 2, 1.0f},
};

// The cell and the line widths every piece is reckoned from.
struct CellBox {
  float left, top, right, bottom;
  float light;
  [[nodiscard]] float middleX() const { return (left + right) * 0.5f; }
  [[nodiscard]] float middleY() const { return (top + bottom) * 0.5f; }
  // The distance of each stroke of a double line from the middle.
  [[nodiscard]] float gap() const { return light; }
  // Half the width an arm of this weight takes across its axis.
  [[nodiscard]] float half(int weight) const {
    switch (weight) {
      case 1:
        return light * 0.5f;
      case 2:
        return light;
      case 3:
        return gap() + light * 0.5f;
      default:
        return 0.0f;
    }
  }
};

void rectangle(float x0, float y0, float x1, float y1, float coverage, std::vector<BoxDrawing::Piece>& out) {
  out.push_back({{x0, y0, x1, y0, x1, y1, x0, y1}, coverage});
}

// A band along an arm's axis from `from` to `to`, `across` being its middle
// across the axis and `width` its width.
void band(bool horizontal, float from, float to, float across, float width, std::vector<BoxDrawing::Piece>& out) {
  const float a = std::min(from, to);
  const float b = std::max(from, to);
  if (horizontal) {
    rectangle(a, across - width * 0.5f, b, across + width * 0.5f, 1.0f, out);
  } else {
    rectangle(across - width * 0.5f, a, across + width * 0.5f, b, 1.0f, out);
  }
}

// One arm: from the cell's edge to where it meets the others at the middle.
// `start` is how far past the middle, toward the edge, the arm begins
// (negative: it reaches back across the middle).
void arm(const CellBox& cell, const int (&weights)[4], Arm which, std::vector<BoxDrawing::Piece>& out) {
  const int weight = weights[which];
  const bool horizontal = which == LEFT || which == RIGHT;
  const float direction = which == LEFT || which == UP ? -1.0f : 1.0f;
  const float middle = horizontal ? cell.middleX() : cell.middleY();
  const float across = horizontal ? cell.middleY() : cell.middleX();
  const float edge = horizontal ? (which == LEFT ? cell.left : cell.right) : (which == UP ? cell.top : cell.bottom);
  // The arms across this one: the one before it (up or left), then after.
  const int before = horizontal ? weights[UP] : weights[LEFT];
  const int after = horizontal ? weights[DOWN] : weights[RIGHT];
  const int opposite = weights[(which + 2) % 4];
  const float g = cell.gap();
  // A line that runs straight through is one piece, drawn by its first arm:
  // fewer pieces, and nothing to join at the middle.
  const bool first = which == LEFT || which == UP;
  const float other_edge =
      horizontal ? (which == LEFT ? cell.right : cell.left) : (which == UP ? cell.bottom : cell.top);
  if (weight != 3 && opposite == weight) {
    if (first) {
      band(horizontal, edge, other_edge, across, weight == 2 ? 2.0f * cell.light : cell.light, out);
    }
    return;
  }
  if (weight != 3) {
    float start = -std::max(cell.half(before), cell.half(after));
    if (before == 3 || after == 3) {
      // Into a double line: across it when this line goes on beyond it, to
      // its near stroke when it runs straight on, else to its far stroke.
      const bool double_runs_on = before == 3 && after == 3;
      start = opposite == 0 && double_runs_on ? g - cell.light * 0.5f : -(g + cell.light * 0.5f);
    }
    band(horizontal, middle + direction * start, edge, across, weight == 2 ? 2.0f * cell.light : cell.light, out);
    return;
  }
  for (const float side : {-1.0f, 1.0f}) {
    const int near = side < 0 ? before : after;
    const int far = side < 0 ? after : before;
    if (opposite == 3 && near == 0) {
      if (first) {
        band(horizontal, edge, other_edge, across + side * g, cell.light, out);
      }
      continue;
    }
    float start = 0.0f;
    if (near == 3) {
      start = g - cell.light * 0.5f;  // the inner corner with the near double line
    } else if (near != 0) {
      start = cell.half(near);  // up to the single line beside it
    } else if (opposite == 0) {
      start = -cell.half(far);  // the outer corner
    }
    band(horizontal, middle + direction * start, edge, across + side * g, cell.light, out);
  }
}

void dashes(const CellBox& cell, const Dashes& dash, std::vector<BoxDrawing::Piece>& out) {
  const float from = dash.horizontal ? cell.left : cell.top;
  const float length = (dash.horizontal ? cell.right : cell.bottom) - from;
  const float share = length / static_cast<float>(dash.count);
  const float across = dash.horizontal ? cell.middleY() : cell.middleX();
  const float width = dash.heavy ? 2.0f * cell.light : cell.light;
  for (int i = 0; i < dash.count; i++) {
    const float a = from + share * (static_cast<float>(i) + 0.15f);
    const float b = from + share * (static_cast<float>(i) + 0.85f);
    band(dash.horizontal, a, b, across, width, out);
  }
}

// A quarter of an ellipse about the corner the two arms lie between, from
// the middle of one edge to the middle of the other.
void arc(const CellBox& cell, char32_t code, std::vector<BoxDrawing::Piece>& out) {
  const bool right = code == 0x256d || code == 0x2570;
  const bool down = code == 0x256d || code == 0x256e;
  const float corner_x = right ? cell.right : cell.left;
  const float corner_y = down ? cell.bottom : cell.top;
  const float radius_x = corner_x - cell.middleX();
  const float radius_y = corner_y - cell.middleY();
  constexpr int STEPS = 8;
  const float half = cell.light * 0.5f;
  // A point of the curve and its normal there, so neighbouring pieces share
  // their edge and the ends meet the straight lines square.
  struct Station {
    float x, y, nx, ny;
  };
  const auto station = [&](int i) {
    const float angle = static_cast<float>(i) * 1.5707963f / static_cast<float>(STEPS);
    const float tx = radius_x * std::sin(angle);
    const float ty = -radius_y * std::cos(angle);
    const float length = std::max(std::hypot(tx, ty), 1e-6f);
    return Station{corner_x - radius_x * std::cos(angle), corner_y - radius_y * std::sin(angle), -ty / length,
                   tx / length};
  };
  for (int i = 0; i < STEPS; i++) {
    const Station a = station(i);
    const Station b = station(i + 1);
    out.push_back({{a.x + a.nx * half, a.y + a.ny * half, b.x + b.nx * half, b.y + b.ny * half, b.x - b.nx * half,
                    b.y - b.ny * half, a.x - a.nx * half, a.y - a.ny * half},
                   1.0f});
  }
}

// From corner to corner, as wide across as a light line, kept in the cell.
void diagonal(const CellBox& cell, bool rising, std::vector<BoxDrawing::Piece>& out) {
  const float width = cell.right - cell.left;
  const float height = cell.bottom - cell.top;
  const float run = std::min(width, cell.light * std::hypot(width, height) / std::max(height, 1e-6f));
  if (rising) {
    out.push_back({{cell.right - run, cell.top, cell.right, cell.top, cell.left + run, cell.bottom, cell.left,
                    cell.bottom},
                   1.0f});
  } else {
    out.push_back({{cell.left, cell.top, cell.left + run, cell.top, cell.right, cell.bottom, cell.right - run,
                    cell.bottom},
                   1.0f});
  }
}

void block(const CellBox& cell, const Block& b, std::vector<BoxDrawing::Piece>& out) {
  // Whole edges exactly, so neighbours meet.
  const auto x = [&cell](int eighths) {
    return eighths == 0 ? cell.left : eighths == 8 ? cell.right
                                                  : cell.left + (cell.right - cell.left) * static_cast<float>(eighths) / 8.0f;
  };
  const auto y = [&cell](int eighths) {
    return eighths == 0 ? cell.top : eighths == 8 ? cell.bottom
                                                 : cell.top + (cell.bottom - cell.top) * static_cast<float>(eighths) / 8.0f;
  };
  for (int i = 0; i < b.count; i++) {
    const std::size_t at = static_cast<std::size_t>(i) * 4;
    rectangle(x(b.rects[at]), y(b.rects[at + 1]), x(b.rects[at + 2]), y(b.rects[at + 3]), b.coverage, out);
  }
}

}  // namespace

bool BoxDrawing::isShape(char32_t code) { return code >= FIRST_BOX && code <= LAST_BLOCK; }

void BoxDrawing::pieces(char32_t code, float left, float top, float right, float bottom, float light,
                        std::vector<Piece>& out) {
  if (!isShape(code)) {
    return;
  }
  const CellBox cell{left, top, right, bottom, light};
  if (code >= FIRST_BLOCK) {
    block(cell, BLOCKS[code - FIRST_BLOCK], out);
    return;
  }
  const char* const arms = ARMS[code - FIRST_BOX];
  switch (arms[0]) {
    case '-':
      dashes(cell, *dashesOf(code), out);
      return;
    case 'a':
      arc(cell, code, out);
      return;
    case '/':
      if (code != 0x2572) {
        diagonal(cell, true, out);
      }
      if (code != 0x2571) {
        diagonal(cell, false, out);
      }
      return;
    default:
      break;
  }
  const int weights[4] = {arms[0] - '0', arms[1] - '0', arms[2] - '0', arms[3] - '0'};
  for (const Arm which : {LEFT, UP, RIGHT, DOWN}) {
    if (weights[which] != 0) {
      arm(cell, weights, which, out);
    }
  }
}

char BoxDrawing::asciiStandIn(char32_t code) {
  if (!isShape(code)) {
    return 0;
  }
  if (code >= FIRST_BLOCK) {
    return '#';
  }
  const char* const arms = ARMS[code - FIRST_BOX];
  switch (arms[0]) {
    case '-':
      return dashesOf(code)->horizontal ? '-' : '|';
    case 'a':
      return '+';
    case '/':
      return code == 0x2571 ? '/' : code == 0x2572 ? '\\' : 'X';
    default:
      break;
  }
  const bool across = arms[LEFT] != '0' || arms[RIGHT] != '0';
  const bool down = arms[UP] != '0' || arms[DOWN] != '0';
  return across && down ? '+' : across ? '-' : '|';
}

}  // namespace ob
