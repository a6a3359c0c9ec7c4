// The display manager owns the grid's surface (a window, or the terminal)
// and answers the engine's drawing calls: it checks them, turns world
// positions into view cells and hands cells and figures to the surface,
// which shows them. It reads display, headless, the window's size, cells,
// title, style, state, font, font scale and background colour from the
// configuration; the world manager gives it the view and ends its layers,
// the game manager shows its frames.
#include "display/DisplayManager.h"

#include <algorithm>
#include <cmath>

#include "core/Config.h"
#include "core/LogManager.h"
#include "core/Utf8.h"
#include "display/TerminalSurface.h"
#include "display/WindowSurface.h"
#include "world/WorldManager.h"

namespace ob {

DisplayManager::DisplayManager() { setType("DisplayManager"); }

DisplayManager::~DisplayManager() = default;

// A start succeeds in one of three ways: with no surface (headless), with a terminal, or with a
// window. Whichever it is, the manager counts as started only once the last step is reached, so
// every early return of -1 leaves it unstarted.
int DisplayManager::startUp() {
  const LogManager& log = LogManager::getInstance();
  if (alreadyStarted()) {
    return -1;
  }
  const Config& config = Config::getInstance();
  // Set before any surface opens, because open takes the grid, and set in headless mode too, so
  // that cellWidth, cellHeight and the conversions built on them work with nothing to draw on.
  m_grid = {config.getWindowHorizontalPixels(), config.getWindowVerticalPixels(),
            config.getWindowHorizontalChars(), config.getWindowVerticalChars()};

  if (config.getHeadless()) {
    log.writeLog(LOG_NOTICE, "DisplayManager::startUp(): no graphics in headless mode.");
  } else if (config.getDisplay() == DISPLAY_TERMINAL) {
    // The surface is opened through a local pointer and handed to m_p_surface only on success. If
    // open fails, the half-made surface is destroyed on return and no drawing call can reach it.
    auto p_terminal = std::make_unique<TerminalSurface>();
    if (p_terminal->open(m_grid, config) != 0) {
      return -1;
    }
    m_p_surface = std::move(p_terminal);
  } else {
    auto p_window = std::make_unique<WindowSurface>();
    if (p_window->open(m_grid, config) != 0) {
      return -1;
    }
    m_p_surface = std::move(p_window);
  }
  Manager::startUp();
  log.writeLog(LOG_MANAGERS, "DisplayManager::startUp(): successfully started.");
  return 0;
}

void DisplayManager::shutDown() {
  // Released whether or not the manager was started. From here on the null checks in the other
  // methods take over.
  m_p_surface.reset();
  // Needs no prior start, so a stop without one is no cause for a warning.
  if (isStarted()) {
    Manager::shutDown();
  }
  LogManager::getInstance().writeLog(LOG_MANAGERS, "DisplayManager::shutDown(): successfully stopped.");
}

// Whether there is something to draw on: not before start-up (said in the
// log), and never headless (quietly).
bool DisplayManager::hasSurface() const {
  // The order matters: a null surface before start-up is a caller's mistake and is logged, while a
  // null surface after start-up means headless mode and must stay quiet, since it would otherwise
  // be logged for each cell.
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return false;
  }
  return m_p_surface != nullptr;
}

int DisplayManager::addCell(const Vector& world_pos, char32_t code, Rgb ink, std::optional<Rgb> paper,
                            float angle) const {
  if (!hasSurface()) {
    return -1;
  }
  // The surface works in view cells, so the world position is converted here, once, for every kind
  // of cell.
  m_p_surface->addCell(worldToView(world_pos), cellCode(code), ink, paper, angle);
  return 0;
}

// One policy for both displays: a cell shows one column's worth.
char32_t DisplayManager::cellCode(char32_t code) const {
  // ASCII takes the short way, with no width lookup. Control characters pass unchanged too.
  if (code < 0x80) {
    return code;
  }
  const bool character = isScalarValue(code);
  // The width is asked only of real characters. The 1 given to other values is a filler: the test
  // below also needs `character`, and the log message for them does not print it.
  const int columns = character ? columnWidth(code) : 1;
  if (character && columns == 1) {
    return code;
  }
  // insert reports true only the first time a code is added, so a character drawn every frame is
  // logged once. Nothing here empties the set, so a shutdown and a new start do not repeat the
  // messages.
  if (m_told.insert(code).second) {
    const LogManager& log = LogManager::getInstance();
    if (!character) {
      log.writeLog("DisplayManager::drawCharacter(): Warning! 0x%X is not a Unicode character: drawn as U+FFFD.",
                   static_cast<unsigned>(code));
    } else {
      log.writeLog("DisplayManager::drawCharacter(): Warning! U+%04X takes %d columns in a terminal: drawn as "
                   "U+FFFD, so that one cell stays one cell.",
                   static_cast<unsigned>(code), columns);
    }
  }
  return REPLACEMENT_CHARACTER;
}

