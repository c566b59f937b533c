// Drawing by code: the palette of named inks (each with its day and its night
// colour) and a small painter over a Picture, for the ground, the frame and
// panels, the title and the intro picture.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/assetgen.h"

struct FT_LibraryRec_;  // FreeType's, kept out of the painters' header
struct FT_FaceRec_;

namespace assetgen {

// Named inks read from a palette source: "NAME  R G B  R G B" (day, night).
struct Palette {
  std::string file;
  int lineCount = 0;  // lines read: a missing ink is reported past the last
  std::map<std::string, std::pair<Rgb, Rgb>> inks;
};

// Reads a palette source; false with `error` naming the file and line of the
// first bad line. Pure blue is refused: it is the colour key, never an ink.
bool ReadPalette(const std::string& path, Palette& palette, SourceError& error);

// Thrown by the painter when the drawing code asks for an ink the palette lacks.
struct MissingInk {
  std::string name;
};

// The same fixed number for the same arguments on every build: the painters'
// only source of variety.
uint32_t Noise(int x, int y, int seed);

Rgb Mix(Rgb a, Rgb b, int sixteenths);  // 0 gives a, 16 gives b

// Paints into a rectangle of a picture with coordinates relative to its
// top-left corner; nothing lands outside the rectangle. With `wrap` set, a
// shape that runs off one edge comes back in at the other, so textures tile.
class Painter {
 public:
  Painter(Picture& picture, const Palette& palette, bool night, int left, int top, int width, int height);

  bool night() const { return night_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }

  Rgb Ink(const std::string& name) const;

  void Dot(int x, int y, Rgb colour);
  Rgb Get(int x, int y) const;
  void Fill(int x, int y, int w, int h, Rgb colour);
  // Ordered dither of b over a: `level` of 16 pixels in each 4x4 cell are b.
  void Dither(int x, int y, int w, int h, Rgb a, Rgb b, int level);
  void Ellipse(int cx, int cy, int rx, int ry, Rgb colour);
  void Ring(int cx, int cy, int rx, int ry, Rgb colour);
  void Line(int x0, int y0, int x1, int y1, Rgb colour);
  // Scatters `colour` over roughly per-mille of the rectangle's pixels.
  void Speckle(int x, int y, int w, int h, Rgb colour, int perMille, int seed);

 private:
  bool Place(int& x, int& y) const;

  Picture& picture_;
  const Palette& palette_;
  bool night_;
  int left_, top_, width_, height_;
  bool wrap_ = false;
};

// Ordered-dither threshold of a pixel, 0 to 15.
int Bayer(int x, int y);

using GlyphBits = std::vector<std::vector<bool>>;  // [row][column], true where inked

// A bitmap font read at build time through FreeType; glyphs are looked up by
// the font's own codes (JIS for the kanji fonts, ASCII for the roman ones).
class BitmapFont {
 public:
  BitmapFont() = default;
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;
  ~BitmapFont();

  bool Open(const std::string& path);
  // The glyph of `code` on its cell of the given size; false if the font lacks it.
  bool Glyph(int code, int cellWidth, int cellHeight, GlyphBits& bits) const;

 private:
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
};

// The ground sheet, 10 x 5 tiles of 32x32 (picture k is code k), by day or night.
constexpr int kGroundTileCount = 50;
Picture PaintGroundSheet(const Palette& palette, bool night);
// The screen's furniture, the same by day and night.
Picture PaintFrameSheet(const Palette& palette);
Picture PaintSidePanels(const Palette& palette);
Picture PaintMessagePanels(const Palette& palette);
Picture PaintIntroPicture(const Palette& palette);

// The title's letters come from a bitmap font read at build time; the source
// names the font, the pieces' places on the screen and the nine letters.
bool PaintTitle(const std::string& sourcePath, const Palette& palette, Picture& sheet, SourceError& error);

}  // namespace assetgen
