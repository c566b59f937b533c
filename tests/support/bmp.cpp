/*
 * Builds a BMP in memory as one string, headers first and then the pixel rows, and hands it to
 * WriteWholeFile in one go. The vector form of WriteBmp only wraps its pixels in a lookup and goes
 * through the callback form.
 */
#include "tests/support/bmp.h"

#include <string>

#include "tests/support/files.h"

namespace testsupport {

// Drops the low bits of each channel, so near colours can pack alike: red 255 alone gives 31 << 11
// = 0xF800, and so does red 248.
uint16_t Packed(Rgb colour) {
  return static_cast<uint16_t>((colour.red >> 3) << 11 | (colour.green >> 2) << 5 | colour.blue >> 3);
}

static void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void WriteBmp(const std::filesystem::path& path, int width, int height,
              const std::function<Rgb(int x, int y)>& colourAt) {
  // BMP rows are padded to a multiple of four bytes: width 3 needs 9 and takes 12.
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes * height);
  std::string file = "BM";
  PutLittleEndian(file, 54 + pixelBytes, 4);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, 54, 4);
  PutLittleEndian(file, 40, 4);
  PutLittleEndian(file, static_cast<uint32_t>(width), 4);
  PutLittleEndian(file, static_cast<uint32_t>(height), 4);
  PutLittleEndian(file, 1, 2);
  PutLittleEndian(file, 24, 2);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, pixelBytes, 4);
  PutLittleEndian(file, 2835, 4);
  PutLittleEndian(file, 2835, 4);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, 0, 4);
  // A positive height in the header means the bottom row comes first.
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const Rgb c = colourAt(x, y);
      row.push_back(static_cast<char>(c.blue));
      row.push_back(static_cast<char>(c.green));
      row.push_back(static_cast<char>(c.red));
    }
    row.resize(static_cast<size_t>(rowBytes), '\0');
    file += row;
  }
  WriteWholeFile(path, file);
}

// Expects at least width * height pixels; the index is not checked.
void WriteBmp(const std::filesystem::path& path, int width, int height, const std::vector<Rgb>& pixels) {
  WriteBmp(path, width, height, [&](int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; });
}

}  // namespace testsupport
