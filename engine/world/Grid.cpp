/*
 * Sorts objects into lists by the fixed-size cells their boxes touch, so that a collision test
 * looks only at nearby objects. What reaches beyond the world boundary goes into one extra list,
 * m_outside. Each object remembers the span of cells it is filed under, which lets updatePosition
 * touch only the cells that change and removeObject find the right lists. startUp has to run
 * first: until then inserting, removing and updating return -1. Starting and shutting down raise
 * m_generation, which makes the span remembered by spanAt stale.
 */
#include "world/Grid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/Config.h"
#include "core/LogManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

// Used when the configured size is zero or negative.
constexpr int DEFAULT_CELL_WIDTH = 20;
constexpr int DEFAULT_CELL_HEIGHT = 8;
// Beyond this the grid would not fit in memory anyway.
constexpr long long MAX_CELLS = 1LL << 26;

// A non-positive size would divide by zero; fall back to the default.
int checkedCellSize(int configured, int fallback, const char* key) {
  if (configured > 0) {
    return configured;
  }
  LogManager::getInstance().writeLog("Grid::Grid(): Warning! %s %d is not positive, using %d.", key,
                                     configured, fallback);
  return fallback;
}

// floor(value / size) as a cell index, clamped to [-1, limit] before the
// conversion so that huge or NaN positions cannot overflow it.
int cellIndex(float value, int size, int limit) {
  // With a size of 20, a value of 45 gives 2 and -3 gives -1. The limit passed in is the number of
  // columns or rows, one past the last index, so both ends of the result mean "beyond the grid".
  const float index = std::floor(value / static_cast<float>(size));
  // Written as a negated comparison because NaN fails every comparison: it lands here and counts
  // as outside.
  if (!(index >= -1.0f)) {
    return -1;
  }
  if (index > static_cast<float>(limit)) {
    return limit;
  }
  return static_cast<int>(index);
}

// Rounds up so that a partly covered cell still exists: with a size of 20, an extent of 80 gives 4
// cells and 81 gives 5. A negative or NaN extent gives 0, and the cap keeps the conversion to int
// in range.
int cellCount(float extent, int size) {
  const float count = std::ceil(extent / static_cast<float>(size));
  if (!(count > 0.0f)) {
    return 0;
  }
  return count > static_cast<float>(MAX_CELLS) ? static_cast<int>(MAX_CELLS)
                                               : static_cast<int>(count);
}

}  // namespace

// Orders cells row by row: (5, 0) comes before (0, 1).
bool Cell::operator<(const Cell& other) const {
  return y != other.y ? y < other.y : x < other.x;
}

// The outside cell is a marker, not a place in the grid, so the flag answers for it instead of the
// ranges.
bool Grid::CellSpan::contains(const Cell& cell) const {
  if (cell == OUTSIDE_CELL) {
    return outside;
  }
  return cell.x >= col0 && cell.x <= col1 && cell.y >= row0 && cell.y <= row1;
}

Grid::Grid()
    : m_num_cols(0),
      m_num_rows(0),
      m_cell_width(checkedCellSize(Config::getInstance().getGridWidth(), DEFAULT_CELL_WIDTH,
                                   "grid_width")),
      m_cell_height(checkedCellSize(Config::getInstance().getGridHeight(), DEFAULT_CELL_HEIGHT,
                                    "grid_height")),
      m_generation(1) {}

int Grid::startUp() {
  const LogManager& log = LogManager::getInstance();
  if (m_p_cells) {
    log.writeLog("Grid::startUp(): Warning! Grid allocated. Not proceeding.");
    return -1;
  }
  const Box boundary = WorldManager::getInstance().getBoundary();
  m_num_cols = cellCount(boundary.getHorizontal(), m_cell_width);
  m_num_rows = cellCount(boundary.getVertical(), m_cell_height);
  log.writeLog(LOG_MANAGERS, "Grid::startUp(): m_num_cols %d, m_num_rows %d", m_num_cols, m_num_rows);

  // Widened before multiplying: two counts that each fit an int can have a product that does not.
  const long long cells = static_cast<long long>(m_num_cols) * m_num_rows;
  if (cells > MAX_CELLS) {
    log.writeLog("Grid::startUp(): Error! Unable to allocate %d grid rows.", m_num_rows);
    // Reset so that the counts do not describe an array that was never allocated.
    m_num_cols = m_num_rows = 0;
    return -1;
  }
  // Always allocated, even for 0 cells: a null array means "not started".
  m_p_cells.reset(new (std::nothrow) ObjectList[static_cast<std::size_t>(cells) + 1]);
  if (!m_p_cells) {
    log.writeLog("Grid::startUp(): Error! Unable to allocate %d grid rows.", m_num_rows);
    m_num_cols = m_num_rows = 0;
    return -1;
  }
  m_outside.clear();
  m_generation++;
  return 0;
}

