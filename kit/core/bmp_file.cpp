// BMP files decoded by the kit: the format is small, and decoding it here
// makes every rule the kit's own. A picture is taken only when every pixel
// comes from the file as the format defines it; anything a decoder would
// have to guess at (a depth BMP does not have, compression on the wrong
// depth, an index past the palette, pixels an RLE stream leaves unset) is
// refused with its reason.
#include <array>
#include <bit>
#include <cstddef>
#include <string>
#include <vector>

#include "kit/core/core.h"
#include "kit/core/picture_files.h"

namespace kitcore {

namespace {

enum : uint32_t { kPlain = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

uint32_t Le(const std::vector<uint8_t>& bytes, std::size_t at, int size) {
  return static_cast<uint32_t>(LittleEndian(bytes, at, size));
}

// One colour channel of a 16- or 32-bit pixel: where its bits are, and how
// a value of them scales to 0..255 (rounded, so that 5 bits of 31 give 255).
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t top = 1;  // the field's largest value
  uint8_t Of(uint32_t pixel) const {
    uint64_t value = (pixel & mask) >> shift;
    return static_cast<uint8_t>((value * 255 + top / 2) / top);
  }
};

using Colour = std::array<uint8_t, 3>;  // red, green, blue

struct BmpLayout {
  int64_t width = 0, height = 0;
  bool topDown = false;
  int bits = 0;
  uint32_t compression = kPlain;
  std::size_t pixelsAt = 0;
  std::vector<Colour> palette;      // pictures of up to 8 bits per pixel
  std::array<Channel, 3> channels;  // 16 and 32 bits per pixel
};

std::string Hex(uint32_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 15];
  return text;
}

// Each mask one run of bits within the pixel, none sharing a bit.
std::string SetChannels(const uint32_t masks[3], int bits, std::array<Channel, 3>& channels) {
  static const char* const kNames[3] = {"red", "green", "blue"};
  for (int c = 0; c < 3; ++c) {
    uint64_t mask = masks[c];
    uint64_t run = mask ? mask >> std::countr_zero(masks[c]) : 0;
    if (mask == 0 || (run & (run + 1)) != 0 || mask >> bits != 0) {
      return std::string("its ") + kNames[c] + " mask " + Hex(masks[c]) + " is not one run of bits within a " +
             std::to_string(bits) + "-bit pixel";
    }
    for (int other = 0; other < c; ++other) {
      if (masks[c] & masks[other]) return std::string("its ") + kNames[other] + " and " + kNames[c] + " masks overlap";
    }
    channels[c] = {masks[c], std::countr_zero(masks[c]), run};
  }
  return "";
}

std::string IndexRefusal(int64_t x, int64_t y, unsigned index, std::size_t colours) {
  return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is colour " + std::to_string(index) +
         " of a palette of " + std::to_string(colours);
}

const char* CompressionName(uint32_t compression) {
  return compression == kRle8 ? "RLE8" : compression == kRle4 ? "RLE4" : "bit-field";
}

// Reads and checks everything before the pixels; nothing is decoded yet.
std::string ReadLayout(const std::vector<uint8_t>& file, BmpLayout& layout) {
  if (file.size() < 18) return "the file ends inside its BMP header";
  const uint32_t headerSize = Le(file, 14, 4);
  // The old OS/2 header (12 bytes, 16-bit sizes, 3-byte palette colours),
  // Windows' headers from the first to v5, and OS/2's second (64 bytes).
  const bool core = headerSize == 12;
  const bool os2 = headerSize == 64;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124 && !os2) {
    return "a BMP header of " + std::to_string(headerSize) + " bytes is not one the kit knows";
  }
  if (file.size() < 14 + std::size_t{headerSize}) return "the file ends inside its BMP header";
  int64_t colours = 0;
  int colourBytes = 4;
  if (core) {
    layout.width = Le(file, 18, 2);
    layout.height = Le(file, 20, 2);
    layout.bits = static_cast<int>(Le(file, 24, 2));
    colourBytes = 3;
  } else {
    layout.width = static_cast<int32_t>(Le(file, 18, 4));
    layout.height = static_cast<int32_t>(Le(file, 22, 4));
    layout.topDown = layout.height < 0;
    if (layout.topDown) layout.height = -layout.height;
    layout.bits = static_cast<int>(Le(file, 28, 2));
    layout.compression = Le(file, 30, 4);
    colours = Le(file, 46, 4);
  }
  std::string why = PictureSizeRefusal(layout.width, layout.height);
  if (!why.empty()) return why;