int DisplayManager::drawCharacter(const Vector& world_pos, char ch, std::uint8_t r,
                                  std::uint8_t g, std::uint8_t b, float angle) const {
  // A lone byte is a Latin-1 character: it cannot begin UTF-8 of its own.
  return addCell(world_pos, static_cast<unsigned char>(ch), Rgb{r, g, b}, std::nullopt, angle);
}

int DisplayManager::drawCharacter(const Vector& world_pos, char ch, Color color,
                                  float angle) const {
  // The cast to unsigned char comes first because char may be signed: byte 0xE9 would be -23 and
  // widen to 0xFFFFFFE9 instead of U+00E9. The cast to char32_t then selects the code point
  // overload.
  return drawCharacter(world_pos, static_cast<char32_t>(static_cast<unsigned char>(ch)), color, angle);
}

int DisplayManager::drawCharacter(const Vector& world_pos, char32_t code, std::uint8_t r, std::uint8_t g,
                                  std::uint8_t b, float angle) const {
  return addCell(world_pos, code, Rgb{r, g, b}, std::nullopt, angle);
}

int DisplayManager::drawCharacter(const Vector& world_pos, char32_t code, Color color, float angle) const {
  // Headless, this leaves before any colour lookup. Before start-up it falls through on purpose,
  // so that addCell reaches hasSurface and the log says the manager is not started.
  if (m_p_surface == nullptr && isStarted()) {
    return -1;
  }
  // CUSTOM and unknown colours carry no channels: they draw white.
  return addCell(world_pos, code, rgbOf(color), std::nullopt, angle);
}

int DisplayManager::drawCell(const Vector& world_pos, char32_t code, Rgb ink, Rgb background) const {
  return addCell(world_pos, code, ink, background, 0.0f);
}

int DisplayManager::drawCell(const Vector& world_pos, char32_t code, Color ink, Color background) const {
  return addCell(world_pos, code, rgbOf(ink), rgbOf(background), 0.0f);
}

int DisplayManager::drawText(const Vector& world_pos, const std::string& text,
                             TextAlignment alignment, Color color) const {
  return drawCodes(world_pos, text, alignment, rgbOf(color), std::nullopt);
}

int DisplayManager::drawText(const Vector& world_pos, const std::string& text, TextAlignment alignment,
                             Color color, Color background) const {
  return drawCodes(world_pos, text, alignment, rgbOf(color), rgbOf(background));
}

int DisplayManager::drawCodes(const Vector& world_pos, const std::string& text, TextAlignment alignment, Rgb ink,
                              std::optional<Rgb> paper) const {
  // Checked once for the whole string, so text drawn before start-up logs one line and not one per
  // character. It also makes addCell's result safe to ignore in the loop.
  if (!hasSurface()) {
    return -1;
  }
  const std::u32string codes = decodeUtf8(text);
  // Counted in code points, not bytes, so alignment stays right for text outside ASCII.
  const int length = static_cast<int>(codes.size());
  float x = world_pos.getX();
  if (alignment == ALIGN_CENTER) {
    // Integer division keeps the shift a whole number of cells. At x = 10, five characters fill
    // cells 8 to 12 and four fill 8 to 11, so an even length leans left.
    x -= static_cast<float>(length / 2);
  } else if (alignment == ALIGN_RIGHT) {
    // The position is the cell just past the text: three characters at x = 10 fill cells 7 to 9.
    x -= static_cast<float>(length);
  }
  // The row never changes: a line break in the text takes a cell like any other character. Empty
  // text draws nothing and still returns 0.
  for (int i = 0; i < length; i++) {
    addCell(Vector(x + static_cast<float>(i), world_pos.getY()), codes[static_cast<std::size_t>(i)], ink, paper,
            0.0f);
  }
  return 0;
}

int DisplayManager::mapTile(char32_t code, int tile) {
  // The null test must come first, as it guards the call after it. Both failures share one
  // message.
  if (m_p_surface == nullptr || m_p_surface->mapTile(code, tile) != 0) {
    LogManager::getInstance().writeLog(
        "DisplayManager::mapTile(): Error! Cannot draw U+%04X with tile %d: there is no tileset, or no such tile.",
        static_cast<unsigned>(code), tile);
    return -1;
  }
  return 0;
}

