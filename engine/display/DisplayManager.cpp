#include "display/DisplayManager.h"

#include <SFML/Graphics.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "core/Config.h"
#include "core/DataFile.h"
#include "core/LogManager.h"
#include "display/CellBatch.h"
#include "world/WorldManager.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace ob {

namespace {

// SFML aborts the process when it cannot reach an X server, so a missing
// display is found first and becomes an ordinary start-up failure. The probe
// stays connected until SFML has its own connection: a server that resets
// when its last client leaves would otherwise go away in between.
class DisplayProbe {
 public:
  // A resetting server turns clients away for a moment: a display that is
  // named gets a few more tries, two seconds in all.
  DisplayProbe() : m_p_display(XOpenDisplay(nullptr)) {
    const char* p_name = std::getenv("DISPLAY");
    const bool named = p_name != nullptr && *p_name != '\0';
    for (int attempt = 0; m_p_display == nullptr && named && attempt < 40; attempt++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      m_p_display = XOpenDisplay(nullptr);
    }
  }
  ~DisplayProbe() {
    if (m_p_display != nullptr) {
      XCloseDisplay(m_p_display);
    }
  }
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;

  bool reachable() const { return m_p_display != nullptr; }

 private:
  Display* m_p_display;
};

}  // namespace

DisplayManager::DisplayManager()
    : m_p_font(std::make_unique<sf::Font>()),
      m_p_batch(std::make_unique<CellBatch>()),
      m_window_horizontal_pixels(0),
      m_window_vertical_pixels(0),
      m_window_horizontal_chars(0),
      m_window_vertical_chars(0),
      m_window_background_color(BLACK),
      m_character_size(0) {
  setType("DisplayManager");
}

DisplayManager::~DisplayManager() = default;

DisplayManager& DisplayManager::getInstance() {
  static DisplayManager display_manager;
  return display_manager;
}

int DisplayManager::startUp() {
  const LogManager& log = LogManager::getInstance();
  if (alreadyStarted()) {
    return -1;
  }
  const Config& config = Config::getInstance();
  m_window_horizontal_pixels = config.getWindowHorizontalPixels();
  m_window_vertical_pixels = config.getWindowVerticalPixels();
  m_window_horizontal_chars = config.getWindowHorizontalChars();
  m_window_vertical_chars = config.getWindowVerticalChars();

  if (config.getHeadless()) {
    log.writeLog(1, "DisplayManager::startUp(): no graphics in headless mode.");
    Manager::startUp();
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
  }

  if (createWindow() != 0) {
    return -1;
  }

  if (!m_p_font->openFromFile(findDataFile(config.getFontFile()))) {
    log.writeLog("DisplayManager::startUp(): Error! Unable to open font from file '%s'.",
                 config.getFontFile().c_str());
    // The game manager stops only started managers: close the window now.
    shutDown();
    return -1;
  }

  const float width = cellWidth();
  const float height = cellHeight();
  // Cells of any configured size: the glyph size is kept to what fonts draw.
  const float size = config.getFontScale() * std::min(width, height);
  m_character_size = size > 0 ? static_cast<unsigned>(std::min(size, 4096.0f)) : 0;
  m_window_background_color = config.getWindowBackgroundColor();
  m_p_batch->reset(m_p_font.get(), m_character_size, m_window_background_color, width, height,
                   m_window_horizontal_chars, m_window_vertical_chars);

  Manager::startUp();
  warnIfGlyphsOverflow();
  log.writeLog(5, "DisplayManager::startUp(): successfully started.");
  return 0;
}