  const int bits = layout.bits;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return "it claims " + std::to_string(bits) + " bits per pixel, not 1, 2, 4, 8, 16, 24 or 32";
  }
  const uint32_t compression = layout.compression;
  const bool known = compression == kPlain || compression == kRle8 || compression == kRle4 ||
                     (!os2 && (compression == kBitFields || compression == kAlphaBitFields));
  if (!known) return "compression " + std::to_string(compression) + " is not one the kit knows";
  const bool rle = compression == kRle8 || compression == kRle4;
  const bool fits = compression == kRle8 ? bits == 8 : compression == kRle4 ? bits == 4
                                                     : compression == kPlain || bits == 16 || bits == 32;
  if (!fits) {
    return std::string(CompressionName(compression)) + " compression on a picture of " + std::to_string(bits) +
           " bits per pixel";
  }
  if (rle && layout.topDown) return "RLE rows are stored from the bottom, but this picture claims rows from the top";

  // The bit masks follow a 40-byte header; later headers hold them.
  const bool masked = compression == kBitFields || compression == kAlphaBitFields;
  std::size_t tablesAt = 14 + headerSize;
  if (masked && headerSize == 40) tablesAt += compression == kBitFields ? 12 : 16;

  // Only pictures of up to 8 bits per pixel are drawn through a palette.
  if (bits > 8) {
    colours = 0;
  } else if (colours == 0 || core) {
    colours = int64_t{1} << bits;
  } else if (colours > int64_t{1} << bits) {
    return "it claims " + std::to_string(colours) + " palette colours, more than the " + std::to_string(1 << bits) +
           " that " + std::to_string(bits) + " bits per pixel can choose from";
  }
  const int64_t pixelsAt = Le(file, 10, 4);
  const int64_t tablesEnd = static_cast<int64_t>(tablesAt) + colours * colourBytes;
  if (pixelsAt < tablesEnd) {
    return "the pixel data would start at byte " + std::to_string(pixelsAt) +
           ", inside the header and palette that end at byte " + std::to_string(tablesEnd);
  }
  if (pixelsAt >= static_cast<int64_t>(file.size())) return "the pixel data would start beyond the end of the file";
  layout.pixelsAt = static_cast<std::size_t>(pixelsAt);
  if (bits == 16 || bits == 32) {
    uint32_t masks[3] = {bits == 16 ? 0x7c00u : 0xff0000u, bits == 16 ? 0x03e0u : 0xff00u,
                         bits == 16 ? 0x001fu : 0xffu};
    if (masked) {
      for (int c = 0; c < 3; ++c) masks[c] = Le(file, 54 + 4 * c, 4);
    }
    why = SetChannels(masks, bits, layout.channels);
    if (!why.empty()) return why;
  }
  for (int64_t i = 0; i < colours; ++i) {
    std::size_t at = tablesAt + static_cast<std::size_t>(i * colourBytes);
    layout.palette.push_back({file[at + 2], file[at + 1], file[at]});  // stored blue, green, red
  }
  return "";
}

// Uncompressed rows: each padded to four bytes, all in the file.
std::string DecodeRows(const std::vector<uint8_t>& file, const BmpLayout& layout, SheetPixels& sheet) {
  const int64_t width = layout.width, height = layout.height;
  const int64_t rowBytes = (width * layout.bits + 31) / 32 * 4;
  const int64_t held = static_cast<int64_t>(file.size() - layout.pixelsAt);
  if (rowBytes * height > held) {
    return "the file holds " + std::to_string(held) + " bytes of pixels, not the " +
           std::to_string(rowBytes * height) + " of a " + std::to_string(width) + "x" + std::to_string(height) +
           " picture";
  }
  const int bits = layout.bits;
  for (int64_t stored = 0; stored < height; ++stored) {
    const int64_t y = layout.topDown ? stored : height - 1 - stored;
    const std::size_t rowAt = layout.pixelsAt + static_cast<std::size_t>(stored * rowBytes);
    uint8_t* out = &sheet.rgb[static_cast<std::size_t>(y * width) * 3];
    for (int64_t x = 0; x < width; ++x, out += 3) {
      if (bits <= 8) {
        const int64_t bit = x * bits;
        const unsigned index = file[rowAt + bit / 8] >> (8 - bits - bit % 8) & ((1u << bits) - 1);
        if (index >= layout.palette.size()) return IndexRefusal(x, y, index, layout.palette.size());
        const Colour& colour = layout.palette[index];
        out[0] = colour[0], out[1] = colour[1], out[2] = colour[2];
      } else if (bits == 24) {
        const std::size_t at = rowAt + static_cast<std::size_t>(x * 3);
        out[0] = file[at + 2], out[1] = file[at + 1], out[2] = file[at];
      } else {
        const uint32_t pixel = Le(file, rowAt + static_cast<std::size_t>(x * bits / 8), bits / 8);
        for (int c = 0; c < 3; ++c) out[c] = layout.channels[c].Of(pixel);
      }
    }
  }
  return "";
}

