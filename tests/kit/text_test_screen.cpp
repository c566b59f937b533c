/*
 * Converts between pixels of a 640x480 screen and glyph cells, and renders glyphs with FreeType
 * into the same cell form, so drawn text can be compared with a reference bit by bit. All cells
 * share one layout: bit 15 of a row is its leftmost pixel, so a width above 16 has no bits to use.
 * PaintCell can build an expected screen for Differences to check, and CellPicture makes a cell
 * readable.
 */
#include "tests/kit/text_test_screen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace texttest {

using kittext::GlyphBits;
using kittext::kCellHeight;

// Unlike PaintCell this does not clip: the whole cell must lie on the screen.
GlyphBits ReadCell(const Screen& screen, int x, int y, int width) {
  GlyphBits bits{};
  for (int row = 0; row < kCellHeight; ++row)
    for (int column = 0; column < width; ++column)
      if (screen.at(x + column, y + row) == kInk) bits.rows[row] |= static_cast<uint16_t>(0x8000u >> column);
  return bits;
}

bool CellEmpty(const GlyphBits& bits) {
  for (uint16_t row : bits.rows)
    if (row != 0) return false;
  return true;
}

void PaintCell(Screen& screen, int x, int y, const GlyphBits& bits, int width) {
  for (int row = 0; row < kCellHeight; ++row)
    for (int column = 0; column < width; ++column) {
      int px = x + column;
      int py = y + row;
      if (px < 0 || px >= 640 || py < 0 || py >= 480) continue;
      if (bits.rows[row] & (0x8000u >> column)) screen.pixels[static_cast<std::size_t>(py) * 640 + px] = kInk;
    }
}

std::string Differences(const Screen& actual, const Screen& expected) {
  std::string report;
  // Counts differing pixels only, since && skips the increment for equal ones; the report stops
  // growing after five.
  int shown = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (actual.at(x, y) != expected.at(x, y) && shown++ < 5)
        report += "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(actual.at(x, y)) +
                  ", expected " + std::to_string(expected.at(x, y)) + "\n";
  return report;
}

std::string CellPicture(const GlyphBits& bits, int width) {
  std::string picture;
  for (uint16_t row : bits.rows) {
    for (int column = 0; column < width; ++column) picture += (row & (0x8000u >> column)) ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

// `out` is cleared first, so a false return leaves a blank cell.
bool ReferenceGlyph(const char* fontPath, unsigned long code, int shift, GlyphBits& out) {
  std::memset(&out, 0, sizeof out);
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face;
  bool found = false;
  if (FT_New_Face(library, fontPath, 0, &face) == 0) {
    // `code` is looked up in the font's first charmap, so it must be in that charmap's encoding.
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
    else FT_Set_Pixel_Sizes(face, 0, 16);
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column) {
          int x = face->glyph->bitmap_left + shift + static_cast<int>(column);
          // bitmap_top counts upwards from the baseline: with 10, the first bitmap row lands on y
          // = 14 - 10 = 4.
          int y = kBaseline - face->glyph->bitmap_top + static_cast<int>(row);
          bool set = bitmap.buffer[row * bitmap.pitch + column / 8] & (0x80 >> (column % 8));
          if (set && x >= 0 && x < 16 && y >= 0 && y < 16) out.rows[y] |= static_cast<uint16_t>(0x8000u >> x);
        }
      // Set even when no pixel was, so a blank glyph such as a space counts as found.
      found = true;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return found;
}

}  // namespace texttest
