/*
 * Turns a Picture into the bytes of an uncompressed 24-bit BMP and back. Writing builds the whole
 * file in memory, a 54-byte header and then the rows from the bottom up, and hands it to the disk
 * in one call. Reading loads the whole file, checks the header and flips the rows back, so that
 * row 0 is the top again.
 */
#include <cstdio>
#include <cstring>

#include "tools/assetgen/assetgen.h"

namespace assetgen {

static void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

static uint32_t GetLe(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

bool WriteBmp(const std::string& path, const Picture& picture) {
  // Rows are padded to a multiple of four bytes, as BMP requires: a width of 5 gives 15 bytes of
  // colour in a 16-byte row.
  const int rowBytes = (picture.width * 3 + 3) & ~3;
  const uint32_t imageBytes = uint32_t(rowBytes) * picture.height;
  std::vector<uint8_t> out;
  out.reserve(54 + imageBytes);
  out.push_back('B');
  out.push_back('M');
  PutLe(out, 54 + imageBytes, 4);
  PutLe(out, 0, 4);
  // The pixels start after the 14-byte file header and the 40-byte info header.
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);  // BITMAPINFOHEADER
  PutLe(out, picture.width, 4);
  PutLe(out, picture.height, 4);  // positive: bottom-up
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);  // no compression
  PutLe(out, imageBytes, 4);
  PutLe(out, 2835, 4);  // 72 dpi
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb& c = picture.at(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    for (int pad = picture.width * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // fclose stands first so that the file is closed even after a short write, and because a full
  // disk may show up only when the buffer is flushed.
  return std::fclose(file) == 0 && ok;
}

bool ReadBmp(const std::string& path, Picture& picture) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + n);
  std::fclose(file);
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t offset = GetLe(&data[10], 4);
  const int width = int(GetLe(&data[18], 4));
  const int height = int(GetLe(&data[22], 4));
  if (GetLe(&data[28], 2) != 24 || width <= 0 || height <= 0) return false;
  const size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
  if (offset + rowBytes * height > data.size()) return false;
  picture = Picture(width, height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = &data[offset + rowBytes * (height - 1 - y)];
    for (int x = 0; x < width; ++x) picture.at(x, y) = Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
  }
  return true;
}

}  // namespace assetgen