// RLE8 and RLE4, from the bottom row up: runs of one index (two alternating
// indices in RLE4), runs of literal indices, end of row, end of picture and
// moves ahead. Every pixel must be set: what a move skips, or what the
// stream leaves when it ends early, has no colour of its own.
std::string DecodeRle(const std::vector<uint8_t>& file, const BmpLayout& layout, SheetPixels& sheet) {
  const int64_t width = layout.width, height = layout.height;
  const bool four = layout.compression == kRle4;
  int64_t x = 0, stored = 0, set = 0;
  std::size_t at = layout.pixelsAt;
  // Sets `count` pixels from the current place; index(i) gives the i-th.
  auto put = [&](int64_t count, auto index) -> std::string {
    if (stored >= height) return std::string("its RLE data goes on past the picture's last row");
    if (x + count > width) return "its RLE data runs past the end of row " + std::to_string(height - 1 - stored);
    const int64_t y = height - 1 - stored;
    uint8_t* out = &sheet.rgb[static_cast<std::size_t>(y * width + x) * 3];
    for (int64_t i = 0; i < count; ++i, out += 3) {
      const unsigned value = index(i);
      if (value >= layout.palette.size()) return IndexRefusal(x + i, y, value, layout.palette.size());
      const Colour& colour = layout.palette[value];
      out[0] = colour[0], out[1] = colour[1], out[2] = colour[2];
    }
    x += count;
    set += count;
    return "";
  };
  while (at + 2 <= file.size()) {
    const unsigned count = file[at], code = file[at + 1];
    at += 2;
    std::string why;
    if (count > 0) {
      why = put(count, [&](int64_t i) { return four ? (i % 2 ? code & 15 : code >> 4) : code; });
    } else if (code == 0) {
      x = 0;
      ++stored;
    } else if (code == 1) {
      break;
    } else if (code == 2) {
      if (at + 2 > file.size()) return "its RLE data ends inside a move";
      x += file[at];
      stored += file[at + 1];
      at += 2;
    } else {
      const std::size_t bytes = four ? (code + 1) / 2 : code;
      if (at + bytes > file.size()) return "its RLE data ends inside a run";
      const std::size_t from = at;
      why = put(code, [&](int64_t i) -> unsigned {
        return four ? (i % 2 ? file[from + i / 2] & 15 : file[from + i / 2] >> 4) : file[from + i];
      });
      at += (bytes + 1) / 2 * 2;  // literal runs are padded to two bytes
    }
    if (!why.empty()) return why;
  }
  if (set < width * height) {
    return "its RLE data sets " + std::to_string(set) + " of the " + std::to_string(width * height) + " pixels of a " +
           std::to_string(width) + "x" + std::to_string(height) + " picture";
  }
  return "";
}

}  // namespace

std::string DecodeBmp(const std::vector<uint8_t>& file, SheetPixels& sheet) {
  BmpLayout layout;
  std::string why = ReadLayout(file, layout);
  if (!why.empty()) return why;
  sheet.width = static_cast<int>(layout.width);
  sheet.height = static_cast<int>(layout.height);
  sheet.rgb.assign(static_cast<std::size_t>(layout.width * layout.height) * 3, 0);
  const bool rle = layout.compression == kRle8 || layout.compression == kRle4;
  why = rle ? DecodeRle(file, layout, sheet) : DecodeRows(file, layout, sheet);
  if (!why.empty()) sheet = SheetPixels{};
  return why;
}

}  // namespace kitcore
