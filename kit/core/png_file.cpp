// PNG files checked by the kit before the decoder sees any of them. The
// decoder is handed only the chunks that make the picture (IHDR, a palette
// picture's PLTE, tRNS, IDAT, IEND), each as the file held it, and only after
// the kit has inflated the image data itself and found exactly the rows of
// the picture in it: text and profile chunks that would inflate to gigabytes,
// image data far beyond the picture, a palette index past the palette never
// reach it.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kit/core/picture_files.h"

namespace kitcore {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kLargestChunk = 0x7fffffff;

// Reads four bytes without a bounds test: the caller must know that at + 3 lies within `bytes`.
// The bytes are widened before the shifts so that a top bit never lands in an int's sign.
uint32_t Be32(const std::vector<uint8_t>& bytes, std::size_t at) {
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// A position in the file rather than a copy of the data. The 12 bytes beyond the data are the
// length, the type and the CRC, four each: an IHDR at byte 8 with 13 bytes of data has them at 16
// and ends at 33.
struct Chunk {
  std::size_t at = 0;  // where its length field starts
  uint32_t length = 0;
  std::size_t DataAt() const { return at + 8; }
  std::size_t End() const { return at + 12 + length; }
};

// What ReadChunks gathers and CheckImageData and RebuildPng then rely on. The chunks are offsets,
// so a layout means something only beside the file it was read from.
struct PngLayout {
  int64_t width = 0, height = 0;
  int depth = 0, colourType = 0, channels = 0;
  bool interlaced = false;
  Chunk header, palette, transparency, end;
  bool hasPalette = false, hasTransparency = false;
  std::vector<Chunk> imageData;
  std::vector<std::array<uint8_t, 3>> colours;
};

enum : int { kGrey = 0, kRgb = 2, kIndexed = 3, kGreyAlpha = 4, kRgbAlpha = 6 };

// The samples each colour type has and the depths PNG allows it.
int ChannelsOf(int colourType, int depth) {
  const bool byteDepth = depth == 8 || depth == 16;
  const bool anyDepth = depth == 1 || depth == 2 || depth == 4 || byteDepth;
  switch (colourType) {
    case kGrey: return anyDepth ? 1 : 0;
    case kRgb: return byteDepth ? 3 : 0;
    case kIndexed: return anyDepth && depth != 16 ? 1 : 0;
    case kGreyAlpha: return byteDepth ? 2 : 0;
    case kRgbAlpha: return byteDepth ? 4 : 0;
    // 0 stands for a pair PNG does not have; ReadHeader refuses it, so the row arithmetic works
    // with at least one channel.
    default: return 0;
  }
}

std::string ReadHeader(const std::vector<uint8_t>& file, PngLayout& layout) {
  const std::size_t at = layout.header.DataAt();
  // Tested before any field is read: the offsets below reach up to the thirteenth byte.
  if (layout.header.length != 13) return "its IHDR chunk holds " + std::to_string(layout.header.length) + " bytes, not 13";
  layout.width = Be32(file, at);
  layout.height = Be32(file, at + 4);
  // The size is bounded here, before any row length is worked out or any buffer is sized from it.
  std::string why = PictureSizeRefusal(layout.width, layout.height);
  if (!why.empty()) return why;
  layout.depth = file[at + 8];
  layout.colourType = file[at + 9];
  layout.channels = ChannelsOf(layout.colourType, layout.depth);
  if (layout.channels == 0) {
    return "colour type " + std::to_string(layout.colourType) + " at " + std::to_string(layout.depth) +
           " bits is not one PNG has";
  }
  if (file[at + 10] != 0) return "compression method " + std::to_string(file[at + 10]) + " is not PNG's";
  if (file[at + 11] != 0) return "filter method " + std::to_string(file[at + 11]) + " is not PNG's";
  if (file[at + 12] > 1) return "interlace method " + std::to_string(file[at + 12]) + " is not PNG's";
  layout.interlaced = file[at + 12] == 1;
  return "";
}

std::string ReadPalette(const std::vector<uint8_t>& file, PngLayout& layout) {
  const uint32_t length = layout.palette.length;
  if (layout.colourType == kGrey || layout.colourType == kGreyAlpha) return "a grey picture with a PLTE chunk";
  if (length == 0 || length % 3 != 0 || length > 3 * 256) {
    return "its PLTE chunk holds " + std::to_string(length) + " bytes, not 1 to 256 colours of 3";
  }
  const std::size_t entries = length / 3;
  // Only a palette picture's depth limits its colours: at 2 bits, 4 colours pass and 5 are
  // refused. In a true-colour picture the limit of 256 above is the only one.
  if (layout.colourType == kIndexed && entries > std::size_t{1} << layout.depth) {
    return "its palette of " + std::to_string(entries) + " colours is more than " + std::to_string(layout.depth) +
           " bits per pixel can choose from";
  }
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = layout.palette.DataAt() + 3 * i;
    layout.colours.push_back({file[at], file[at + 1], file[at + 2]});
  }
  return "";
}

// Judges the length alone. It needs the colour type from ReadHeader and, for a palette picture,
// the colours from ReadPalette, so both must have run.
std::string CheckTransparency(const PngLayout& layout) {
  const uint32_t length = layout.transparency.length;
  switch (layout.colourType) {
    case kIndexed:
      if (!layout.hasPalette) return "its tRNS chunk comes before its PLTE chunk";
      // Fewer values than colours are fine: PNG takes the colours without one as opaque.
      if (length > layout.colours.size()) {
        return "its tRNS chunk holds " + std::to_string(length) + " values for a palette of " +
               std::to_string(layout.colours.size());
      }
      return "";
    case kGrey:
    case kRgb: {
      // Two bytes for each sample whatever the depth: one grey sample, or red, green and blue.
      const uint32_t wanted = layout.colourType == kGrey ? 2 : 6;
      if (length == wanted) return "";
      return "its tRNS chunk holds " + std::to_string(length) + " bytes, not " + std::to_string(wanted);
    }
    default:
      return "a tRNS chunk in a picture with an alpha channel";
  }
}

std::string Quoted(const std::vector<uint8_t>& file, const Chunk& chunk) {
  return std::string(file.begin() + static_cast<std::ptrdiff_t>(chunk.at + 4),
                     file.begin() + static_cast<std::ptrdiff_t>(chunk.at + 8));
}

// Walks every chunk: lengths within the file, CRCs right, the order PNG
// defines. Ancillary chunks are checked as chunks and then left out.
std::string ReadChunks(const std::vector<uint8_t>& file, PngLayout& layout) {
  // Starts behind the signature without testing it, so the caller must have had a yes from
  // IsPngFile: with fewer than eight bytes the subtraction below would wrap. From here on `at`
  // stands at a chunk's start and never passes the file's end.
  std::size_t at = sizeof kSignature;
  bool seenHeader = false, dataEnded = false;
  for (;;) {
    if (at == file.size()) return "the file ends before its IEND chunk";
    // Twelve bytes are the smallest chunk, one without data. Having them lets the length and the
    // name be read, and keeps the subtraction in the length test from wrapping.
    if (file.size() - at < 12) return "the file ends inside the chunk at byte " + std::to_string(at);
    Chunk chunk{at, Be32(file, at)};
    auto where = [at] { return " at byte " + std::to_string(at); };
    const bool letters = std::all_of(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                     file.begin() + static_cast<std::ptrdiff_t>(at + 8), [](uint8_t c) {
                                       return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                                     });
    if (!letters) return "the chunk" + where() + " has no name of four letters";
    const std::string type = Quoted(file, chunk);
    // The length is compared with what is left instead of being added to `at`: with 100 bytes left
    // a chunk may claim 88 at most. Until this has passed, End() must not be used to reach into
    // the file.
    if (chunk.length > kLargestChunk || chunk.length > file.size() - at - 12) {
      return "its " + type + " chunk" + where() + " claims " + std::to_string(chunk.length) +
             " bytes, more than the file holds";
    }
    // The CRC covers the name and the data but not the length field, hence the start at + 4 and
    // the 4 extra bytes.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, &file[at + 4], chunk.length + 4));
    if (crc != Be32(file, chunk.End() - 4)) return "its " + type + " chunk" + where() + " fails its CRC";
    // Moves on before the chunk is handled, so the IEND branch can compare `at` with the file's
    // size to find bytes after it.
    at = chunk.End();

    if (!seenHeader && type != "IHDR") return "its first chunk is " + type + ", not IHDR";
    if (type == "IDAT") {
      if (dataEnded) return "its IDAT chunks do not follow one another";
      if (layout.colourType == kIndexed && !layout.hasPalette) return "a palette picture without a PLTE chunk";
      layout.imageData.push_back(chunk);
      // Skips the update of dataEnded below, which is what lets one IDAT follow another.
      continue;
    }
    // Any other chunk after an IDAT closes the run: IDAT, IDAT, IEND passes, while IDAT, tEXt,
    // IDAT is refused at the second run.
    dataEnded = !layout.imageData.empty();
    std::string why;
    if (type == "IHDR") {
      if (seenHeader) return "it has a second IHDR chunk";
      seenHeader = true;
      layout.header = chunk;
      why = ReadHeader(file, layout);
    } else if (type == "PLTE") {
      if (layout.hasPalette) return "it has a second PLTE chunk";
      if (dataEnded) return "its PLTE chunk comes after its image data";
      if (layout.hasTransparency) return "its PLTE chunk comes after its tRNS chunk";
      layout.hasPalette = true;
      layout.palette = chunk;
      why = ReadPalette(file, layout);
    } else if (type == "tRNS") {
      if (layout.hasTransparency) return "it has a second tRNS chunk";
      if (dataEnded) return "its tRNS chunk comes after its image data";
      layout.hasTransparency = true;
      layout.transparency = chunk;
      why = CheckTransparency(layout);
    } else if (type == "IEND") {
      if (layout.imageData.empty()) return "it has no IDAT chunk";
      if (chunk.length != 0) return "its IEND chunk holds " + std::to_string(chunk.length) + " bytes";
      if (at != file.size()) return std::to_string(file.size() - at) + " bytes follow its IEND chunk";
      layout.end = chunk;
      return "";
    } else if (type[0] >= 'A' && type[0] <= 'Z') {
      // A capital first letter marks a chunk the picture cannot be understood without, so an
      // unknown one refuses the file. One with a small letter falls through and leaves no trace in
      // the layout.
      return "an unknown critical chunk " + type;
    }
    if (!why.empty()) return why;
  }
}

// The pixels of a pass: the first at (x0, y0), then every dx-th across and every dy-th down.
struct Pass {
  int64_t x0, y0, dx, dy;
};
// A picture without interlacing is treated as a single pass over every pixel, so both kinds share
// the same loops.
constexpr Pass kWhole[] = {{0, 0, 1, 1}};
// In the order the stream holds them, which must not change. An 8x8 picture splits into 1, 1, 2,
// 4, 8, 16 and 32 pixels, 64 in all.
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

std::span<const Pass> PassesOf(const PngLayout& layout) {
  return layout.interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole);
}

