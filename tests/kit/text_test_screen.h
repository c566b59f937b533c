// A 640x480 RGB565 buffer for text tests, and glyphs read straight from the
// font files by FreeType to compare against.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "kit/core/text_fonts.h"

namespace texttest {

constexpr uint16_t kBackground = 0x18E3;  // not black: the background must survive
constexpr uint16_t kInk = 0xFFDF;

constexpr const char* kKanjiFont = "/usr/share/fonts/X11/misc/shnmk16.pcf.gz";
constexpr const char* kRomanFont = "/usr/share/fonts/X11/misc/shnm8x16r.pcf.gz";
constexpr const char* kSecondFont = "/usr/share/fonts/opentype/unifont/unifont_jp.otf";
// Both fonts put the baseline 14 pixels below the cell's top (2-pixel descent).
constexpr int kBaseline = 14;

struct Screen {
  // Exactly 640x480 on the heap, so that AddressSanitizer sees any stray write.
  std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480, kBackground);
  uint16_t* data() { return pixels.data(); }
  uint16_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 640 + x]; }
};

// The cell at (x, y) as bits: set where the pixel has kInk.
kittext::GlyphBits ReadCell(const Screen& screen, int x, int y, int width);
bool CellEmpty(const kittext::GlyphBits& bits);
// Paints the set bits of a cell in kInk, clipped to the screen.
void PaintCell(Screen& screen, int x, int y, const kittext::GlyphBits& bits, int width);
// Empty when both screens are equal; else the first differing pixels.
std::string Differences(const Screen& actual, const Screen& expected);
// Rows of '#' and '.' for failure messages.
std::string CellPicture(const kittext::GlyphBits& bits, int width);

// Renders `code` from the font file through FreeType's own file and gzip
// reading, on kBaseline, moved `shift` pixels right. False when the font
// has no glyph for it.
bool ReferenceGlyph(const char* fontPath, unsigned long code, int shift, kittext::GlyphBits& out);

// The text copied to the very end of an exactly sized heap block: a read past
// its terminating 0 is a heap overflow.
class TightText {
 public:
  explicit TightText(const std::string& bytes) : block_(new char[bytes.size() + 1]) {
    bytes.copy(block_, bytes.size());
    block_[bytes.size()] = 0;
  }
  ~TightText() { delete[] block_; }
  TightText(const TightText&) = delete;
  TightText& operator=(const TightText&) = delete;
  const char* c_str() const { return block_; }

 private:
  char* block_;
};

}  // namespace texttest

namespace kittext {
inline bool operator==(const GlyphBits& a, const GlyphBits& b) {
  for (int row = 0; row < kCellHeight; ++row)
    if (a.rows[row] != b.rows[row]) return false;
  return true;
}
// gtest shows a differing cell as a picture.
inline void PrintTo(const GlyphBits& bits, std::ostream* out) { *out << "\n" << texttest::CellPicture(bits, 16); }
}  // namespace kittext
