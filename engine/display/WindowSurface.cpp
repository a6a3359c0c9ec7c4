#include "display/WindowSurface.h"

#include <SFML/Graphics.hpp>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Config.h"
#include "core/DataFile.h"
#include "core/LogManager.h"
#include "display/CellBatch.h"
#include "display/GlyphFit.h"
#include "display/DisplayManager.h"
#include "display/DisplayProbe.h"
#include "display/Tileset.h"

// The log lines keep the display manager's names: players' scripts and the
// tests read them.

namespace ob {

namespace {

// Unchanged frames in a row after which the window is drawn anyway: about a
// second's worth at the usual frame time.
constexpr int REDRAWN_AFTER_UNCHANGED = 30;

}  // namespace

WindowSurface::WindowSurface()
    : m_p_font(std::make_unique<sf::Font>()),
      m_p_batch(std::make_unique<CellBatch>()),
      m_background(BLACK),
      m_character_size(0),
      m_integer_scaling(false) {}

WindowSurface::~WindowSurface() {
  if (m_p_window != nullptr) {
    saveRequestedScreenshot();
    m_p_window->close();
  }
}

int WindowSurface::open(GridSize& grid, const Config& config) {
  if (createWindow(grid, config) != 0) {
    return -1;
  }
  m_grid = grid;
  if (openGlyphs(config) != 0) {
    m_p_window->close();
    m_p_window.reset();
    return -1;
  }
  return 0;
}

int WindowSurface::openGlyphs(const Config& config) {
  const float width = m_grid.cellWidth();
  const float height = m_grid.cellHeight();
  m_background = config.getWindowBackgroundColor();
  if (Tileset::isTilesetFile(config.getFontFile())) {
    m_p_tileset = std::make_unique<Tileset>();
    if (m_p_tileset->load(findDataFile(config.getFontFile())) != 0) {
      m_p_tileset.reset();
      return -1;
    }
    m_character_size = static_cast<unsigned>(std::max(0.0f, std::min(width, height)));
    m_p_batch->reset(nullptr, m_character_size, m_background, width, height, m_grid.horizontal_chars,
                     m_grid.vertical_chars);
    m_p_batch->useTileset(m_p_tileset.get());
    fit();
    return 0;
  }
  const std::string reason = m_font_file.open(findDataFile(config.getFontFile()));
  if (!reason.empty() || !m_p_font->openFromStream(m_font_file.stream())) {
    const LogManager& log = LogManager::getInstance();
    log.writeLog("DisplayManager::startUp(): Error! Unable to open font from file '%s'.",
                 config.getFontFile().c_str());
    if (!reason.empty()) {
      log.writeLog("DisplayManager::startUp(): The font file: %s.", reason.c_str());
    }
    return -1;
  }
  // Cells of any configured size: the glyph size is kept to what fonts draw.
  const float size = config.getFontScale() * std::min(width, height);
  m_character_size = size > 0 ? static_cast<unsigned>(std::min(size, 4096.0f)) : 0;
  m_p_batch->reset(m_p_font.get(), m_character_size, m_background, width, height, m_grid.horizontal_chars,
                   m_grid.vertical_chars);
  fit();
  warnIfGlyphsOverflow();
  return 0;
}

int WindowSurface::createWindow(GridSize& grid, const Config& config) {
  const LogManager& log = LogManager::getInstance();
  // No window has a negative size, and no cell a zero one; 0 pixels is the
  // desktop's size, known once the display is.
  const auto sizeRefused = [&](int least_pixels) {
    if (grid.horizontal_pixels >= least_pixels && grid.vertical_pixels >= least_pixels &&
        grid.horizontal_chars > 0 && grid.vertical_chars > 0) {
      return false;
    }
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    log.writeLog("DisplayManager::startUp(): Error! The window's size must be positive: %d x %d pixels, "
                 "%d x %d cells.",
                 grid.horizontal_pixels, grid.vertical_pixels, grid.horizontal_chars, grid.vertical_chars);
    return true;
  };
  if (sizeRefused(0)) {
    return -1;
  }
  const DisplayProbe probe;
  if (!probe.reachable()) {
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    log.writeLog("DisplayManager::startUp(): Error! No X display: %s", probe.reason().c_str());
    log.writeLog("DisplayManager::startUp(): To play in this terminal instead: ORBANE_DISPLAY=terminal.");
    return -1;
  }
  // Asking for the desktop's size costs the start-up an X connection and
  // its round trips: only when a size is missing, or the log wants it.
  if (grid.horizontal_pixels == 0 || grid.vertical_pixels == 0 || log.getLogLevel() >= LOG_MANAGERS) {
    const sf::Vector2u desktop = sf::VideoMode::getDesktopMode().size;
    log.writeLog(LOG_MANAGERS, "DisplayManager::startUp(): window resolution (%d, %d) pixels.",
                 static_cast<int>(desktop.x), static_cast<int>(desktop.y));
    if (grid.horizontal_pixels == 0) {
      grid.horizontal_pixels = static_cast<int>(desktop.x);
    }
    if (grid.vertical_pixels == 0) {
      grid.vertical_pixels = static_cast<int>(desktop.y);
    }
  }
  if (sizeRefused(1)) {
    return -1;
  }

  const sf::State state = config.getWindowState() == 1 ? sf::State::Fullscreen : sf::State::Windowed;
  m_p_window = std::make_unique<sf::RenderWindow>(
      sf::VideoMode({static_cast<unsigned>(grid.horizontal_pixels), static_cast<unsigned>(grid.vertical_pixels)},
                    32),
      sf::String(config.getWindowTitle()), static_cast<std::uint32_t>(config.getWindowStyle()), state,
      sf::ContextSettings{});
  if (!m_p_window->isOpen()) {
    log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    log.writeLog("DisplayManager::startUp(): Error! SFML could not open a %d x %d window on the display.",
                 grid.horizontal_pixels, grid.vertical_pixels);
    m_p_window.reset();
    return -1;
  }
  m_p_window->setMouseCursorVisible(config.getShowMouse());
  m_p_window->setVerticalSyncEnabled(true);
  m_grid = grid;
  m_integer_scaling = config.getScaling() == SCALING_INTEGER;
  // Fullscreen may have given another size than asked for.
  fit();
  return 0;
}

// A glyph whose ink reaches past its cell lies over its neighbours' ink, and
// a higher altitude's backgrounds cut it there.
void WindowSurface::warnIfGlyphsOverflow() const {
  const double width = static_cast<double>(m_grid.cellWidth());
  const double height = static_cast<double>(m_grid.cellHeight());
  const GlyphFit fit = GlyphFit::measure(*m_p_font, m_character_size, m_grid.cellWidth(), m_grid.cellHeight());
  const LogManager& log = LogManager::getInstance();
  if (!fit.across) {
    log.writeLog("DisplayManager::startUp(): Warning! Glyphs reach %.1f pixels into cells of %.1f: "
                 "they overlap the next cell's. font_scale %.2f or less fits both ways.",
                 static_cast<double>(fit.reach.right), width, fit.fitting_scale);
  }
  if (!fit.down) {
    log.writeLog("DisplayManager::startUp(): Warning! Glyphs reach from %.1f to %.1f pixels in rows of %.1f: "
                 "they overlap the rows above and below. font_scale %.2f or less fits both ways.",
                 static_cast<double>(fit.reach.top), static_cast<double>(fit.reach.bottom), height,
                 fit.fitting_scale);
  }
}

void WindowSurface::addCell(const Vector& cell, char32_t code, Rgb ink, std::optional<Rgb> paper, float angle) {
  m_p_batch->addCell(cell, spacesToPixels(cell), code, ink.r, ink.g, ink.b, angle, paper);
}

void WindowSurface::addFigure(std::span<const Vector> fan, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                              std::uint8_t alpha) {
  m_p_batch->addFigure(fan, r, g, b, alpha);
}

void WindowSurface::endLayer() { m_p_batch->endLayer(); }

void WindowSurface::flush() {
  m_p_batch->drawOn(*m_p_window);
  m_drawn_apart = true;
}

void WindowSurface::present() {
  // All of the frame is in the batch, and no screenshot waits for it.
  const bool batch_only = !m_drawn_apart && m_screenshot.empty();
  // A first frame with nothing in it would only flash the background before
  // the game's own first frame, and showing one costs a start-up a frame's
  // copy to the display: it is left out.
  const bool blank_first = batch_only && !m_presented && m_p_batch->pendingVertices() == 0;
  m_presented = true;
  if (blank_first) {
    m_p_batch->clear();
  } else if (batch_only && m_unchanged_frames < REDRAWN_AFTER_UNCHANGED && m_p_batch->repeatsLastDraw()) {
    m_p_batch->clear();
    m_unchanged_frames++;
  } else {
    m_p_batch->drawOn(*m_p_window);
    saveRequestedScreenshot();
    m_p_window->display();
    m_unchanged_frames = 0;
  }
  // Drawn in parts, the batch alone does not say what the window shows.
  if (m_drawn_apart) {
    m_p_batch->forgetLastDraw();
    m_drawn_apart = false;
  }
  fit();
  m_p_window->clear(colorToSFML(m_background));
  m_p_batch->startFrame();
}

void WindowSurface::fit() {
  const sf::Vector2f grid(static_cast<float>(m_grid.horizontal_pixels), static_cast<float>(m_grid.vertical_pixels));
  const sf::Vector2f window(m_p_window->getSize());
  float scale = std::min(window.x / grid.x, window.y / grid.y);
  // A whole number keeps every pixel of the grid the same size.
  if (m_integer_scaling && scale >= 1.0f) {
    scale = std::floor(scale);
  }
  const sf::Vector2f share(grid.x * scale / window.x, grid.y * scale / window.y);
  sf::View view(sf::FloatRect({0.0f, 0.0f}, grid));
  view.setViewport(sf::FloatRect({(1.0f - share.x) / 2.0f, (1.0f - share.y) / 2.0f}, share));
  if (view.getViewport() != m_p_window->getView().getViewport() ||
      view.getSize() != m_p_window->getView().getSize()) {
    flush();
    m_p_window->setView(view);
    m_p_batch->setPixelScale(scale);
  }
}

Vector WindowSurface::windowToSpaces(const Vector& position) const {
  // The grid's place in the window, in whole pixels as it is drawn.
  const sf::IntRect viewport = m_p_window->getViewport(m_p_window->getView());
  const float grid_width = static_cast<float>(m_grid.horizontal_pixels);
  const float grid_height = static_cast<float>(m_grid.vertical_pixels);
  const float scale_x = static_cast<float>(viewport.size.x) / grid_width;
  const float scale_y = static_cast<float>(viewport.size.y) / grid_height;
  const float x = (position.getX() - static_cast<float>(viewport.position.x)) / scale_x;
  const float y = (position.getY() - static_cast<float>(viewport.position.y)) / scale_y;
  // On the bars: the nearest cell's edge.
  return pixelsToSpaces(Vector(std::clamp(x, 0.0f, std::nextafter(grid_width, 0.0f)),
                               std::clamp(y, 0.0f, std::nextafter(grid_height, 0.0f))));
}

int WindowSurface::saveScreenshot(const std::string& filename) {
  // Found out now, not when the frame is shown: the caller hears of it.
  std::FILE* p_file = std::fopen(filename.c_str(), "wb");
  if (p_file == nullptr) {
    LogManager::getInstance().writeLog("DisplayManager::saveScreenshot(): Error! Cannot write '%s': %s.",
                                       filename.c_str(), std::strerror(errno));
    return -1;
  }
  std::fclose(p_file);
  m_screenshot = filename;
  return 0;
}

void WindowSurface::saveRequestedScreenshot() {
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
    log.writeLog(LOG_NOTICE, "DisplayManager::saveScreenshot(): Saved '%s'.", filename.c_str());
  } else {
    log.writeLog("DisplayManager::saveScreenshot(): Error! Cannot write '%s'.", filename.c_str());
  }
}

sf::RenderWindow* WindowSurface::renderWindow() const { return m_p_window.get(); }

sf::RenderWindow* WindowSurface::windowToDrawOn() {
  m_drawn_apart = true;
  return m_p_window.get();
}

unsigned WindowSurface::characterSize() const { return m_character_size; }

int WindowSurface::mapTile(char32_t code, int tile) {
  return m_p_tileset != nullptr ? m_p_tileset->mapTile(code, tile) : -1;
}

}  // namespace ob