int DisplayManager::createWindow() {
  const LogManager& log = LogManager::getInstance();
  const Config& config = Config::getInstance();
  // No window has a negative size, and no cell a zero one; 0 pixels is the
  // desktop's size, known once the display is.
  const auto sizeRefused = [&](int least_pixels) {
    if (m_window_horizontal_pixels >= least_pixels && m_window_vertical_pixels >= least_pixels &&
        m_window_horizontal_chars > 0 && m_window_vertical_chars > 0) {
      return false;
    }
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    log.writeLog("DisplayManager::startUp(): Error! The window's size must be positive: %d x %d pixels, "
                 "%d x %d cells.",
                 m_window_horizontal_pixels, m_window_vertical_pixels, m_window_horizontal_chars,
                 m_window_vertical_chars);
    return true;
  };
  if (sizeRefused(0)) {
    return -1;
  }
  const DisplayProbe probe;
  if (!probe.reachable()) {
    const char* p_name = std::getenv("DISPLAY");
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    if (p_name == nullptr || *p_name == '\0') {
      log.writeLog("DisplayManager::startUp(): Error! No X display: DISPLAY is not set.");
    } else {
      log.writeLog("DisplayManager::startUp(): Error! No X display: cannot connect to '%s'.", p_name);
    }
    return -1;
  }
  const sf::Vector2u desktop = sf::VideoMode::getDesktopMode().size;
  log.writeLog(5, "DisplayManager::startUp(): window resolution (%d, %d) pixels.",
               static_cast<int>(desktop.x), static_cast<int>(desktop.y));
  if (m_window_horizontal_pixels == 0) {
    m_window_horizontal_pixels = static_cast<int>(desktop.x);
  }
  if (m_window_vertical_pixels == 0) {
    m_window_vertical_pixels = static_cast<int>(desktop.y);
  }
  if (sizeRefused(1)) {
    return -1;
  }

  const sf::State state = config.getWindowState() == 1 ? sf::State::Fullscreen : sf::State::Windowed;
  m_p_window = std::make_unique<sf::RenderWindow>(
      sf::VideoMode({static_cast<unsigned>(m_window_horizontal_pixels),
                     static_cast<unsigned>(m_window_vertical_pixels)},
                    32),
      sf::String(config.getWindowTitle()), static_cast<std::uint32_t>(config.getWindowStyle()),
      state, sf::ContextSettings{});
  if (!m_p_window->isOpen()) {
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    log.writeLog("DisplayManager::startUp(): Error! SFML could not open a %d x %d window on the display.",
                 m_window_horizontal_pixels, m_window_vertical_pixels);
    m_p_window.reset();
    return -1;
  }
  m_p_window->setMouseCursorVisible(config.getShowMouse());
  m_p_window->setVerticalSyncEnabled(true);
  // Fullscreen may have given another size than asked for.
  fitToWindow();
  return 0;
}

// A glyph whose ink reaches past its cell lies over its neighbours' ink, and
// a higher altitude's backgrounds cut it there. Across, the room ends where
// the next cell's background begins, a tenth of a cell early; down, at the
// row's own bottom.
void DisplayManager::warnIfGlyphsOverflow() const {
  const float width = cellWidth();
  const float height = cellHeight();
  const float room = width - width / 10.0f;
  const float side = std::min(width, height);
  struct Reach {
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  };
  // Glyphs stand on a baseline one character size below the cell's top.
  auto reach = [this](unsigned size) {
    Reach ink{0.0f, static_cast<float>(size), 0.0f};
    for (char32_t code = U'!'; code <= U'~'; code++) {
      const sf::FloatRect bounds = m_p_font->getGlyph(code, size, true).bounds;
      ink.right = std::max(ink.right, bounds.position.x + bounds.size.x);
      ink.top = std::min(ink.top, static_cast<float>(size) + bounds.position.y);
      ink.bottom = std::max(ink.bottom, static_cast<float>(size) + bounds.position.y + bounds.size.y);
    }
    return ink;
  };
  const auto across = [room](const Reach& ink) { return ink.right <= room; };
  const auto down = [height](const Reach& ink) { return ink.top >= 0.0f && ink.bottom <= height; };
  const Reach now = reach(m_character_size);
  if (across(now) && down(now)) {
    return;
  }
  unsigned fits = m_character_size;
  while (fits > 1 && !(across(reach(fits)) && down(reach(fits)))) {
    fits--;
  }
  // The largest scale, in hundredths, whose character size is still `fits`.
  double scale = std::floor((fits + 1) * 100.0 / side) / 100.0;
  while (scale > 0 && static_cast<unsigned>(static_cast<float>(scale) * side) > fits) {
    scale -= 0.01;
  }
  const LogManager& log = LogManager::getInstance();
  if (!across(now)) {
    log.writeLog("DisplayManager::startUp(): Warning! Glyphs reach %.1f pixels into cells of %.1f: "
                 "they overlap the next cell's. font_scale %.2f or less fits both ways.",
                 static_cast<double>(now.right), static_cast<double>(width), scale);
  }
  if (!down(now)) {
    log.writeLog("DisplayManager::startUp(): Warning! Glyphs reach from %.1f to %.1f pixels in rows of %.1f: "
                 "they overlap the rows above and below. font_scale %.2f or less fits both ways.",
                 static_cast<double>(now.top), static_cast<double>(now.bottom), static_cast<double>(height),
                 scale);
  }
}

