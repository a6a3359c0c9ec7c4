#include "display/DisplayManager.h"

#include <SFML/Graphics.hpp>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/Config.h"
#include "core/LogManager.h"
#include "world/WorldManager.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace ob {

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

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
      m_p_window(nullptr),
      m_window_horizontal_pixels(0),
      m_window_vertical_pixels(0),
      m_window_horizontal_chars(0),
      m_window_vertical_chars(0),
      m_p_cell_rectangle(nullptr),
      m_window_background_color(BLACK),
      m_p_glyph_text(nullptr) {
  setType("DisplayManager");
}

DisplayManager::~DisplayManager() = default;

DisplayManager& DisplayManager::getInstance() {
  static DisplayManager display_manager;
  return display_manager;
}

int DisplayManager::startUp() {
  const LogManager& log = LogManager::getInstance();
  if (isStarted()) {
    log.writeLog("%s::startup(): Warning! %s already started.", getType().c_str(),
                 getType().c_str());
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

  if (!m_p_font->openFromFile(config.getFontFile())) {
    log.writeLog("DisplayManager::startUp(): Error! Unable to open font from file '%s'.",
                 config.getFontFile().c_str());
    // The game manager stops only started managers: close the window now.
    shutDown();
    return -1;
  }

  const float width = cellWidth();
  const float height = cellHeight();
  m_p_cell_rectangle = new sf::RectangleShape(sf::Vector2f(width, height));
  m_p_glyph_text = new sf::Text(*m_p_font, "", 30);
  m_p_glyph_text->setFont(*m_p_font);
  m_p_glyph_text->setStyle(sf::Text::Bold);
  m_p_glyph_text->setCharacterSize(
      static_cast<unsigned>(config.getFontScale() * (width < height ? width : height)));

  m_window_background_color = config.getWindowBackgroundColor();
  m_p_cell_rectangle->setFillColor(colorToSFML(m_window_background_color));

  Manager::startUp();
  log.writeLog(5, "DisplayManager::startUp(): successfully started.");
  return 0;
}

int DisplayManager::createWindow() {
  const LogManager& log = LogManager::getInstance();
  const Config& config = Config::getInstance();
  const DisplayProbe probe;
  if (!probe.reachable()) {
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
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
  if (m_window_horizontal_pixels <= 0 || m_window_vertical_pixels <= 0 ||
      m_window_horizontal_chars <= 0 || m_window_vertical_chars <= 0) {
    // No window has a negative size, and no cell a zero one.
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    return -1;
  }

  const sf::State state = config.getWindowState() == 1 ? sf::State::Fullscreen : sf::State::Windowed;
  m_p_window = new sf::RenderWindow(
      sf::VideoMode({static_cast<unsigned>(m_window_horizontal_pixels),
                     static_cast<unsigned>(m_window_vertical_pixels)},
                    32),
      sf::String(config.getWindowTitle()), static_cast<std::uint32_t>(config.getWindowStyle()),
      state, sf::ContextSettings{});
  if (!m_p_window->isOpen()) {
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    delete m_p_window;
    m_p_window = nullptr;
    return -1;
  }
  m_p_window->setMouseCursorVisible(config.getShowMouse());
  m_p_window->setVerticalSyncEnabled(true);
  return 0;
}

void DisplayManager::shutDown() {
  if (m_p_window != nullptr) {
    m_p_window->close();
    delete m_p_window;
    m_p_window = nullptr;
  }
  delete m_p_glyph_text;
  m_p_glyph_text = nullptr;
  delete m_p_cell_rectangle;
  m_p_cell_rectangle = nullptr;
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
  const Vector pixel_pos = spacesToPixels(view_pos);
  const float width = cellWidth();
  const float height = cellHeight();
  const sf::Angle rotation = sf::radians(angle * DEGREES_TO_RADIANS);

  m_p_cell_rectangle->setPosition(
      {pixel_pos.getX() - width / 10.0f, pixel_pos.getY() + height / 5.0f});
  m_p_cell_rectangle->setRotation(rotation);
  m_p_window->draw(*m_p_cell_rectangle, sf::RenderStates::Default);

  m_p_glyph_text->setString(sf::String(ch));
  m_p_glyph_text->setPosition({pixel_pos.getX(), pixel_pos.getY()});
  m_p_glyph_text->setFillColor(sf::Color(r, g, b, 255));
  m_p_glyph_text->setRotation(rotation);
  m_p_window->draw(*m_p_glyph_text);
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

int DisplayManager::presentFrame() {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (m_p_window == nullptr) {
    return -1;
  }
  m_p_window->display();
  m_p_window->clear(colorToSFML(m_window_background_color));
  return 0;
}

int DisplayManager::getHorizontalChars() const { return m_window_horizontal_chars; }
int DisplayManager::getVerticalChars() const { return m_window_vertical_chars; }
int DisplayManager::getHorizontalPixels() const { return m_window_horizontal_pixels; }
int DisplayManager::getVerticalPixels() const { return m_window_vertical_pixels; }
sf::RenderWindow* DisplayManager::getRenderWindow() const { return m_p_window; }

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
