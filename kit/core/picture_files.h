// Picture files as the kit reads them: a BMP is decoded here, rule by rule;
// a PNG is walked chunk by chunk, its image data inflated and checked, and
// only what the decoder needs is handed on. Every refusal is a reason for the
// log; every cost is bounded by the picture's size before work is done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kitcore {

// Beyond the screen, and more than three times the widest of the game's own
// sheets: what the largest sheet costs while it is decoded and cut stays
// near 20 MB.
constexpr int kMaxPictureSide = 1024;

// "" when width x height is within 1x1 to the largest side; else the reason.
std::string PictureSizeRefusal(int64_t width, int64_t height);

// A decoded picture: 8-bit red, green, blue per pixel, rows from the top.
struct SheetPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

inline bool IsBmpFile(const std::vector<uint8_t>& file) {
  return file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
}
bool IsPngFile(const std::vector<uint8_t>& file);

// Decodes a BMP (OS/2 and Windows headers up to v5; 1, 2, 4, 8 bits through a
// palette, RLE4 and RLE8, 16, 24 and 32 bits, bit fields). Answers "" with
// every pixel of `sheet` set from the file, or why the file is refused.
std::string DecodeBmp(const std::vector<uint8_t>& file, SheetPixels& sheet);

// Checks a PNG's chunks (lengths, CRCs, order), its header, palette and
// transparency, and inflates its image data to check that it holds exactly
// the rows of its picture, with palette indices within the palette. Answers
// "" with `rebuilt` holding IHDR, PLTE (a palette picture's only), tRNS, the
// IDAT chunks and IEND as the file held them, or why the file is refused.
std::string RebuildPng(const std::vector<uint8_t>& file, std::vector<uint8_t>& rebuilt);

}  // namespace kitcore