int DisplayManager::drawFigure(std::span<const Vector> fan, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                               std::uint8_t alpha) const {
  // Unlike a cell, a figure drawn before start-up fails without a log line. Its points are passed
  // on as they are, without worldToView, so the caller converts them to the grid's pixels.
  if (m_p_surface == nullptr) {
    return -1;
  }
  m_p_surface->addFigure(fan, r, g, b, alpha);
  return 0;
}

void DisplayManager::flush() const {
  if (m_p_surface != nullptr) {
    m_p_surface->flush();
  }
}

void DisplayManager::endLayer() const {
  if (m_p_surface != nullptr) {
    m_p_surface->endLayer();
  }
}

int DisplayManager::presentFrame() {
  if (!hasSurface()) {
    return -1;
  }
  m_p_surface->present();
  return 0;
}

void DisplayManager::fitToWindow() {
  if (m_p_surface != nullptr) {
    m_p_surface->fit();
  }
}

Vector DisplayManager::windowToSpaces(const Vector& window_pixels) const {
  // Without a surface there is no letterbox to undo, so the pixels are taken as the grid's own and
  // the result is not clamped to the grid.
  if (m_p_surface == nullptr) {
    return pixelsToSpaces(window_pixels);
  }
  return m_p_surface->windowToSpaces(window_pixels);
}

int DisplayManager::saveScreenshot(const std::string& filename) {
  if (m_p_surface == nullptr) {
    LogManager::getInstance().writeLog("DisplayManager::saveScreenshot(): Error! No window to save '%s' from.",
                                       filename.c_str());
    return -1;
  }
  return m_p_surface->saveScreenshot(filename);
}

const GridSize& DisplayManager::getGrid() const { return m_grid; }
int DisplayManager::getHorizontalChars() const { return m_grid.horizontal_chars; }
int DisplayManager::getVerticalChars() const { return m_grid.vertical_chars; }
int DisplayManager::getHorizontalPixels() const { return m_grid.horizontal_pixels; }
int DisplayManager::getVerticalPixels() const { return m_grid.vertical_pixels; }
unsigned DisplayManager::getCharacterSize() const {
  return m_p_surface != nullptr ? m_p_surface->characterSize() : 0;
}
sf::RenderWindow* DisplayManager::getRenderWindow() const {
  return m_p_surface != nullptr ? m_p_surface->windowToDrawOn() : nullptr;
}

sf::RenderWindow* DisplayManager::getEventWindow() const {
  return m_p_surface != nullptr ? m_p_surface->renderWindow() : nullptr;
}
Terminal* DisplayManager::getTerminal() const { return m_p_surface != nullptr ? m_p_surface->terminal() : nullptr; }
// False without a surface, so a headless game is never kept waiting.
bool DisplayManager::isHeld() const { return m_p_surface != nullptr && m_p_surface->isHeld(); }
std::size_t DisplayManager::getFrameBytes() const {
  return m_p_surface != nullptr ? m_p_surface->frameBytes() : 0;
}

float cellWidth() { return DisplayManager::getInstance().getGrid().cellWidth(); }

float cellHeight() { return DisplayManager::getInstance().getGrid().cellHeight(); }

// Scales only, with no view offset and no letterbox. With cells of 16 by 32 pixels, (2.5, 1)
// becomes (40, 32).
Vector spacesToPixels(const Vector& spaces) {
  const Vector pixels(spaces.getX() * cellWidth(), spaces.getY() * cellHeight());
  LogManager::getInstance().writeLog(LOG_COORDINATES, "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)",
      static_cast<double>(spaces.getX()), static_cast<double>(spaces.getY()),
      static_cast<double>(pixels.getX()), static_cast<double>(pixels.getY()));
  return pixels;
}

// The inverse of spacesToPixels. It keeps fractions, so with cells of 16 by 32 pixels (24, 16)
// becomes (1.5, 0.5); a caller that wants a whole cell must round. The cell size must not be zero.
Vector pixelsToSpaces(const Vector& pixels) {
  const Vector spaces(pixels.getX() / cellWidth(), pixels.getY() / cellHeight());
  LogManager::getInstance().writeLog(LOG_COORDINATES, "pixelsToSpaces(): pixels (%.2f,%.2f) = spaces (%.2f,%.2f)",
      static_cast<double>(pixels.getX()), static_cast<double>(pixels.getY()),
      static_cast<double>(spaces.getX()), static_cast<double>(spaces.getY()));
  return spaces;
}

}  // namespace ob