// A pass's pixels across and rows down; an empty pass has no rows at all.
int64_t Across(const PngLayout& layout, const Pass& pass) {
  // Rounded up, since a last partial step still holds a pixel: at width 10 the second pass has (10
  // - 4 + 7) / 8 = 1 pixel, at column 4. At width 4 it has none.
  return layout.width > pass.x0 ? (layout.width - pass.x0 + pass.dx - 1) / pass.dx : 0;
}
int64_t Down(const PngLayout& layout, const Pass& pass) {
  return layout.height > pass.y0 ? (layout.height - pass.y0 + pass.dy - 1) / pass.dy : 0;
}
std::size_t RowBytes(const PngLayout& layout, const Pass& pass) {
  // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2. The filter byte is
  // not counted here.
  return static_cast<std::size_t>((Across(layout, pass) * layout.channels * layout.depth + 7) / 8);
}

// The IDAT chunks' data as one zlib stream, inflated a row at a time, that
// must hold `expected` bytes and end there.
class ImageDataStream {
 public:
  // Keeps references to `file` and `chunks`, which must outlive the stream. A failed start is
  // remembered in ready_ and reported by the first Fill, as a constructor has no reason to return.
  ImageDataStream(const std::vector<uint8_t>& file, const std::vector<Chunk>& chunks, std::size_t expected,
                  std::string picture)
      : file_(file), chunks_(chunks), expected_(expected), picture_(std::move(picture)) {
    ready_ = inflateInit(&stream_) == Z_OK;
  }
  ~ImageDataStream() {
    if (ready_) inflateEnd(&stream_);
  }
  // zlib's state belongs to this one z_stream; a copy would end it a second time.
  ImageDataStream(const ImageDataStream&) = delete;
  ImageDataStream& operator=(const ImageDataStream&) = delete;

