// The fonts behind kittext: Shinonome 16-dot bitmaps by JIS code, and a
// second font by Unicode for the code page 932 characters Shinonome lacks.
// Renders one character at a time into a 1-bit cell; text.cpp caches them.
#pragma once

#include <cstdint>

namespace kittext {

constexpr int kCellHeight = 16;
constexpr int kSingleWidth = 8;
constexpr int kDoubleWidth = 16;

// One character cell: row 0 at the top, bit 15 of each row the leftmost pixel.
struct GlyphBits {
  uint16_t rows[kCellHeight];
};

struct FontFiles {
  const char* kanji;   // JIS X 0208 16x16 (.pcf, gzip or not)
  const char* roman;   // JIS X 0201 8x16: ASCII and half-width katakana
  const char* second;  // by Unicode: the rest of code page 932
};

extern const FontFiles kDefaultFontFiles;

// Opens what it can; logs each font that cannot be read. True only when all
// three fonts opened. Closes any fonts opened before.
bool OpenFonts(const FontFiles& files);
void CloseFonts();

// False when no font has the character (the caller draws a box).
bool RenderSingle(uint8_t code, GlyphBits& out);
bool RenderDouble(uint8_t lead, uint8_t trail, GlyphBits& out);

// Loads the given fonts in place of the default ones (as LoadFonts would).
bool LoadFontsFrom(const FontFiles& files);

}  // namespace kittext
