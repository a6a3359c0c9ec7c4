#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace sf {
class Texture;
}  // namespace sf

namespace ob {

/// A pixel font: a PNG sheet of 16 x 16 equal tiles, row by row in the
/// order of code page 437 (the IBM PC's characters: tile 0x41 is 'A', 0xC9
/// is '╔', 0xB0 is '░'), drawn with nearest filtering so its pixels stay
/// sharp. Another code point can be given any tile (mapTile).
///
/// A sheet with transparent pixels is drawn by its alpha; an opaque one by
/// its brightness, so white glyphs on black work as well. Either way the
/// tile is drawn in the cell's ink colour.
class Tileset {
 public:
  /// The tile a code point draws with when the sheet has none for it: '?'.
  static constexpr int FALLBACK_TILE = 0x3f;

  Tileset();
  ~Tileset();
  Tileset(const Tileset&) = delete;
  Tileset& operator=(const Tileset&) = delete;

  /// Whether the file name is a tileset's (it ends in ".png").
  [[nodiscard]] static bool isTilesetFile(const std::string& filename);

  /// Reads the sheet into a texture; 0, or -1 with the reason in the log.
  int load(const std::string& filename);

  /// Draws `code` with tile `tile` (0 to 255); -1 for a tile out of range.
  int mapTile(char32_t code, int tile);
  /// The tile of a code point: its own, or its code page 437 one; none when
  /// the sheet has none for it (the log says so once per code point).
  [[nodiscard]] std::optional<int> tileOf(char32_t code);

  /// The texture: the sheet's tiles, and below them an opaque white texel
  /// that backgrounds and shapes are drawn with.
  [[nodiscard]] const sf::Texture& texture() const;
  /// A tile's width and height in pixels.
  [[nodiscard]] int tileWidth() const;
  [[nodiscard]] int tileHeight() const;
  /// Where in the texture the opaque white texel's middle is.
  [[nodiscard]] float whiteX() const;
  [[nodiscard]] float whiteY() const;

  /// The code point code page 437 puts at a tile (0 to 255).
  [[nodiscard]] static char32_t codePage437(int tile);

 private:
  std::unique_ptr<sf::Texture> m_p_texture;
  int m_tile_width;
  int m_tile_height;
  std::unordered_map<char32_t, int> m_tiles;
  std::unordered_set<char32_t> m_told;
};

}  // namespace ob