  // Fills out[0..count) from the stream; "" when it could, else why not.
  std::string Fill(uint8_t* out, std::size_t count) {
    if (!ready_) return "zlib could not start";
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(count);
    while (stream_.avail_out > 0) {
      // The stream ended in an earlier turn or call and the rows still want bytes, so it is too
      // short.
      if (ended_) return "its image data inflates to " + std::to_string(inflated_) + " bytes, not the " + Expected();
      // A chunk is opened once the one before is used up, so the stream may be split at any byte.
      // This is a loop because an IDAT may be empty; even then DataAt() is a valid index, that of
      // its CRC.
      while (stream_.avail_in == 0 && next_ < chunks_.size()) {
        stream_.next_in = const_cast<Bytef*>(&file_[chunks_[next_].DataAt()]);  // zlib only reads it
        stream_.avail_in = chunks_[next_].length;
        ++next_;
      }
      const uInt before = stream_.avail_out;
      const int status = inflate(&stream_, Z_NO_FLUSH);
      inflated_ += before - stream_.avail_out;
      if (status == Z_STREAM_END) {
        ended_ = true;
      } else if (status == Z_NEED_DICT) {
        return "its image data asks for a preset dictionary";
      } else if (status == Z_DATA_ERROR) {
        return std::string("its image data is not a valid zlib stream (") + (stream_.msg ? stream_.msg : "") + ")";
      } else if (status == Z_BUF_ERROR) {  // no input left
        // The loop runs only while there is room for output, so no progress here means that the
        // input has run out.
        return "its image data is cut short after " + std::to_string(inflated_) + " of the " + Expected();
      } else if (status != Z_OK) {
        return "zlib failed (" + std::to_string(status) + ")";
      }
    }
    return "";
  }