// Clears the filed mark on each listed object before the lists go, so the objects have to be alive
// still. One that spans several cells is simply marked more than once.
void Grid::shutDown() {
  // What the objects kept of their filing no longer says where they are.
  const auto forget = [](const ObjectList& list) {
    for (Object* p_o : list) {
      p_o->m_grid_filed = false;
    }
  };
  if (m_p_cells) {
    const std::size_t cells = static_cast<std::size_t>(m_num_cols) * static_cast<std::size_t>(m_num_rows);
    for (std::size_t i = 0; i < cells; i++) {
      forget(m_p_cells[i]);
    }
  }
  forget(m_outside);
  m_p_cells.reset();
  m_num_cols = 0;
  m_num_rows = 0;
  m_outside.clear();
  m_generation++;
}

// Both far edges are included. With cells 20 wide, a box from x 10 to x 20 covers columns 0 and 1,
// which matches boxIntersectsBox, where touching boxes intersect.
Grid::CellSpan Grid::spanOf(const Object* p_o, const Vector& position) const {
  const Box box = getWorldBox(p_o, position);
  const float left = box.getCorner().getX();
  const float top = box.getCorner().getY();
  const float right = left + box.getHorizontal();
  const float bottom = top + box.getVertical();
  return clampedSpan(columnOf(left), rowOf(top), columnOf(right), rowOf(bottom));
}

// Remembers the last span, so testing a position with collisionsInto and then moving there with
// updatePosition computes it once. The box is the key, not the object. The memo is written even
// though the method is const.
Grid::CellSpan Grid::spanAt(const Object* p_o, const Vector& position) const {
  const Box box = getWorldBox(p_o, position);
  if (!(m_last_span.box == box) || m_last_span.generation != m_generation) {
    m_last_span.box = box;
    m_last_span.span = spanOf(p_o, position);
    m_last_span.generation = m_generation;
  }
  return m_last_span.span;
}

// Prefers the span stored at filing over one computed from the position, since the lists follow
// the filing. Only an object that is not filed falls back to its current position.
Grid::CellSpan Grid::filedSpan(const Object* p_o) const {
  if (!p_o->m_grid_filed) {
    return spanOf(p_o, p_o->getPosition());
  }
  const Object::GridCells& cells = p_o->m_grid_cells;
  return CellSpan{p_o->m_grid_outside, cells.col0, cells.row0, cells.col1, cells.row1};
}

// Only records the span on the object; changing the cell lists to match is up to the caller.
void Grid::file(Object* p_o, const CellSpan& span) const {
  p_o->m_grid_cells = Object::GridCells{span.col0, span.row0, span.col1, span.row1};
  p_o->m_grid_outside = span.outside;
  p_o->m_grid_filed = true;
}

int Grid::columnOf(float x) const { return cellIndex(x, m_cell_width, m_num_cols); }

int Grid::rowOf(float y) const { return cellIndex(y, m_cell_height, m_num_rows); }

// Limits the span to real cells and notes whether anything lay beyond. With 5 columns, -1 to 1
// becomes 0 to 1 plus outside. A box wholly to the right has 5 to 5, which becomes 5 to 4: an
// empty range, leaving just the outside list.
Grid::CellSpan Grid::clampedSpan(int col0, int row0, int col1, int row1) const {
  CellSpan span{};
  span.outside = col0 < 0 || row0 < 0 || row1 >= m_num_rows || col1 >= m_num_cols;
  span.col0 = col0 < 0 ? 0 : col0;
  span.row0 = row0 < 0 ? 0 : row0;
  span.col1 = col1 > m_num_cols - 1 ? m_num_cols - 1 : col1;
  span.row1 = row1 > m_num_rows - 1 ? m_num_rows - 1 : row1;
  return span;
}

