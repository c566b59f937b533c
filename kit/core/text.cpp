// Shift-JIS text in 16-pixel bitmap fonts: decoding, the glyph cache and
// clipped drawing into a 640x480 RGB565 buffer.
#include <bit>
#include <cstring>

#include "kit/core/internal.h"
#include "kit/core/text_fonts.h"

namespace kittext {

namespace {

// Double-byte codes: leads 0x81-0x9F and 0xE0-0xFC, trails 0x40-0x7E and
// 0x80-0xFC.
constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr int kTrailCount = (0x7E - 0x40 + 1) + (0xFC - 0x80 + 1);

struct CachedGlyph {
  bool filled;
  GlyphBits bits;
};

// Filled lazily: a cached glyph costs one table look-up.
CachedGlyph singleGlyphs[256];
CachedGlyph doubleGlyphs[kLeadCount][kTrailCount];
bool invalidLogged[256];
bool fontsAttempted = false;
bool fontsLoaded = false;

// clang-format off
constexpr GlyphBits kBox8 = {{
    0x0000, 0x0000, 0x7E00, 0x4200, 0x4200, 0x4200, 0x4200, 0x4200,
    0x4200, 0x4200, 0x4200, 0x4200, 0x4200, 0x7E00, 0x0000, 0x0000}};
constexpr GlyphBits kBox16 = {{
    0x0000, 0x7FFE, 0x4002, 0x4002, 0x4002, 0x4002, 0x4002, 0x4002,
    0x4002, 0x4002, 0x4002, 0x4002, 0x4002, 0x4002, 0x7FFE, 0x0000}};
// clang-format on

bool IsLead(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
bool IsTrail(uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }
bool IsSingle(uint8_t byte) { return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF); }

void EnsureFonts() {
  if (!fontsAttempted) LoadFonts();
}

const GlyphBits& SingleGlyph(uint8_t code) {
  CachedGlyph& cached = singleGlyphs[code];
  if (!cached.filled) {
    if (!RenderSingle(code, cached.bits)) {
      kitlog::Line("text: no glyph for Shift-JIS %02X; drawing a box", code);
      cached.bits = kBox8;
    }
    cached.filled = true;
  }
  return cached.bits;
}

const GlyphBits& DoubleGlyph(uint8_t lead, uint8_t trail) {
  int leadIndex = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
  int trailIndex = trail <= 0x7E ? trail - 0x40 : trail - 0x80 + (0x7E - 0x40 + 1);
  CachedGlyph& cached = doubleGlyphs[leadIndex][trailIndex];
  if (!cached.filled) {
    if (!RenderDouble(lead, trail, cached.bits)) {
      kitlog::Line("text: no glyph for Shift-JIS %02X%02X; drawing a box", lead, trail);
      cached.bits = kBox16;
    }
    cached.filled = true;
  }
  return cached.bits;
}

const GlyphBits& InvalidByte(uint8_t byte) {
  if (!invalidLogged[byte]) {
    kitlog::Line("text: invalid Shift-JIS byte %02X; drawing a box", byte);
    invalidLogged[byte] = true;
  }
  return kBox8;
}

// Sets the glyph's pixels with their top-left at (x, y), clipped to the
// screen. x is wide: a long text may run far past the right edge.
void DrawGlyph(uint16_t* target, long long x, int y, const GlyphBits& glyph, int width, uint16_t colour) {
  if (x >= kScreenWidth || x + width <= 0 || y >= kScreenHeight || y + kCellHeight <= 0) return;
  int firstColumn = x < 0 ? static_cast<int>(-x) : 0;
  int endColumn = x + width > kScreenWidth ? static_cast<int>(kScreenWidth - x) : width;
  uint32_t mask = (0xFFFFu >> firstColumn) & ~(0xFFFFu >> endColumn);
  int firstRow = y < 0 ? -y : 0;
  int endRow = y + kCellHeight > kScreenHeight ? kScreenHeight - y : kCellHeight;
  for (int row = firstRow; row < endRow; ++row) {
    uint16_t bits = static_cast<uint16_t>(glyph.rows[row] & mask);
    long long lineStart = static_cast<long long>(y + row) * kScreenWidth + x;
    while (bits != 0) {
      int column = std::countl_zero(bits);
      target[lineStart + column] = colour;
      bits = static_cast<uint16_t>(bits & ~(0x8000u >> column));
    }
  }
}

}  // namespace

bool LoadFonts() { return LoadFontsFrom(kDefaultFontFiles); }

bool LoadFontsFrom(const FontFiles& files) {
  if (fontsAttempted) return fontsLoaded;
  fontsAttempted = true;
  fontsLoaded = OpenFonts(files);
  return fontsLoaded;
}

void UnloadFonts() {
  CloseFonts();
  std::memset(singleGlyphs, 0, sizeof singleGlyphs);
  std::memset(doubleGlyphs, 0, sizeof doubleGlyphs);
  std::memset(invalidLogged, 0, sizeof invalidLogged);
  fontsAttempted = false;
  fontsLoaded = false;
}

int DrawSjis(uint16_t* target, int x, int y, const char* text, uint16_t colour) {
  if (!text) return 0;
  if (target) EnsureFonts();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  long long pen = x;
  for (std::size_t at = 0; bytes[at] != 0;) {
    uint8_t byte = bytes[at];
    if (IsLead(byte) && IsTrail(bytes[at + 1])) {
      if (target) DrawGlyph(target, pen, y, DoubleGlyph(byte, bytes[at + 1]), kDoubleWidth, colour);
      pen += kDoubleWidth;
      at += 2;
      continue;
    }
    // A lead without its trail stands alone; the byte after it (a 0 ends the
    // text) is read again as the start of the next character.
    if (target && byte >= 0x20) {
      const GlyphBits& glyph = IsSingle(byte) ? SingleGlyph(byte) : InvalidByte(byte);
      DrawGlyph(target, pen, y, glyph, kSingleWidth, colour);
    }
    pen += kSingleWidth;
    at += 1;
  }
  return static_cast<int>(pen - x);
}

int SjisWidth(const char* text) { return DrawSjis(nullptr, 0, 0, text, 0); }

}  // namespace kittext
