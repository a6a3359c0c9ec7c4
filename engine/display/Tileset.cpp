/*
 * Turns a sheet of 16 x 16 tiles into a white texture whose alpha holds the ink, and keeps a map
 * from code points to tile numbers. load() builds both, filling the map from the code page tables;
 * mapTile() then changes single entries, and tileOf() looks them up when characters are drawn. The
 * texture ends in opaque white rows, which whiteX() and whiteY() point into, so untextured shapes
 * can be drawn with the same texture.
 */
#include "display/Tileset.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <array>
#include <cctype>

#include "core/LogManager.h"

namespace ob {

namespace {

constexpr int TILES_ACROSS = 16;
constexpr int TILES = TILES_ACROSS * TILES_ACROSS;
// Rows of opaque white below the tiles, for what is drawn untextured.
constexpr unsigned WHITE_ROWS = 2;

// Code page 437 as the IBM PC drew it, control codes as their symbols.
constexpr std::array<char32_t, 128> UPPER_HALF = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
constexpr std::array<char32_t, 32> CONTROL_SYMBOLS = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

}  // namespace

// A tile width of 0 means that no sheet is loaded yet; mapTile() relies on it.
Tileset::Tileset() : m_p_texture(std::make_unique<sf::Texture>()), m_tile_width(0), m_tile_height(0) {}

Tileset::~Tileset() = default;

bool Tileset::isTilesetFile(const std::string& filename) {
  if (filename.size() < 4) {
    return false;
  }
  std::string ending = filename.substr(filename.size() - 4);
  // Lower case makes ".PNG" count too. The lambda takes an unsigned char because tolower is
  // undefined for negative values other than EOF.
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending == ".png";
}

// 0 stands for no character: it is the answer for numbers out of range and for tile 0.
char32_t Tileset::codePage437(int tile) {
  if (tile < 0 || tile >= TILES) {
    return 0;
  }
  if (tile < 0x20) {
    return CONTROL_SYMBOLS[static_cast<std::size_t>(tile)];
  }
  // ASCII has a control code here, but the code page draws a small house.
  if (tile == 0x7f) {
    return 0x2302;
  }
  if (tile < 0x80) {
    return static_cast<char32_t>(tile);
  }
  // The table starts at tile 0x80: tile 0xC9 reads entry 73, which is U+2554, the double-line
  // corner.
  return UPPER_HALF[static_cast<std::size_t>(tile - 0x80)];
}

int Tileset::load(const std::string& filename) {
  const LogManager& log = LogManager::getInstance();
  sf::Image sheet;
  if (!sheet.loadFromFile(filename)) {
    log.writeLog("DisplayManager::startUp(): Error! Unable to read the tileset '%s' as a PNG image.",
                 filename.c_str());
    return -1;
  }
  const sf::Vector2u size = sheet.getSize();
  // Each side must divide by 16 without a remainder: 128 x 192 pixels give tiles of 8 x 12.
  if (size.x == 0 || size.y == 0 || size.x % TILES_ACROSS != 0 || size.y % TILES_ACROSS != 0) {
    log.writeLog("DisplayManager::startUp(): Error! The tileset '%s' is %u x %u pixels: it must be 16 x 16 "
                 "tiles of equal size.",
                 filename.c_str(), size.x, size.y);
    return -1;
  }
  // A single pixel that is not fully opaque makes the whole sheet count as drawn by alpha; the
  // search stops at the first one.
  bool transparent = false;
  for (unsigned y = 0; y < size.y && !transparent; y++) {
    for (unsigned x = 0; x < size.x && !transparent; x++) {
      transparent = sheet.getPixel({x, y}).a < 255;
    }
  }
  // White ink everywhere, so a vertex's colour is the tile's colour; how
  // much ink a pixel holds is its alpha, or else its brightness.
  sf::Image inked({size.x, size.y + WHITE_ROWS}, sf::Color::White);
  // Only the sheet's own rows are written, so the added rows below stay opaque white.
  for (unsigned y = 0; y < size.y; y++) {
    for (unsigned x = 0; x < size.x; x++) {
      const sf::Color pixel = sheet.getPixel({x, y});
      // The weights sum to 1000, so white gives exactly 255 and black 0; pure red gives 76. On an
      // opaque sheet, grey edge pixels thus become partly transparent ink.
      const unsigned brightness = (pixel.r * 299u + pixel.g * 587u + pixel.b * 114u) / 1000u;
      inked.setPixel({x, y}, sf::Color(255, 255, 255,
                                       transparent ? pixel.a : static_cast<std::uint8_t>(std::min(brightness, 255u))));
    }
  }
  if (!m_p_texture->loadFromImage(inked)) {
    log.writeLog("DisplayManager::startUp(): Error! Unable to make a texture of the tileset '%s'.", filename.c_str());
    return -1;
  }
  // Smoothing would blend neighbouring texels, blurring the pixels and letting adjacent tiles
  // bleed into each other.
  m_p_texture->setSmooth(false);
  m_tile_width = static_cast<int>(size.x) / TILES_ACROSS;
  m_tile_height = static_cast<int>(size.y) / TILES_ACROSS;
  // Drops what mapTile() set for an earlier sheet, so custom tiles have to be mapped again after
  // each successful load.
  m_tiles.clear();
  // Starts at 1 because tile 0 has no code point; it can still be given one with mapTile().
  for (int tile = 1; tile < TILES; tile++) {
    m_tiles.emplace(codePage437(tile), tile);
  }
  log.writeLog(LOG_NOTICE, "DisplayManager::startUp(): tileset '%s' of %d x %d pixel tiles.", filename.c_str(),
               m_tile_width, m_tile_height);
  return 0;
}

int Tileset::mapTile(char32_t code, int tile) {
  // Refused before a sheet is loaded, since load() would clear the entry anyway.
  if (tile < 0 || tile >= TILES || m_tile_width == 0) {
    return -1;
  }
  // Replaces the code point's earlier tile, if it had one. Several code points may share a tile.
  m_tiles[code] = tile;
  return 0;
}

std::optional<int> Tileset::tileOf(char32_t code) {
  const auto found = m_tiles.find(code);
  if (found != m_tiles.end()) {
    return found->second;
  }
  // insert() reports true only for a code point not seen before, which keeps a character drawn
  // every frame from filling the log. The set is not cleared by load(), so a new sheet does not
  // repeat the warning.
  if (m_told.insert(code).second) {
    LogManager::getInstance().writeLog(
        "DisplayManager::drawCharacter(): Warning! The tileset has no tile for U+%04X: drawn as '?' "
        "(DisplayManager::mapTile gives it one).",
        static_cast<unsigned>(code));
  }
  return std::nullopt;
}

const sf::Texture& Tileset::texture() const { return *m_p_texture; }
int Tileset::tileWidth() const { return m_tile_width; }
int Tileset::tileHeight() const { return m_tile_height; }
float Tileset::whiteX() const { return 0.5f; }
// The middle of the last row: a sheet 128 pixels high makes a texture of 130, and this gives
// 129.5. The row above is white as well, which keeps the tiles' pixels a full row away.
float Tileset::whiteY() const { return static_cast<float>(m_p_texture->getSize().y) - 0.5f; }

}  // namespace ob
