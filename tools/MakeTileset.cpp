// orbane-tileset FONT OUT.png [TILE_WIDTH TILE_HEIGHT]
//
// Draws a tileset for the engine from a TrueType font: 16 x 16 tiles in
// code page 437 order, each glyph rendered in one-bit pixels (no blur to go
// soft when scaled up), white on transparent, standing on a common
// baseline. Box drawing and blocks are left to the engine, which draws
// them as shapes, so their tiles stay empty. The engine's own tileset,
// "ob-tiles.png", is made this way from its font at 8 x 16.
#include <SFML/Graphics/Image.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "display/BoxDrawing.h"
#include "display/Tileset.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "orbane-tileset: %s\n", message.c_str());
  return 1;
}

// The largest pixel size whose glyphs all stay inside a tile.
int fittingSize(FT_Face face, int width, int height) {
  for (int size = height; size > 1; size--) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
      continue;
    }
    const long advance = face->size->metrics.max_advance >> 6;
    const long line = (face->size->metrics.ascender - face->size->metrics.descender) >> 6;
    if (advance <= width && line <= height) {
      return size;
    }
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    return fail("usage: orbane-tileset FONT OUT.png [TILE_WIDTH TILE_HEIGHT]");
  }
  const int width = argc == 5 ? std::atoi(argv[3]) : 8;
  const int height = argc == 5 ? std::atoi(argv[4]) : 16;
  if (width < 2 || height < 2 || width > 256 || height > 256) {
    return fail("tiles must be 2 to 256 pixels each way");
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
    return fail(std::string("cannot read the font ") + argv[1]);
  }
  const int size = fittingSize(face, width, height);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  const long ascender = face->size->metrics.ascender >> 6;
  const long line = (face->size->metrics.ascender - face->size->metrics.descender) >> 6;
  // The line's spare pixels split above and below it.
  const long baseline = ascender + (height - line) / 2;

  sf::Image sheet({static_cast<unsigned>(width * 16), static_cast<unsigned>(height * 16)}, sf::Color::Transparent);
  for (int tile = 0; tile < 256; tile++) {
    const char32_t code = ob::Tileset::codePage437(tile);
    if (code <= 0x20 || code == 0xa0 || ob::BoxDrawing::isShape(code)) {
      continue;
    }
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
      continue;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const long advance = face->glyph->advance.x >> 6;
    const long left = (width - advance) / 2 + face->glyph->bitmap_left;
    const long top = baseline - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; row++) {
      for (unsigned column = 0; column < bitmap.width; column++) {
        const unsigned char bits = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column / 8];
        const long x = left + column;
        const long y = top + row;
        if ((bits & (0x80 >> (column % 8))) != 0 && x >= 0 && x < width && y >= 0 && y < height) {
          sheet.setPixel({static_cast<unsigned>((tile % 16) * width + x), static_cast<unsigned>((tile / 16) * height + y)},
                         sf::Color::White);
        }
      }
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!sheet.saveToFile(argv[2])) {
    return fail(std::string("cannot write ") + argv[2]);
  }
  return 0;
}
