// BMP and PNG files written by the tests themselves, in every form the kit
// takes (and, piece by piece, in forms it must refuse), for the picture
// decoding tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bmp.h"

namespace pictures {

using testsupport::Rgb;

// Pixels row-major from the top left.
struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A picture of the given colours: the left half of each row one colour (runs
// for RLE), the right half changing at every pixel.
Picture Pattern(int width, int height, const std::vector<Rgb>& colours);

// ---- BMP ---------------------------------------------------------------------
struct BmpForm {
  int bits = 24;              // 1, 2, 4, 8 through a palette; 16, 24, 32
  uint32_t compression = 0;   // 1 RLE8, 2 RLE4, 3 bit fields
  uint32_t headerSize = 40;   // 12 (OS/2), 40, 52, 56, 108, 124
  bool topDown = false;
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue for bit fields
  bool fullPalette = false;   // every colour the depth can choose, not only those used
};
// The picture in that form (its colours must fit the depth).
std::string EncodeBmp(const Picture& picture, const BmpForm& form);
// A BMP of `pixelBytes` as they are, after the form's header, masks and palette.
std::string BmpFile(const BmpForm& form, int width, int height, const std::vector<Rgb>& palette,
                    const std::string& pixelBytes);

// ---- PNG ---------------------------------------------------------------------
std::string PngChunk(const std::string& type, const std::string& body);
std::string PngHeaderChunk(uint32_t width, uint32_t height, int depth, int colourType, int interlace);
std::string Deflated(const std::string& bytes);
// The signature and the chunks.
std::string PngFile(const std::vector<std::string>& chunks);
// Every chunk's CRC made right again, after a test changed its bytes.
std::string WithPngCrcs(std::string file);

struct PngForm {
  int colourType = 2;  // 2 RGB, 3 palette, 6 RGB with alpha
  int depth = 8;       // 16 for RGB; 1, 2, 4, 8 for a palette
  bool interlaced = false;
  bool keyTransparent = false;  // tRNS makes the key colour see-through
};
// The chunks of the picture in that form, rows filtered by all five filters in
// turn: IHDR, PLTE, tRNS, IDAT, IEND as there are.
std::vector<std::string> EncodePng(const Picture& picture, const PngForm& form, Rgb key = {0, 0, 255});

}  // namespace pictures