void DisplayManager::shutDown() {
  if (m_p_window != nullptr) {
    saveRequestedScreenshot();
    m_p_window->close();
    m_p_window.reset();
  }
  m_p_batch->clear();
  m_screenshot.clear();
  // Needs no prior start, so a stop without one is no cause for a warning.
  if (isStarted()) {
    Manager::shutDown();
  }
  LogManager::getInstance().writeLog(5, "DisplayManager::shutDown(): successfully stopped.");
}

int DisplayManager::drawCharacter(const Vector& world_pos, char ch, std::uint8_t r,
                                  std::uint8_t g, std::uint8_t b, float angle) const {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (m_p_window == nullptr) {
    return -1;
  }
  const Vector view_pos = worldToView(world_pos);
  m_p_batch->addCell(view_pos, spacesToPixels(view_pos), ch, r, g, b, angle);
  return 0;
}

int DisplayManager::drawCharacter(const Vector& world_pos, char ch, Color color,
                                  float angle) const {
  if (m_p_window == nullptr && isStarted()) {
    return -1;
  }
  // CUSTOM and unknown colours carry no channels: they draw white.
  std::uint8_t r = 255, g = 255, b = 255;
  colorToRGB(color, r, g, b);
  return drawCharacter(world_pos, ch, r, g, b, angle);
}

int DisplayManager::drawText(const Vector& world_pos, const std::string& text,
                             TextAlignment alignment, Color color) const {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (m_p_window == nullptr) {
    return -1;
  }
  const int length = static_cast<int>(text.size());
  float x = world_pos.getX();
  if (alignment == ALIGN_CENTER) {
    x -= static_cast<float>(length / 2);
  } else if (alignment == ALIGN_RIGHT) {
    x -= static_cast<float>(length);
  }
  std::uint8_t r = 255, g = 255, b = 255;
  colorToRGB(color, r, g, b);
  for (int i = 0; i < length; i++) {
    drawCharacter(Vector(x + static_cast<float>(i), world_pos.getY()),
                  text[static_cast<std::size_t>(i)], r, g, b, 0.0f);
  }
  return 0;
}

void DisplayManager::flush() const {
  if (m_p_window != nullptr) {
    m_p_batch->drawOn(*m_p_window);
  }
}

void DisplayManager::endLayer() const {
  if (m_p_window != nullptr) {
    m_p_batch->endLayer();
  }
}

int DisplayManager::presentFrame() {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (m_p_window == nullptr) {
    return -1;
  }
  flush();
  saveRequestedScreenshot();
  m_p_window->display();
  fitToWindow();
  m_p_window->clear(colorToSFML(m_window_background_color));
  m_p_batch->startFrame();
  return 0;
}

void DisplayManager::fitToWindow() {
  if (m_p_window == nullptr) {
    return;
  }
  const sf::Vector2f grid(static_cast<float>(m_window_horizontal_pixels),
                          static_cast<float>(m_window_vertical_pixels));
  const sf::Vector2f window(m_p_window->getSize());
  const float scale = std::min(window.x / grid.x, window.y / grid.y);
  const sf::Vector2f share(grid.x * scale / window.x, grid.y * scale / window.y);
  sf::View view(sf::FloatRect({0.0f, 0.0f}, grid));
  view.setViewport(sf::FloatRect({(1.0f - share.x) / 2.0f, (1.0f - share.y) / 2.0f}, share));
  if (view.getViewport() != m_p_window->getView().getViewport() ||
      view.getSize() != m_p_window->getView().getSize()) {
    flush();
    m_p_window->setView(view);
  }
}

