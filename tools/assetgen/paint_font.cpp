/*
 * Wraps FreeType so that the glyphs of a bitmap font come out as rows of on and off pixels. Open
 * readies the library and one face and must succeed before Glyph can answer; Glyph renders a
 * character in one-bit form and lays it on a cell of the asked size. The object owns both handles
 * and frees the face before the library.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/assetgen/paint.h"

namespace assetgen {

BitmapFont::~BitmapFont() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

bool BitmapFont::Open(const std::string& path) {
  if (!library_ && FT_Init_FreeType(&library_) != 0) return false;
  if (face_) FT_Done_Face(face_);
  // Cleared at once, so that a failed open cannot leave a freed face for the destructor.
  face_ = nullptr;
  if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
    face_ = nullptr;
    return false;
  }
  // A bitmap font's one charmap is its own encoding (JIS for the kanji
  // fonts), and FreeType does not choose it by itself.
  if (!face_->charmap && face_->num_charmaps > 0) FT_Set_Charmap(face_, face_->charmaps[0]);
  if (face_->num_fixed_sizes > 0) FT_Select_Size(face_, 0);
  return true;
}

bool BitmapFont::Glyph(int code, int cellWidth, int cellHeight, GlyphBits& bits) const {
  if (!face_) return false;
  const FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(code));
  if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
  const FT_Bitmap& bitmap = face_->glyph->bitmap;
  // FreeType gives the ascender in 64ths of a pixel. With an ascender of 14 pixels and bitmap_top
  // 12, the glyph's first row lands on cell row 2.
  const int top = int(face_->size->metrics.ascender / 64) - face_->glyph->bitmap_top;
  const int left = face_->glyph->bitmap_left;
  bits.assign(size_t(cellHeight), std::vector<bool>(size_t(cellWidth), false));
  for (unsigned y = 0; y < bitmap.rows; ++y)
    for (unsigned x = 0; x < bitmap.width; ++x) {
      // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is bit 5 of the row's
      // second byte.
      const bool on = (bitmap.buffer[y * unsigned(bitmap.pitch) + x / 8] >> (7 - x % 8)) & 1;
      const int gx = int(x) + left, gy = int(y) + top;
      if (on && gx >= 0 && gy >= 0 && gx < cellWidth && gy < cellHeight) bits[size_t(gy)][size_t(gx)] = true;
    }
  return true;
}

}  // namespace assetgen