// Visits the outside list first, then the cells row by row. Collisions are reported in this order.
// An empty range visits no cells.
template <typename Visit>
void Grid::forEachCell(const CellSpan& span, Visit visit) const {
  if (span.outside) {
    visit(OUTSIDE_CELL);
  }
  for (int y = span.row0; y <= span.row1; y++) {
    for (int x = span.col0; x <= span.col1; x++) {
      visit(Cell{x, y});
    }
  }
}

std::vector<Cell> Grid::cellsOf(const Object* p_o, const Vector& position) const {
  std::vector<Cell> cells;
  forEachCell(spanOf(p_o, position), [&cells](const Cell& cell) { cells.push_back(cell); });
  return cells;
}

ObjectList* Grid::list(const Cell& cell) {
  return const_cast<ObjectList*>(cellList(cell));
}

const ObjectList* Grid::cellList(const Cell& cell) const {
  if (cell == OUTSIDE_CELL) {
    return &m_outside;
  }
  if (!m_p_cells || cell.x < 0 || cell.x >= m_num_cols || cell.y < 0 || cell.y >= m_num_rows) {
    return nullptr;
  }
  // Cells are stored row after row: with 5 columns, cell (2, 3) is at index 3 * 5 + 2 = 17.
  return &m_p_cells[static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(m_num_cols) +
                    static_cast<std::size_t>(cell.x)];
}

// Meant for an object that is not filed yet: the new span replaces the stored one without taking
// the object out of older cells.
int Grid::insertObject(Object* p_o) {
  const LogManager& log = LogManager::getInstance();
  if (!m_p_cells) {
    log.writeLog("Grid::insertObject(): Error! grid is NULL");
    return -1;
  }
  if (p_o == nullptr) {
    log.writeLog("Grid::insertObject(): Error! Object is NULL");
    return -1;
  }
  const CellSpan span = spanOf(p_o, p_o->getPosition());
  forEachCell(span, [&](const Cell& cell) { list(cell)->insert(p_o); });
  file(p_o, span);
  return 0;
}

int Grid::removeObject(Object* p_o) {
  const LogManager& log = LogManager::getInstance();
  if (!m_p_cells) {
    log.writeLog("Grid::removeObject(): Error! grid is NULL");
    return -1;
  }
  if (p_o == nullptr) {
    log.writeLog("Grid::removeObject(): Error! Object is NULL");
    return -1;
  }
  // Such an object is left as it is and reported as success. To take one out of the grid, call
  // this while it is still solid and active.
  if (!p_o->isSolid() || !p_o->isActive()) {
    return 0;
  }
  forEachCell(filedSpan(p_o), [&](const Cell& cell) { list(cell)->remove(p_o); });
  p_o->m_grid_filed = false;
  return 0;
}

int Grid::updatePosition(Object* p_o, const Vector& position) {
  const LogManager& log = LogManager::getInstance();
  if (!m_p_cells) {
    log.writeLog("Grid::updatePosition(): Error! grid is NULL");
    return -1;
  }
  if (p_o == nullptr) {
    log.writeLog("Grid::updatePosition(): Error! Object is NULL");
    return -1;
  }
  // Read before file overwrites the stored span. For an object that is not filed it depends on the
  // current position, so the caller changes that position only after this call.
  const CellSpan old_span = filedSpan(p_o);
  const CellSpan new_span = spanAt(p_o, position);
  file(p_o, new_span);
  if (new_span == old_span) {
    return 0;
  }
  // Only the difference is touched: going from columns 0 to 1 to columns 1 to 2 removes the object
  // from column 0, adds it to column 2 and leaves column 1 alone.
  forEachCell(old_span, [&](const Cell& cell) {
    if (new_span.contains(cell)) {
      return;
    }
    if (ObjectList* p_list = list(cell)) {
      p_list->remove(p_o);
    } else {
      log.writeLog("Error! remove Cell x,y out of bounds (%d, %d).", cell.x, cell.y);
    }
  });
  forEachCell(new_span, [&](const Cell& cell) {
    if (old_span.contains(cell)) {
      return;
    }
    if (ObjectList* p_list = list(cell)) {
      p_list->insert(p_o);
    } else {
      log.writeLog("Error! insert Cell x,y out of bounds [%d, %d].", cell.x, cell.y);
    }
  });
  return 0;
}