  // After the rows: the stream must end there, with nothing after it.
  std::string CheckEnd() {
    // The last row can be full before zlib has read the stream's end mark and checksum. Asking for
    // one byte more makes it read them: if a byte comes, there is too much data; if the stream
    // ends instead, Fill's complaint is the wanted outcome and is dropped; any other reason
    // stands.
    if (!ended_) {
      uint8_t probe = 0;
      std::string why = Fill(&probe, 1);
      if (why.empty()) return "its image data inflates to more than the " + Expected();
      if (!ended_) return why;
    }
    // Input zlib left in the current chunk, plus the chunks it never came to.
    std::size_t left = stream_.avail_in;
    for (std::size_t i = next_; i < chunks_.size(); ++i) left += chunks_[i].length;
    if (left > 0) return std::to_string(left) + " bytes follow the end of its image data";
    return "";
  }

 private:
  std::string Expected() const { return std::to_string(expected_) + " bytes of " + picture_; }

  const std::vector<uint8_t>& file_;
  const std::vector<Chunk>& chunks_;
  // Serves the messages only. What is really demanded is the sum of the counts given to Fill, so
  // CheckImageData must work out both from the same passes.
  const std::size_t expected_;
  const std::string picture_;
  z_stream stream_{};
  bool ready_ = false, ended_ = false;
  std::size_t next_ = 0, inflated_ = 0;
};

