/*
 * Turns a list of pixels into the bytes of a BMP or PNG file, writing headers, palettes,
 * run-length coding, bit fields, row filters and interlacing by hand; zlib supplies the deflate
 * stream and the CRCs. EncodeBmp gathers the palette and the rows and hands them to BmpFile, which
 * puts a header before whatever pixel bytes it is given. EncodePng returns separate chunks, so
 * that a test can add, drop or swap some before PngFile joins them behind the signature. Forms are
 * mostly written as asked, valid or not, which lets the same code make files that must be refused.
 */
#include "tests/kit/picture_encoders.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace pictures {

// The colour list must not be empty, as its size is the divisor. On the right half the choice
// moves by 7 per pixel: with four colours and a width of 8, row 0 takes colours 0, 0, 0, 0, 0, 3,
// 2, 1.
Picture Pattern(int width, int height, const std::vector<Rgb>& colours) {
  Picture picture{width, height, {}};
  const int n = static_cast<int>(colours.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.pixels.push_back(colours[(x < width / 2 ? y : x * 7 + y) % n]);
  return picture;
}

// Low byte first, as BMP stores numbers: 0x1234 in 2 bytes becomes 34 12.
static void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// High byte first, as PNG stores numbers: 0x1234 in 2 bytes becomes 12 34.
static void PutBe(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// ---- BMP ---------------------------------------------------------------------

std::string BmpFile(const BmpForm& form, int width, int height, const std::vector<Rgb>& palette,
                    const std::string& pixelBytes) {
  const bool core = form.headerSize == 12;
  // A 40-byte header has no room for masks, so they follow it as 12 extra bytes; longer headers
  // hold them inside.
  const bool masksAfter = form.headerSize == 40 && form.compression == 3;
  const uint32_t colourBytes = core ? 3 : 4;
  // Where the pixels start: a 40-byte header with four colours gives 14 + 40 + 16 = 70.
  const uint32_t pixelsAt = 14 + form.headerSize + (masksAfter ? 12 : 0) + uint32_t(palette.size()) * colourBytes;
  std::string file = "BM";
  PutLe(file, pixelsAt + uint32_t(pixelBytes.size()), 4);
  PutLe(file, 0, 4);
  PutLe(file, pixelsAt, 4);
  PutLe(file, form.headerSize, 4);
  // The 12-byte header has 16-bit sizes and ends after the depth: no compression, colour count or
  // row order can be stated in it.
  if (core) {
    PutLe(file, uint32_t(width), 2);
    PutLe(file, uint32_t(height), 2);
    PutLe(file, 1, 2);
    PutLe(file, uint32_t(form.bits), 2);
  } else {
    PutLe(file, uint32_t(width), 4);
    // A negative height is how BMP says that the first stored row is the top one.
    PutLe(file, uint32_t(form.topDown ? -height : height), 4);
    PutLe(file, 1, 2);
    PutLe(file, uint32_t(form.bits), 2);
    PutLe(file, form.compression, 4);
    PutLe(file, uint32_t(pixelBytes.size()), 4);
    PutLe(file, 2835, 4);
    PutLe(file, 2835, 4);
    const bool full = palette.size() == std::size_t{1} << std::min(form.bits, 16);
    PutLe(file, full ? 0 : uint32_t(palette.size()), 4);  // 0: as many as the depth can choose
    PutLe(file, 0, 4);
    // Later headers hold the masks (and an alpha mask), then colour space fields.
    for (int c = 0; c < 3 && form.headerSize >= 52; ++c) PutLe(file, form.compression == 3 ? form.masks[c] : 0, 4);
    // Zeroes the rest of a longer header so that the palette starts where pixelsAt assumes: with
    // 108 bytes, 66 are written by now and the file grows to 122.
    file.resize(14 + form.headerSize, '\0');
  }
  for (int c = 0; c < 3 && masksAfter; ++c) PutLe(file, form.masks[c], 4);
  for (const Rgb& colour : palette) {
    // Palette entries are stored blue first, with a fourth, unused byte except after the 12-byte
    // header.
    file += {char(colour.blue), char(colour.green), char(colour.red)};
    if (!core) file += '\0';
  }
  return file + pixelBytes;
}

// An 8-bit channel value scaled to a field of `mask` bits, rounded.
static uint32_t Field(uint8_t value, uint32_t mask) {
  // Must come first: __builtin_ctz is undefined for 0.
  if (mask == 0) return 0;
  const int shift = __builtin_ctz(mask);
  const uint64_t top = uint64_t{mask} >> shift;
  // Adding 127 before dividing rounds to the nearest step. For mask 0x7c00 the top value is 31, so
  // 8 becomes (248 + 127) / 255 = 1, placed at bit 10 as 0x400.
  return static_cast<uint32_t>((value * top + 127) / 255) << shift;
}

// RLE8 runs of one index, RLE4 runs of two alternating ones; literal runs
// between them; an end of row after each row but the last, then the end.
static std::string RleRows(const std::vector<std::vector<int>>& rows, bool four) {
  std::string out;
  // Length of the run starting at i, at most 255 because the count is one byte. For RLE4, even
  // offsets must match row[i] and odd ones row[i + 1], so any two pixels in a row already count as
  // a run of 2.
  auto runAt = [&](const std::vector<int>& row, std::size_t i) {
    std::size_t length = 1;
    while (i + length < row.size() && length < 255 &&
           row[i + length] == (four && length % 2 ? row[i + 1] : row[i]))
      ++length;
    return length;
  };
  // RLE4 needs the higher limit because two pixels always pass as a run there; with 2, no literal
  // of several pixels would ever be written.
  const std::size_t longRun = four ? 4 : 2;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<int>& row = rows[r];
    std::size_t i = 0;
    while (i < row.size()) {
      std::size_t run = runAt(row, i);
      if (run >= longRun) {
        out += {char(run), char(four ? row[i] << 4 | (run > 1 ? row[i + 1] : 0) : row[i])};
        i += run;
        continue;
      }
      // Collects pixels up to the next long run. The one at i is always taken, since its run was
      // just found too short, so the outer loop moves on.
      std::size_t end = i;
      while (end < row.size() && end - i < 255 && runAt(row, end) < longRun) ++end;
      const std::size_t n = end - i;
      // A literal is a zero byte and a count, but the counts 0, 1 and 2 after a zero mean end of
      // row, end of picture and move. One or two leftover pixels are therefore written as short
      // runs.
      if (n >= 3) {
        std::string literal;
        for (std::size_t k = 0; k < n; ++k) {
          if (!four) literal += char(row[i + k]);
          else if (k % 2 == 0) literal += char(row[i + k] << 4);
          else literal.back() = char(literal.back() | row[i + k]);
        }
        // Literals are padded to an even number of bytes: three RLE8 pixels take 00 03, the three
        // indices and one zero.
        if (literal.size() % 2) literal += '\0';
        out += {'\0', char(n)};
        out += literal;
      } else if (four) {
        out += {char(n), char(row[i] << 4 | (n > 1 ? row[i + 1] : 0))};
      } else {
        for (std::size_t k = 0; k < n; ++k) out += {'\1', char(row[i + k])};
      }
      i = end;
    }
    out += {'\0', r + 1 < rows.size() ? '\0' : '\1'};
  }
  return out;
}

std::string EncodeBmp(const Picture& picture, const BmpForm& form) {
  std::vector<Rgb> palette;
  std::vector<int> indices;
  if (form.bits <= 8) {
    for (const Rgb& colour : picture.pixels) {
      auto found = std::find(palette.begin(), palette.end(), colour);
      // Taken before the push: for a new colour, found is the end, whose offset is the very index
      // the colour is about to get.
      indices.push_back(static_cast<int>(found - palette.begin()));
      if (found == palette.end()) palette.push_back(colour);
    }
    if (palette.size() > std::size_t{1} << form.bits) std::abort();  // the test's own mistake
    // The 12-byte header cannot give a colour count, so its palette must be full; the filler is
    // black.
    if (form.fullPalette || form.headerSize == 12) palette.resize(std::size_t{1} << form.bits, Rgb{0, 0, 0});
  }
  // Rows as stored: from the bottom unless top-down.
  std::vector<int> order;
  for (int r = 0; r < picture.height; ++r) order.push_back(form.topDown ? r : picture.height - 1 - r);
  // RLE works on the indices, which exist only for depths up to 8.
  if (form.compression == 1 || form.compression == 2) {
    std::vector<std::vector<int>> rows;
    for (int y : order) rows.emplace_back(indices.begin() + y * picture.width, indices.begin() + (y + 1) * picture.width);
    return BmpFile(form, picture.width, picture.height, palette, RleRows(rows, form.compression == 2));
  }
  // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit ones 8-8-8 with the top byte unused.
  const uint32_t defaults16[3] = {0x7c00, 0x03e0, 0x001f}, defaults32[3] = {0xff0000, 0xff00, 0xff};
  const uint32_t* masks = form.compression == 3 ? form.masks : form.bits == 16 ? defaults16 : defaults32;
  std::string pixels;
  for (int y : order) {
    std::string row;
    uint32_t bitsHeld = 0, held = 0;
    for (int x = 0; x < picture.width; ++x) {
      const Rgb& colour = picture.At(x, y);
      if (form.bits <= 8) {
        held = held << form.bits | uint32_t(indices[static_cast<std::size_t>(y * picture.width + x)]);
        bitsHeld += uint32_t(form.bits);
        // Depths 1, 2, 4 and 8 all divide 8, so the count lands on 8 exactly. At 2 bits, indices
        // 0, 1, 2, 3 become 0x1b.
        if (bitsHeld == 8) row += char(held), held = bitsHeld = 0;
      } else if (form.bits == 24) {
        row += {char(colour.blue), char(colour.green), char(colour.red)};
      } else {
        PutLe(row, Field(colour.red, masks[0]) | Field(colour.green, masks[1]) | Field(colour.blue, masks[2]),
              form.bits / 8);
      }
    }
    // The first pixel sits in the highest bits, so a part-filled byte is shifted up: 301 pixels at
    // 1 bit leave 5 bits, moved by 3.
    if (bitsHeld) row += char(held << (8 - bitsHeld));
    // BMP rows fill whole groups of 4 bytes: 301 pixels at 24 bits are 903 bytes, padded to 904.
    row.resize((row.size() + 3) / 4 * 4, '\0');
    pixels += row;
  }
  return BmpFile(form, picture.width, picture.height, palette, pixels);
}

// ---- PNG ---------------------------------------------------------------------

std::string PngChunk(const std::string& type, const std::string& body) {
  std::string chunk;
  PutBe(chunk, uint32_t(body.size()), 4);
  chunk += type + body;
  // The CRC covers type and body but not the length, hence the 4 skipped. It is worked out before
  // PutBe appends, while this pointer still holds.
  const auto* bytes = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  PutBe(chunk, uint32_t(crc32(0, bytes, uInt(type.size() + body.size()))), 4);
  return chunk;
}

std::string PngHeaderChunk(uint32_t width, uint32_t height, int depth, int colourType, int interlace) {
  std::string body;
  PutBe(body, width, 4);
  PutBe(body, height, 4);
  body += {char(depth), char(colourType), 0, 0, char(interlace)};
  return PngChunk("IHDR", body);
}

std::string Deflated(const std::string& bytes) {
  // The worst-case size; compress2 then sets it to the real one, to which the string is cut.
  uLongf size = compressBound(uLong(bytes.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            uLong(bytes.size()), 9);
  out.resize(size);
  return out;
}

std::string PngFile(const std::vector<std::string>& chunks) {
  std::string file = "\x89PNG\r\n\x1a\n";
  for (const std::string& chunk : chunks) file += chunk;
  return file;
}

std::string WithPngCrcs(std::string file) {
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const auto* p = reinterpret_cast<const uint8_t*>(file.data() + at);
    const std::size_t length = std::size_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
    // Chunk lengths are followed as they stand; one that runs past the end stops the walk and
    // leaves the rest as it was.
    if (at + 12 + length > file.size()) break;
    std::string crc;
    PutBe(crc, uint32_t(crc32(0, p + 4, uInt(length + 4))), 4);
    file.replace(at + 8 + length, 4, crc);
    at += 12 + length;
  }
  return file;
}

// PNG's predictor from the left, upper and upper-left bytes: whichever is nearest to a + b - c,
// ties going to a, then b. For 10, 20, 10 the target is 20, so b wins.
static uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

std::vector<std::string> EncodePng(const Picture& picture, const PngForm& form, Rgb key) {
  const bool indexed = form.colourType == 3;
  std::vector<Rgb> palette;
  for (const Rgb& colour : picture.pixels)
    if (indexed && std::find(palette.begin(), palette.end(), colour) == palette.end()) palette.push_back(colour);
  const int channels = form.colourType == 6 ? 4 : indexed ? 1 : 3;
  const int pixelBits = channels * form.depth;
  // The raw samples of pixel (x, y), appended to a row of bits.
  auto put = [&](std::string& row, uint32_t& held, int& bitsHeld, int x, int y) {
    const Rgb& colour = picture.At(x, y);
    if (indexed) {
      held = held << form.depth | uint32_t(std::find(palette.begin(), palette.end(), colour) - palette.begin());
      bitsHeld += form.depth;
      if (bitsHeld == 8) row += char(held), held = 0, bitsHeld = 0;
      return;
    }
    // With colour type 6 the key gets alpha 0 whether or not keyTransparent is set.
    const uint8_t samples[4] = {colour.red, colour.green, colour.blue, uint8_t(colour == key ? 0 : 255)};
    // Times 257 repeats the byte, so 200 (0xc8) becomes 0xc8c8 and full stays full.
    for (int s = 0; s < channels; ++s) PutBe(row, form.depth == 16 ? samples[s] * 257u : samples[s], form.depth / 8);
  };
  struct Pass {
    int x0, y0, dx, dy;
  };
  // The seven Adam7 passes as first column, first row and steps; a plain picture is one pass over
  // every pixel.
  const std::vector<Pass> passes = form.interlaced
      ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
      : std::vector<Pass>{{0, 0, 1, 1}};
  // Filters look back one whole pixel, but at least one byte when pixels are smaller: 6 for 16-bit
  // RGB, 1 for 2-bit indices.
  const std::size_t step = static_cast<std::size_t>(std::max(1, pixelBits / 8));
  std::string filtered;
  int rowCount = 0;
  for (const Pass& pass : passes) {
    // A pass without pixels has no rows, not even filter bytes: 3x3 skips those starting at column
    // 4 or row 4.
    if (pass.x0 >= picture.width || pass.y0 >= picture.height) continue;
    // Starts afresh for each pass, whose first row is predicted from zeros.
    std::string previous;
    for (int y = pass.y0; y < picture.height; y += pass.dy) {
      std::string row;
      uint32_t held = 0;
      int bitsHeld = 0;
      for (int x = pass.x0; x < picture.width; x += pass.dx) put(row, held, bitsHeld, x, y);
      if (bitsHeld) row += char(held << (8 - bitsHeld));
      previous.resize(row.size(), '\0');
      // Counts on across passes, so short passes get other filters than 0 too.
      const int filter = rowCount++ % 5;
      filtered += char(filter);
      for (std::size_t i = 0; i < row.size(); ++i) {
        const int a = i >= step ? uint8_t(row[i - step]) : 0, b = uint8_t(previous[i]);
        const int c = i >= step ? uint8_t(previous[i - step]) : 0;
        // Predictions use the unfiltered bytes, as a decoder has them restored by then; the
        // difference wraps modulo 256.
        const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
        filtered += char(uint8_t(row[i]) - predicted);
      }
      previous = row;
    }
  }
  std::vector<std::string> chunks = {PngHeaderChunk(uint32_t(picture.width), uint32_t(picture.height), form.depth,
                                                    form.colourType, form.interlaced ? 1 : 0)};
  if (indexed) {
    std::string body;
    for (const Rgb& colour : palette) body += {char(colour.red), char(colour.green), char(colour.blue)};
    chunks.push_back(PngChunk("PLTE", body));
  }
  if (form.keyTransparent) {
    std::string body;
    if (indexed) {
      const auto keyAt = std::find(palette.begin(), palette.end(), key);
      // Entries up to the key are opaque and the key itself 0; palette entries beyond the list
      // count as opaque.
      for (auto it = palette.begin(); it <= keyAt && it != palette.end(); ++it) body += char(it == keyAt ? 0 : 255);
    } else {
      // Two bytes per sample at any depth, as tRNS requires for RGB.
      for (uint8_t sample : {key.red, key.green, key.blue}) PutBe(body, form.depth == 16 ? sample * 257u : sample, 2);
    }
    chunks.push_back(PngChunk("tRNS", body));
  }
  // The image data in two IDAT chunks, as encoders that write in pieces do.
  const std::string data = Deflated(filtered);
  // The halves are one zlib stream cut at an arbitrary byte, so neither inflates alone.
  chunks.push_back(PngChunk("IDAT", data.substr(0, data.size() / 2)));
  chunks.push_back(PngChunk("IDAT", data.substr(data.size() / 2)));
  chunks.push_back(PngChunk("IEND", ""));
  return chunks;
}

}  // namespace pictures