// Asks the processor to load memory ahead of a collision test, in steps: the first cell's list,
// then its item array, then the objects. Each stage reads what the one before it fetched, so they
// pay off when called in order with other work between them.
void Grid::prefetchNear(const Object* p_o, int stage) const {
  const Object::GridCells& cells = p_o->m_grid_cells;
  // An empty range means the object is only in the outside list; its first cell would be no valid
  // index.
  if (!m_p_cells || !p_o->m_grid_filed || cells.col0 > cells.col1 || cells.row0 > cells.row1) {
    return;
  }
  const ObjectList& list = m_p_cells[static_cast<std::size_t>(cells.row0) * static_cast<std::size_t>(m_num_cols) +
                                     static_cast<std::size_t>(cells.col0)];
  if (stage == 0) {
    __builtin_prefetch(&list);
  } else if (stage == 1) {
    __builtin_prefetch(list.m_items.data());
  } else {
    // What a collision test reads of each: the box and the position, which
    // may straddle two cache lines.
    for (const Object* p_other : list.m_items) {
      __builtin_prefetch(&p_other->m_box);
      __builtin_prefetch(reinterpret_cast<const char*>(&p_other->m_position + 1) - 1);
    }
  }
}

ObjectList Grid::getCollisions(const Object* p_o, const Vector& position) const {
  ObjectList collisions;
  collisionsInto(p_o, position, collisions);
  return collisions;
}

// Empties the caller's list first, even when it then fails, so old hits do not survive. Objects of
// any solidness are reported, the moving one excepted.
void Grid::collisionsInto(const Object* p_o, const Vector& position, ObjectList& collisions) const {
  const LogManager& log = LogManager::getInstance();
  collisions.clear();
  if (!m_p_cells) {
    log.writeLog("Grid::getCollisions(): Error! grid is NULL");
    return;
  }
  if (p_o == nullptr) {
    log.writeLog("Grid::getCollisions(): Error! Object is NULL");
    return;
  }
  const Box box = getWorldBox(p_o, position);
  const CellSpan span = spanAt(p_o, position);
  // An object wholly outside has an empty range, for which the difference can be zero or negative.
  const int cols = std::max(0, span.col1 - span.col0 + 1);
  const int rows = std::max(0, span.row1 - span.row0 + 1);
  const bool several_cells = (span.outside ? 1 : 0) + cols * rows > 1;
  forEachCell(span, [&](const Cell& cell) {
    // Needs no null check: spans are clamped to the grid, and the outside cell has its own list.
    const ObjectList* p_list = cellList(cell);
    for (int i = 0; i < p_list->getCount(); i++) {
      Object* p_other = (*p_list)[i];
      if (p_other == p_o || !boxIntersectsBox(box, getWorldBox(p_other))) {
        continue;
      }
      // An object spanning cells is met once per cell; report it once. Only
      // hits are checked, which keeps the test cheap when cells are crowded.
      if (several_cells && collisions.contains(p_other)) {
        continue;
      }
      collisions.insert(p_other);
    }
  });
}

// Returns nullptr without a message when the grid is not started or the object is null. It uses
// spanOf, so the span remembered by spanAt stays as it was.
const Object* Grid::firstHardCollision(const Object* p_o, const Vector& position) const {
  if (!m_p_cells || p_o == nullptr) {
    return nullptr;
  }
  const Box box = getWorldBox(p_o, position);
  const CellSpan span = spanOf(p_o, position);
  // In getCollisions' order, without building its list.
  const Object* p_found = nullptr;
  forEachCell(span, [&](const Cell& cell) {
    const ObjectList* p_list = cellList(cell);
    // forEachCell cannot be stopped early, so once something is found the remaining cells are
    // visited but their loops end at once.
    for (int i = 0; p_found == nullptr && i < p_list->getCount(); i++) {
      const Object* p_other = (*p_list)[i];
      if (p_other != p_o && p_other->getSolidness() == HARD &&
          boxIntersectsBox(box, getWorldBox(p_other))) {
        p_found = p_other;
      }
    }
  });
  return p_found;
}

// Both counts are 0 before startUp and after shutDown.
int Grid::getNumCols() const { return m_num_cols; }
int Grid::getNumRows() const { return m_num_rows; }
int Grid::getCellWidth() const { return m_cell_width; }
int Grid::getCellHeight() const { return m_cell_height; }

}  // namespace ob