// PNG's predictor from left, above and upper left: whichever is nearest to a + b - c. The order of
// the tests settles ties and must stay: for 6, 12, 10 the estimate is 8, left and upper left are
// both 2 away, and left wins.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Inflates the image data row by row (the seven passes of an interlaced
// picture, each row behind its filter byte) and checks each filter type, and
// a palette picture's indices, which need the rows unfiltered.
std::string CheckImageData(const std::vector<uint8_t>& file, const PngLayout& layout) {
  std::size_t expected = 0;
  for (const Pass& pass : PassesOf(layout)) {
    // A pass without columns has no filter bytes either: a 1x1 interlaced picture would otherwise
    // count one for the second pass. A plain 10x4 picture of 1 bit expects 4 * (2 + 1) = 12 bytes.
    if (Across(layout, pass) > 0) expected += static_cast<std::size_t>(Down(layout, pass)) * (RowBytes(layout, pass) + 1);
  }
  const std::string picture = "a " + std::to_string(layout.width) + "x" + std::to_string(layout.height) +
                              (layout.interlaced ? " interlaced" : "") + " picture's rows";
  ImageDataStream stream(file, layout.imageData, expected, picture);
  // How far back the left neighbour lies, in bytes. Only palette pictures are unfiltered below,
  // and their pixels of 8 bits or fewer make it 1.
  const std::size_t filterStep = static_cast<std::size_t>(std::max(1, layout.channels * layout.depth / 8));
  const bool indexed = layout.colourType == kIndexed;
  std::vector<uint8_t> row, previous, current;
  for (const Pass& pass : PassesOf(layout)) {
    const int64_t across = Across(layout, pass), down = Down(layout, pass);
    if (across == 0) continue;
    const std::size_t rowBytes = RowBytes(layout, pass);
    row.resize(rowBytes + 1);
    // Each pass starts afresh: its first row is predicted from a row of zeros, not from the last
    // row of the pass before.
    previous.assign(rowBytes, 0);
    current.resize(rowBytes);
    for (int64_t r = 0; r < down; ++r) {
      std::string why = stream.Fill(row.data(), row.size());
      if (!why.empty()) return why;
      const int filter = row[0];
      const int64_t y = pass.y0 + r * pass.dy;
      if (filter > 4) return "row " + std::to_string(y) + " of its image data has filter type " + std::to_string(filter);
      // In the other colour types every sample value is a valid colour, so their rows need only
      // the right length and filter type.
      if (!indexed) continue;
      for (std::size_t i = 0; i < rowBytes; ++i) {
        // Neighbours come from the unfiltered rows, not from `row`; those left of the picture's
        // edge count as 0.
        const int a = i >= filterStep ? current[i - filterStep] : 0, b = previous[i];
        const int c = i >= filterStep ? previous[i - filterStep] : 0;
        const int predicted = filter == 1   ? a
                              : filter == 2 ? b
                              : filter == 3 ? (a + b) / 2
                              : filter == 4 ? Paeth(a, b, c)
                                            : 0;
        // The sum wraps at 256, as PNG's filters do: 250 + 10 gives 4.
        current[i] = static_cast<uint8_t>(row[i + 1] + predicted);
      }
      for (int64_t i = 0; i < across; ++i) {
        const int64_t bit = i * layout.depth;
        // The leftmost pixel sits in the highest bits. At 2 bits, pixel 5 starts at bit 10: byte
        // 1, shifted right by 8 - 2 - 2 = 4 and masked with 3. Padding bits after the last pixel
        // are not looked at.
        const unsigned index = current[bit / 8] >> (8 - layout.depth - bit % 8) & ((1u << layout.depth) - 1);
        if (index >= layout.colours.size()) {
          return "pixel (" + std::to_string(pass.x0 + i * pass.dx) + ", " + std::to_string(y) + ") is colour " +
                 std::to_string(index) + " of a palette of " + std::to_string(layout.colours.size());
        }
      }
      // The finished row becomes the one above; the old buffer is overwritten in full by the next
      // row.
      std::swap(previous, current);
    }
  }
  return stream.CheckEnd();
}

// Copies length, name, data and CRC together, so the CRC that ReadChunks checked still fits and
// none has to be worked out anew.
void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& file, const Chunk& chunk) {
  out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(chunk.at),
             file.begin() + static_cast<std::ptrdiff_t>(chunk.End()));
}

}  // namespace

bool IsPngFile(const std::vector<uint8_t>& file) {
  return file.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), file.begin());
}

std::string RebuildPng(const std::vector<uint8_t>& file, std::vector<uint8_t>& rebuilt) {
  // Emptied first and filled only after both checks, so a refused file leaves nothing in it.
  // ReadChunks must come first, as CheckImageData trusts the sizes, palette and chunk positions it
  // stored.
  rebuilt.clear();
  PngLayout layout;
  std::string why = ReadChunks(file, layout);
  if (why.empty()) why = CheckImageData(file, layout);
  if (!why.empty()) return why;
  rebuilt.assign(std::begin(kSignature), std::end(kSignature));
  Append(rebuilt, file, layout.header);
  // A true-colour picture's palette only suggests colours: the decoder needs none.
  if (layout.colourType == kIndexed) Append(rebuilt, file, layout.palette);
  // Written after the palette and before the image data, the order ReadChunks itself demands.
  if (layout.hasTransparency) Append(rebuilt, file, layout.transparency);
  for (const Chunk& chunk : layout.imageData) Append(rebuilt, file, chunk);
  Append(rebuilt, file, layout.end);
  return "";
}

}  // namespace kitcore
