#include "kit/core/text_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "kit/core/internal.h"

namespace kittext {

const FontFiles kDefaultFontFiles = {
    "/usr/share/fonts/X11/misc/shnmk16.pcf.gz",
    "/usr/share/fonts/X11/misc/shnm8x16r.pcf.gz",
    "/usr/share/fonts/opentype/unifont/unifont_jp.otf",
};

namespace {

struct Font {
  FT_Face face = nullptr;
  std::vector<unsigned char> bytes;  // the face reads from here while open
  int ascent = 0;                     // pixels from the cell's top to the baseline
};

FT_Library library = nullptr;
Font kanji;
Font roman;
Font second;
iconv_t toUnicode = reinterpret_cast<iconv_t>(-1);

// Reads the whole file, inflating it when it is gzip (zlib passes plain
// files through). FreeType's own gzip stream costs milliseconds per glyph.
bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes) {
  gzFile file = gzopen(path, "rb");
  if (!file) return false;
  bytes.clear();
  unsigned char chunk[1 << 16];
  int got;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  bool ok = got == 0 && !bytes.empty();
  gzclose(file);
  return ok;
}

bool OpenFont(const char* path, Font& font) {
  if (!path || !ReadWholeFile(path, font.bytes)) {
    kitlog::Line("text: cannot read font %s", path ? path : "(none)");
    return false;
  }
  if (FT_New_Memory_Face(library, font.bytes.data(), static_cast<FT_Long>(font.bytes.size()), 0,
                         &font.face) != 0) {
    kitlog::Line("text: %s is not a font FreeType can open", path);
    font.face = nullptr;
    font.bytes.clear();
    return false;
  }
  // The PCF fonts' only character map is by JIS code, and FreeType does not
  // select a map it cannot name.
  if (!font.face->charmap && font.face->num_charmaps > 0) FT_Set_Charmap(font.face, font.face->charmaps[0]);
  FT_Error sized = font.face->num_fixed_sizes > 0 ? FT_Select_Size(font.face, 0)
                                                  : FT_Set_Pixel_Sizes(font.face, 0, kCellHeight);
  if (sized != 0 || !font.face->charmap) {
    kitlog::Line("text: %s has no usable size or character map", path);
    FT_Done_Face(font.face);
    font.face = nullptr;
    font.bytes.clear();
    return false;
  }
  font.ascent = static_cast<int>(font.face->size->metrics.ascender >> 6);
  if ((font.face->size->metrics.height >> 6) != kCellHeight)
    kitlog::Line("text: %s is %ld pixels high, not %d", path, font.face->size->metrics.height >> 6,
                 kCellHeight);
  return true;
}

void CloseFont(Font& font) {
  if (font.face) FT_Done_Face(font.face);
  font.face = nullptr;
  font.bytes.clear();
  font.bytes.shrink_to_fit();
}

bool PixelSet(const FT_Bitmap& bitmap, unsigned row, unsigned column) {
  const unsigned char* line = bitmap.pitch >= 0
                                  ? bitmap.buffer + row * bitmap.pitch
                                  : bitmap.buffer + (bitmap.rows - 1 - row) * -bitmap.pitch;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return line[column >> 3] & (0x80 >> (column & 7));
  if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return line[column] >= 128;
  return false;
}

// Renders one character into a cell `cellWidth` wide, on the font's
// baseline. A glyph narrower than the cell (the second font's 8-pixel
// symbols in a 16-pixel cell) is centred in it.
bool RenderFrom(const Font& font, FT_ULong code, int cellWidth, GlyphBits& out) {
  std::memset(&out, 0, sizeof out);
  if (!font.face) return false;
  FT_UInt index = FT_Get_Char_Index(font.face, code);
  if (index == 0) return false;
  if (FT_Load_Glyph(font.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
    return false;
  const FT_GlyphSlot slot = font.face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  int advance = static_cast<int>(slot->advance.x >> 6);
  int left = slot->bitmap_left + (advance > 0 && advance < cellWidth ? (cellWidth - advance) / 2 : 0);
  int top = font.ascent - slot->bitmap_top;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    int y = top + static_cast<int>(row);
    if (y < 0 || y >= kCellHeight) continue;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      int x = left + static_cast<int>(column);
      if (x < 0 || x >= cellWidth) continue;
      if (PixelSet(bitmap, row, column)) out.rows[y] |= static_cast<uint16_t>(0x8000u >> x);
    }
  }
  return true;
}

// Shift-JIS lead and trail to the JIS row/cell pair, both 0x21-0x7E when the
// character lies in JIS X 0208; 0 when it lies beyond (leads 0xF0 and up).
unsigned SjisToJis(uint8_t lead, uint8_t trail) {
  unsigned row = (lead - (lead <= 0x9F ? 0x70u : 0xB0u)) * 2;
  unsigned cell;
  if (trail < 0x9F) {
    row -= 1;
    cell = trail - (trail >= 0x80 ? 0x20u : 0x1Fu);
  } else {
    cell = trail - 0x7Eu;
  }
  if (row < 0x21 || row > 0x7E) return 0;
  return row << 8 | cell;
}

// Code page 932 to Unicode through glibc ("CP932" knows the NEC and IBM
// extensions, which "SHIFT_JIS" rejects). 0 when the code is unassigned.
FT_ULong ToUnicode(uint8_t lead, uint8_t trail) {
  if (toUnicode == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8] = {};
  char* inPointer = in;
  char* outPointer = reinterpret_cast<char*>(out);
  size_t inLeft = sizeof in;
  size_t outLeft = sizeof out;
  size_t converted = iconv(toUnicode, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv(toUnicode, nullptr, nullptr, nullptr, nullptr);
  if (converted == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 4) return 0;
  return FT_ULong{out[0]} | FT_ULong{out[1]} << 8 | FT_ULong{out[2]} << 16 | FT_ULong{out[3]} << 24;
}

}  // namespace

bool OpenFonts(const FontFiles& files) {
  CloseFonts();
  if (FT_Init_FreeType(&library) != 0) {
    kitlog::Line("text: FreeType did not start; text is drawn as boxes");
    library = nullptr;
    return false;
  }
  bool all = OpenFont(files.kanji, kanji);
  all = OpenFont(files.roman, roman) && all;
  all = OpenFont(files.second, second) && all;
  toUnicode = iconv_open("UTF-32LE", "CP932");
  if (toUnicode == reinterpret_cast<iconv_t>(-1)) {
    kitlog::Line("text: iconv has no CP932; the second font is not used");
    all = false;
  }
  return all;
}

void CloseFonts() {
  CloseFont(kanji);
  CloseFont(roman);
  CloseFont(second);
  if (library) FT_Done_FreeType(library);
  library = nullptr;
  if (toUnicode != reinterpret_cast<iconv_t>(-1)) iconv_close(toUnicode);
  toUnicode = reinterpret_cast<iconv_t>(-1);
}

bool RenderSingle(uint8_t code, GlyphBits& out) { return RenderFrom(roman, code, kSingleWidth, out); }

bool RenderDouble(uint8_t lead, uint8_t trail, GlyphBits& out) {
  unsigned jis = SjisToJis(lead, trail);
  if (jis != 0 && RenderFrom(kanji, jis, kDoubleWidth, out)) return true;
  if (lead >= 0xF0 && lead <= 0xF9) return false;  // the user-defined area has no glyphs anywhere
  FT_ULong unicode = ToUnicode(lead, trail);
  return unicode != 0 && RenderFrom(second, unicode, kDoubleWidth, out);
}

}  // namespace kittext