Vector DisplayManager::windowToSpaces(const Vector& window_pixels) const {
  if (m_p_window == nullptr) {
    return pixelsToSpaces(window_pixels);
  }
  // The grid's place in the window, in whole pixels as it is drawn.
  const sf::IntRect viewport = m_p_window->getViewport(m_p_window->getView());
  const float grid_width = static_cast<float>(m_window_horizontal_pixels);
  const float grid_height = static_cast<float>(m_window_vertical_pixels);
  const float scale_x = static_cast<float>(viewport.size.x) / grid_width;
  const float scale_y = static_cast<float>(viewport.size.y) / grid_height;
  const float x = (window_pixels.getX() - static_cast<float>(viewport.position.x)) / scale_x;
  const float y = (window_pixels.getY() - static_cast<float>(viewport.position.y)) / scale_y;
  // On the bars: the nearest cell's edge.
  return pixelsToSpaces(Vector(std::clamp(x, 0.0f, std::nextafter(grid_width, 0.0f)),
                               std::clamp(y, 0.0f, std::nextafter(grid_height, 0.0f))));
}

int DisplayManager::saveScreenshot(const std::string& filename) {
  const LogManager& log = LogManager::getInstance();
  if (m_p_window == nullptr) {
    log.writeLog("DisplayManager::saveScreenshot(): Error! No window to save '%s' from.",
                 filename.c_str());
    return -1;
  }
  // Found out now, not when the frame is shown: the caller hears of it.
  std::FILE* p_file = std::fopen(filename.c_str(), "wb");
  if (p_file == nullptr) {
    log.writeLog("DisplayManager::saveScreenshot(): Error! Cannot write '%s': %s.",
                 filename.c_str(), std::strerror(errno));
    return -1;
  }
  std::fclose(p_file);
  m_screenshot = filename;
  return 0;
}

void DisplayManager::saveRequestedScreenshot() {
  if (m_screenshot.empty()) {
    return;
  }
  const std::string filename = m_screenshot;
  m_screenshot.clear();
  flush();
  sf::Texture texture(m_p_window->getSize());
  texture.update(*m_p_window);
  const LogManager& log = LogManager::getInstance();
  if (texture.copyToImage().saveToFile(filename)) {
    log.writeLog(1, "DisplayManager::saveScreenshot(): Saved '%s'.", filename.c_str());
  } else {
    log.writeLog("DisplayManager::saveScreenshot(): Error! Cannot write '%s'.", filename.c_str());
  }
}

int DisplayManager::getHorizontalChars() const { return m_window_horizontal_chars; }
int DisplayManager::getVerticalChars() const { return m_window_vertical_chars; }
int DisplayManager::getHorizontalPixels() const { return m_window_horizontal_pixels; }
int DisplayManager::getVerticalPixels() const { return m_window_vertical_pixels; }
unsigned DisplayManager::getCharacterSize() const { return m_character_size; }
sf::RenderWindow* DisplayManager::getRenderWindow() const { return m_p_window.get(); }

float cellWidth() {
  const DisplayManager& display = DisplayManager::getInstance();
  return static_cast<float>(display.getHorizontalPixels()) /
         static_cast<float>(display.getHorizontalChars());
}

float cellHeight() {
  const DisplayManager& display = DisplayManager::getInstance();
  return static_cast<float>(display.getVerticalPixels()) /
         static_cast<float>(display.getVerticalChars());
}

Vector spacesToPixels(const Vector& spaces) {
  const Vector pixels(spaces.getX() * cellWidth(), spaces.getY() * cellHeight());
  LogManager::getInstance().writeLog(
      30, "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)",
      static_cast<double>(spaces.getX()), static_cast<double>(spaces.getY()),
      static_cast<double>(pixels.getX()), static_cast<double>(pixels.getY()));
  return pixels;
}

Vector pixelsToSpaces(const Vector& pixels) {
  const Vector spaces(pixels.getX() / cellWidth(), pixels.getY() / cellHeight());
  LogManager::getInstance().writeLog(
      30, "pixelsToSpaces(): pixels (%.2f,%.2f) = spaces (%.2f,%.2f)",
      static_cast<double>(pixels.getX()), static_cast<double>(pixels.getY()),
      static_cast<double>(spaces.getX()), static_cast<double>(spaces.getY()));
  return spaces;
}

}  // namespace ob
