// Picture files decoded exactly or refused: every form a sheet may be
// re-encoded in draws the same pixels; a file that would draw anything else
// is refused and named; what a PNG holds beyond its picture never reaches
// the decoder, however much it would inflate to.
#include <functional>
#include <string>
#include <vector>

#include "kit/core/picture_files.h"
#include "kit/kit.h"
#include "kit/script/script_device.h"
#include "tests/kit/kit_test_support.h"
#include "tests/kit/picture_encoders.h"

namespace {

using pictures::BmpFile;
using pictures::BmpForm;
using pictures::Deflated;
using pictures::EncodeBmp;
using pictures::EncodePng;
using pictures::PngChunk;
using pictures::PngFile;
using pictures::PngForm;
using pictures::PngHeaderChunk;
using pictures::Picture;

// Pure blue, the colour that loading must leave out; SetUp hands it to the kit and the PNG
// encoders mark it transparent.
constexpr Rgb kKey = {0, 0, 255};
// In neither colour list below, so a left-out pixel that shows the background is told apart from
// one that was drawn.
constexpr Rgb kBackground = {33, 66, 99};

// The key first (so that even two colours show it), a colour that packs as
// the key but is not it, then colours of every kind.
const std::vector<Rgb> kColours = {kKey,          {0, 0, 254},     {255, 0, 0},     {0, 255, 0},
                                   {1, 2, 3},     {127, 128, 129}, {255, 255, 255}, {0, 0, 0},
                                   {200, 100, 50}, {255, 255, 0},  {0, 255, 255},   {255, 0, 255},
                                   {64, 64, 64},  {250, 250, 250}, {10, 200, 30},   {90, 20, 160}};
// Colours that 5 and 6 bits per channel hold exactly.
const std::vector<Rgb> kFiveBitColours = {kKey,        {0, 0, 0},      {255, 255, 255}, {8, 16, 49},
                                          {206, 239, 247}, {49, 206, 8}, {247, 8, 239},   {16, 255, 206}};

// At most 16. The key comes first, so any count from 1 up includes it.
std::vector<Rgb> FirstColours(int count) { return {kColours.begin(), kColours.begin() + count}; }

// Two ways to check a file. Drawn puts it through the kit and reads the screen back, to be
// compared with Expected, which works out the same values straight from the picture. ExpectRefused
// checks that loading fails for the stated reason and not for some other one.
class PictureFilesTest : public KitTest {
 protected:
  // The base class starts the kit, so it goes before the first call that sets anything in it.
  void SetUp() override {
    KitTest::SetUp();
    SetTransparentColor(kKey.red, kKey.green, kKey.blue);
  }

  // What the picture in `file` draws with its key left out over the
  // background, row by row; empty when it does not load.
  std::vector<uint16_t> Drawn(const std::string& file, int width, int height) {
    ImageHandle handle = 0;
    // Loads the whole picture as a single tile of width by height. A refused file returns here,
    // before anything is drawn, and so cannot pass with pixels left over from an earlier case.
    if (LoadImageTiles(file.c_str(), 1, 1, 1, width, height, &handle, 0) != 0) return {};
    SelectDrawTarget(kBackBuffer);
    // Paints the whole back buffer first; otherwise the places where the key is left out would
    // still show the previous picture.
    DrawRect(0, 0, kScreenWidth, kScreenHeight, Packed(kBackground), 1);
    DrawImage(0, 0, handle, 1);
    std::vector<uint16_t> shown;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) shown.push_back(script::PixelAt(false, x, y));
    return shown;
  }

  // Compares full 24-bit colours and packs afterwards. {0, 0, 254} is therefore expected to be
  // drawn, even though it packs to the same value as the key: a kit that looked for the key among
  // packed pixels would fail here.
  static std::vector<uint16_t> Expected(const Picture& picture) {
    std::vector<uint16_t> shown;
    for (const Rgb& colour : picture.pixels) shown.push_back(Packed(colour == kKey ? kBackground : colour));
    return shown;
  }

  // The file is refused, its handle left alone, and the log names it with the reason.
  void ExpectRefused(const std::string& file, const std::string& bytes, const std::string& reason) {
    WriteBytes(file, bytes);
    // An arbitrary mark that shows whether a failed load writes to the handle.
    ImageHandle handle = 55;
    // Asks for a single 1x1 tile, so the size asked for is no ground to refuse the 8x8 pictures.
    EXPECT_NE(LoadImageTiles(file.c_str(), 1, 1, 1, 1, 1, &handle, 0), 0) << file;
    EXPECT_EQ(handle, 55) << file;
    // Matched as the start of a message, so a reason may stop before the end of the kit's line.
    // The log grows during the test; the file name in the line ties it to this case, which is why
    // each case in a table has a name of its own.
    const std::string line = "cannot load picture \"" + file + "\": " + reason;
    EXPECT_NE(LogText().find(line), std::string::npos) << "no line '" << line << "' in:\n" << LogText();
  }
};

// Each form goes through the same steps: make the pattern, encode it, load and draw it, and
// compare with the pixels that went in. The expected values come from the picture, not from
// another decoder, so an error shared by all forms would show as well.
TEST_F(PictureFilesTest, EveryExactReEncodingDrawsTheSamePixels) {
  using Encode = std::function<std::string(const Picture&)>;
  // Wraps a form as a function from picture to file bytes, so that BMP and PNG cases fit one
  // table. The form is captured by value because the parameter is gone by the time the function
  // runs.
  auto bmp = [](BmpForm form) -> Encode { return [form](const Picture& p) { return EncodeBmp(p, form); }; };
  // Passes kKey on, which turns into alpha 0 in RGBA forms and into a tRNS entry where
  // keyTransparent is set.
  auto png = [](PngForm form) -> Encode { return [form](const Picture& p) { return PngFile(EncodePng(p, form, kKey)); }; };
  struct Case {
    const char* name;
    std::vector<Rgb> colours;
    Encode encode;
  };
  const std::vector<Rgb> all = kColours;
  // A case's colours must fit its depth, or EncodeBmp aborts. The 16-bit forms use
  // kFiveBitColours, since other values would not survive: 10 in 5 bits becomes 1, which stands
  // for about 8. Ten-bit fields do keep all 8-bit values: 128 is stored as 514 and scales back to
  // 128. The first bit-field case holds red in the lowest byte, the reverse of the usual order, so
  // a decoder that ignored the masks would swap red and blue.
  const Case cases[] = {
      {"1-bit", FirstColours(2), bmp({.bits = 1})},
      {"2-bit", FirstColours(4), bmp({.bits = 2})},
      {"4-bit", all, bmp({.bits = 4})},
      {"4-bit RLE4", all, bmp({.bits = 4, .compression = 2})},
      {"4-bit RLE4, 3 colours", FirstColours(3), bmp({.bits = 4, .compression = 2, .headerSize = 108})},
      {"8-bit", all, bmp({.bits = 8})},
      {"8-bit, all 256 palette colours", all, bmp({.bits = 8, .fullPalette = true})},
      {"8-bit RLE8", all, bmp({.bits = 8, .compression = 1})},
      {"8-bit RLE8, 2 colours, v5 header", FirstColours(2), bmp({.bits = 8, .compression = 1, .headerSize = 124})},
      {"8-bit OS/2", all, bmp({.bits = 8, .headerSize = 12})},
      {"24-bit OS/2", all, bmp({.bits = 24, .headerSize = 12})},
      {"24-bit top-down", all, bmp({.topDown = true})},
      {"24-bit v2 header", all, bmp({.headerSize = 52})},
      {"24-bit v4 header, top-down", all, bmp({.headerSize = 108, .topDown = true})},
      {"32-bit", all, bmp({.bits = 32})},
      {"32-bit bit fields, v3 header",  all,
       bmp({.bits = 32, .compression = 3, .headerSize = 56, .masks = {0xff, 0xff00, 0xff0000}})},
      {"32-bit 10-bit fields, v5 header", all,
       bmp({.bits = 32, .compression = 3, .headerSize = 124, .masks = {0x3ff00000, 0xffc00, 0x3ff}})},
      {"16-bit 5-5-5", kFiveBitColours, bmp({.bits = 16})},
      {"16-bit 5-6-5 bit fields, top-down", kFiveBitColours,
       bmp({.bits = 16, .compression = 3, .topDown = true, .masks = {0xf800, 0x07e0, 0x001f}})},
      {"PNG RGB", all, png({})},
      {"PNG RGB 16-bit", all, png({.depth = 16})},
      {"PNG RGB with the key transparent, interlaced", all, png({.interlaced = true, .keyTransparent = true})},
      {"PNG RGBA", all, png({.colourType = 6})},
      {"PNG RGBA 16-bit interlaced", all, png({.colourType = 6, .depth = 16, .interlaced = true})},
      {"PNG palette 1-bit", FirstColours(2), png({.colourType = 3, .depth = 1})},
      {"PNG palette 2-bit interlaced", FirstColours(4), png({.colourType = 3, .depth = 2, .interlaced = true})},
      {"PNG palette 4-bit with the key transparent", all, png({.colourType = 3, .depth = 4, .keyTransparent = true})},
      {"PNG palette 8-bit interlaced", all, png({.colourType = 3, .interlaced = true})},
  };
  // Odd widths pad every row; 301 pixels need RLE runs split at 255; 3 x 3
  // leaves interlaced passes empty.
  for (auto [width, height] : {std::pair{301, 6}, {3, 3}}) {
    for (const Case& c : cases) {
      const Picture picture = pictures::Pattern(width, height, c.colours);
      // One name without an extension for all forms, overwritten each time, so the name gives no
      // hint whether the bytes are BMP or PNG.
      WriteBytes("sheet", c.encode(picture));
      const std::vector<uint16_t> shown = Drawn("sheet", width, height);
      // Stops the whole test, as there are no pixels to compare; the log text then tells why the
      // kit refused the file.
      ASSERT_FALSE(shown.empty()) << c.name << " " << width << "x" << height << " is refused:\n" << LogText();
      const std::vector<uint16_t> expected = Expected(picture);
      // Reports the first wrong pixel of a case and goes on with the next case, so one broken form
      // neither floods the output nor hides the others. Index 310 at width 301 is pixel (9, 1).
      for (std::size_t i = 0; i < expected.size(); ++i) {
        if (shown[i] == expected[i]) continue;
        ADD_FAILURE() << c.name << " " << width << "x" << height << ": pixel (" << i % width << ", " << i / width
                      << ") is " << shown[i] << ", not " << expected[i];
        break;
      }
    }
  }
}

// The pictures are 8x8 and, where the data itself is not the fault, pixel data has the full length
// for its depth, such as 192 bytes at 24 bits and 128 at 16. That leaves the fault named in the
// case as the reason to refuse it.
TEST_F(PictureFilesTest, BmpPixelsThatWouldDrawWrongAreRefusedAndNamed) {
  const std::vector<Rgb> palette4 = FirstColours(4);
  // An RLE8 file whose palette has four colours, so indices 0 to 3 are valid and the stream is
  // taken as given.
  auto rle8 = [&](const std::string& stream) { return BmpFile({.bits = 8, .compression = 1}, 8, 8, palette4, stream); };
  std::string fullRows;  // eight rows of one run each, each with its end of row
  // Run of 8 pixels of index 1, then end of row. The explicit length is needed because the bytes
  // contain zeros, at which a plain literal would end. There is no end-of-picture code after the
  // last row.
  for (int row = 0; row < 8; ++row) fullRows += std::string("\x08\x01\x00\x00", 4);
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  // Rows are stored from the bottom, so the first pixel of a stream is (0, 7). Each row of
  // fullRows takes 4 bytes: its first 12 set 3 x 8 = 24 pixels. In skipped_row, 00 02 00 01 moves
  // up one row without setting it, and six more rows make 8 + 48 = 56. The RLE4 run 08 15
  // alternates indices 1 and 5, so the second pixel, (1, 7), is the first wrong one; the literal
  // 01 02 04 goes wrong at its third.
  const Case cases[] = {
      {"12-bit.bmp", BmpFile({.bits = 12}, 8, 8, {}, std::string(96, '\0')),
       "it claims 12 bits per pixel, not 1, 2, 4, 8, 16, 24 or 32"},
      {"empty_rle.bmp", rle8(std::string("\0\1", 2)), "its RLE data sets 0 of the 64 pixels of a 8x8 picture"},
      {"ends_early.bmp", rle8(fullRows.substr(0, 12)), "its RLE data sets 24 of the 64 pixels of a 8x8 picture"},
      {"skipped_row.bmp", rle8(std::string("\x08\x01\0\0\0\x02\0\x01", 8) + fullRows.substr(0, 24)),
       "its RLE data sets 56 of the 64 pixels"},
      // The same index past the palette, run-length coded or not.
      {"rle_index.bmp", rle8(std::string("\x08\x09", 2)), "pixel (0, 7) is colour 9 of a palette of 4"},
      {"plain_index.bmp", BmpFile({.bits = 8}, 8, 8, palette4, std::string(64, '\x09')),
       "pixel (0, 7) is colour 9 of a palette of 4"},
      {"rle4_index.bmp", BmpFile({.bits = 4, .compression = 2}, 8, 8, palette4, std::string("\x08\x15", 2)),
       "pixel (1, 7) is colour 5 of a palette of 4"},
      {"literal_index.bmp", rle8(std::string("\0\x03\x01\x02\x04\0", 6)), "pixel (2, 7) is colour 4 of a palette of 4"},
      // Compression on a depth it does not fit.
      {"rle8_on_4.bmp", BmpFile({.bits = 4, .compression = 1}, 8, 8, palette4, fullRows),
       "RLE8 compression on a picture of 4 bits per pixel"},
      {"rle4_on_8.bmp", BmpFile({.bits = 8, .compression = 2}, 8, 8, palette4, fullRows),
       "RLE4 compression on a picture of 8 bits per pixel"},
      {"rle8_on_24.bmp", BmpFile({.bits = 24, .compression = 1}, 8, 8, {}, fullRows),
       "RLE8 compression on a picture of 24 bits per pixel"},
      {"fields_on_24.bmp", BmpFile({.bits = 24, .compression = 3, .masks = {0xff0000, 0xff00, 0xff}}, 8, 8, {},
                                   std::string(192, '\0')),
       "bit-field compression on a picture of 24 bits per pixel"},
      {"top_down_rle.bmp", BmpFile({.bits = 8, .compression = 1, .topDown = true}, 8, 8, palette4, fullRows),
       "RLE rows are stored from the bottom, but this picture claims rows from the top"},
      {"long_run.bmp", rle8(std::string("\x09\x01", 2)), "its RLE data runs past the end of row 7"},
      {"past_last_row.bmp", rle8(fullRows + "\x01\x01"), "its RLE data goes on past the picture's last row"},
      {"cut_literal.bmp", rle8(std::string("\0\x05\x01\x02", 4)), "its RLE data ends inside a run"},
      {"cut_move.bmp", rle8(std::string("\0\x02\x01", 3)), "its RLE data ends inside a move"},
      // Bit fields that are no channel.
      {"overlap.bmp", BmpFile({.bits = 16, .compression = 3, .masks = {0xf800, 0x0fe0, 0x001f}}, 8, 8, {},
                              std::string(128, '\0')),
       "its red and green masks overlap"},
      {"gaps.bmp", BmpFile({.bits = 16, .compression = 3, .masks = {0xf800, 0x07e0, 0x0015}}, 8, 8, {},
                           std::string(128, '\0')),
       "its blue mask 0x00000015 is not one run of bits within a 16-bit pixel"},
      {"wide_mask.bmp", BmpFile({.bits = 16, .compression = 3, .masks = {0x1f0000, 0x07e0, 0x001f}}, 8, 8, {},
                                std::string(128, '\0')),
       "its red mask 0x001f0000 is not one run of bits within a 16-bit pixel"},
      {"header44.bmp", BmpFile({.headerSize = 44}, 8, 8, {}, std::string(192, '\0')),
       "a BMP header of 44 bytes is not one the kit knows"},
      {"jpeg.bmp", BmpFile({.compression = 4}, 8, 8, {}, std::string(192, '\0')),
       "compression 4 is not one the kit knows"},
      {"stub.bmp", std::string("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18), "the file ends inside its BMP header"},
  };
  for (const Case& c : cases) ExpectRefused(c.file, c.bytes, c.reason);
}

// An 8x8 RGB picture of `rows` as IDAT inflates to them, in one chunk.
std::string RgbPng(const std::string& data) {
  // Header for 8x8 at 8 bits per sample, colour type 2. The data goes in as it is, so callers must
  // deflate it themselves, or leave that out to test a broken stream.
  return PngFile({PngHeaderChunk(8, 8, 8, 2, 0), PngChunk("IDAT", data), PngChunk("IEND", "")});
}

// Starts from well-formed chunk lists and changes one thing at a time. PngChunk computes a fresh
// CRC for each swapped chunk, so such a file gets past the CRC check to the fault under test.
TEST_F(PictureFilesTest, PngsThatBreakTheFormatOrWouldDrawWrongAreRefusedAndNamed) {
  // A 2-bit palette picture of four colours: IHDR, PLTE, IDAT, IDAT, IEND.
  const Picture picture = pictures::Pattern(8, 8, FirstColours(4));
  // Positions 0 to 4 in this list are what the helpers below count by. The palette is in order of
  // first use, so row 0 holds indices 0, 0, 0, 0, 0, 1, 2, 3.
  const std::vector<std::string> indexed = EncodePng(picture, {.colourType = 3, .depth = 2});
  const std::vector<std::string> interlaced = EncodePng(picture, {.colourType = 3, .depth = 2, .interlaced = true});
  const std::vector<std::string> rgb = EncodePng(picture, {});  // IHDR, IDAT, IDAT, IEND
  // Puts the chunk in front of the one at that position: 3 in the indexed list falls between the
  // two IDAT chunks, 3 in the RGB list comes after both. The list is a copy, so the originals stay
  // whole for other cases.
  auto with = [](std::vector<std::string> chunks, std::size_t at, const std::string& chunk) {
    chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(at), chunk);
    return PngFile(chunks);
  };
  // Leaves one chunk out: position 4 of the indexed list is its IEND, position 1 its PLTE.
  auto without = [](std::vector<std::string> chunks, std::size_t at) {
    chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(at));
    return PngFile(chunks);
  };
  // Swaps one chunk and leaves the order alone, for faults inside a header or palette.
  auto replaced = [](std::vector<std::string> chunks, std::size_t at, const std::string& chunk) {
    chunks[at] = chunk;
    return PngFile(chunks);
  };
  // Blue, red and green, one colour short of what the picture uses. Index 3 first occurs at (7,
  // 0), both in row order and in the order of the interlaced passes, so the two index cases expect
  // the same pixel.
  const std::string threeColours = std::string("\0\0\xff\xff\0\0\0\xff\0", 9);
  // 25 is the filter byte and 8 pixels of 3 bytes, which makes the 200 bytes that the messages
  // below speak of.
  const std::string rows(8 * 25, '\0');  // eight black rows, filter 0
  const std::string good = PngFile(indexed);
  // Where the first IDAT chunk starts: 8 for the signature, 25 for IHDR and 24 for a PLTE of four
  // colours give 57. The PLTE itself starts at 33, which is the byte named when a chunk is put in
  // front of it.
  const std::size_t firstData = 8 + indexed[0].size() + indexed[1].size();
  std::string badCrc = good;
  // Skips the length and the name and flips one bit of the chunk's first data byte, so the chunk
  // is still found as an IDAT but its CRC no longer matches.
  badCrc[firstData + 8] ^= 1;
  std::string longChunk = good;
  // Overwrites the length alone: 0x7fff0000 is the 2147418112 in the expected message.
  longChunk.replace(firstData, 4, std::string("\x7f\xff\0\0", 4));
  std::string lowerIend = good;
  // IEND is the last 12 bytes, so its name starts 8 from the end. A small first letter marks a
  // chunk as optional; WithPngCrcs then mends its CRC, so the file fails for having no IEND, not
  // for a bad CRC.
  lowerIend.replace(good.size() - 8, 4, "iEND");
  struct Case {
    const char* file;
    std::string bytes;
    std::string reason;
  };
  // Image data cases work from the 200 bytes of rows: 175 is seven rows of 25, and one byte added
  // is one too many. The filter case keeps row 0 and puts 5 at byte 25, the filter byte of row 1.
  // A zlib stream ends with a 4-byte checksum, so cutting that off leaves all 200 bytes inflated
  // and the stream still unfinished. Five palette colours are one more than 2 bits can choose, and
  // 257 make 771 bytes.
  const Case cases[] = {
      // Chunks: lengths, CRCs, names and order.
      {"crc.png", badCrc, "its IDAT chunk at byte " + std::to_string(firstData) + " fails its CRC"},
      {"long_chunk.png", longChunk, "its IDAT chunk at byte " + std::to_string(firstData) +
                                        " claims 2147418112 bytes, more than the file holds"},
      {"no_end.png", without(indexed, 4), "the file ends before its IEND chunk"},
      {"cut_end.png", good.substr(0, good.size() - 3), "the file ends inside the chunk at byte"},
      {"after_end.png", good + "junk", "4 bytes follow its IEND chunk"},
      {"lower_end.png", pictures::WithPngCrcs(lowerIend), "the file ends before its IEND chunk"},
      {"critical.png", with(indexed, 1, PngChunk("ABCD", "")), "an unknown critical chunk ABCD"},
      {"name.png", with(indexed, 1, PngChunk("ab1d", "")), "the chunk at byte 33 has no name of four letters"},
      {"first.png", with(indexed, 0, PngChunk("tEXt", std::string("a\0b", 3))), "its first chunk is tEXt, not IHDR"},
      {"two_headers.png", with(indexed, 1, indexed[0]), "it has a second IHDR chunk"},
      {"no_data.png", PngFile({indexed[0], indexed[1], indexed[4]}), "it has no IDAT chunk"},
      {"split_data.png", with(indexed, 3, PngChunk("tEXt", std::string("a\0b", 3))), "its IDAT chunks do not follow one another"},
      // The header, the palette and the transparency.
      {"depth.png", replaced(indexed, 0, PngHeaderChunk(8, 8, 16, 3, 0)), "colour type 3 at 16 bits is not one PNG has"},
      {"colour_type.png", replaced(indexed, 0, PngHeaderChunk(8, 8, 8, 5, 0)), "colour type 5 at 8 bits is not one PNG"},
      {"interlace.png", replaced(indexed, 0, PngHeaderChunk(8, 8, 2, 3, 2)), "interlace method 2 is not PNG's"},
      {"no_palette.png", without(indexed, 1), "a palette picture without a PLTE chunk"},
      {"late_palette.png", with(rgb, 3, PngChunk("PLTE", threeColours)), "its PLTE chunk comes after its image data"},
      {"ragged_palette.png", replaced(indexed, 1, PngChunk("PLTE", threeColours.substr(0, 7))),
       "its PLTE chunk holds 7 bytes, not 1 to 256 colours of 3"},
      {"huge_palette.png", with(rgb, 1, PngChunk("PLTE", std::string(3 * 257, '\0'))),
       "its PLTE chunk holds 771 bytes, not 1 to 256 colours of 3"},
      {"deep_palette.png", replaced(indexed, 1, PngChunk("PLTE", std::string(15, '\0'))),
       "its palette of 5 colours is more than 2 bits per pixel can choose from"},
      {"grey_palette.png", PngFile({PngHeaderChunk(8, 8, 8, 0, 0), PngChunk("PLTE", threeColours)}),
       "a grey picture with a PLTE chunk"},
      {"transparency.png", with(indexed, 2, PngChunk("tRNS", "\1\2\3\4\5")),
       "its tRNS chunk holds 5 values for a palette of 4"},
      {"alpha_transparency.png", with(EncodePng(picture, {.colourType = 6}), 1, PngChunk("tRNS", std::string(2, '\0'))),
       "a tRNS chunk in a picture with an alpha channel"},
      // Palette indices past the palette, as the decoder would draw them black.
      {"index.png", replaced(indexed, 1, PngChunk("PLTE", threeColours)), "pixel (7, 0) is colour 3 of a palette of 3"},
      {"interlaced_index.png", replaced(interlaced, 1, PngChunk("PLTE", threeColours)),
       "pixel (7, 0) is colour 3 of a palette of 3"},
      // The image data: exactly the picture's rows, one zlib stream.
      {"short_data.png", RgbPng(Deflated(rows.substr(0, 175))),
       "its image data inflates to 175 bytes, not the 200 bytes of a 8x8 picture's rows"},
      {"long_data.png", RgbPng(Deflated(rows + '\0')),
       "its image data inflates to more than the 200 bytes of a 8x8 picture's rows"},
      {"cut_data.png", RgbPng(Deflated(rows).substr(0, 8)), "its image data is cut short after"},
      {"no_checksum.png", RgbPng(Deflated(rows).substr(0, Deflated(rows).size() - 4)),
       "its image data is cut short after 200 of the 200 bytes"},
      {"not_zlib.png", RgbPng("not zlib at all"), "its image data is not a valid zlib stream"},
      {"trailing_data.png", RgbPng(Deflated(rows) + "xy"), "2 bytes follow the end of its image data"},
      {"filter.png", RgbPng(Deflated(std::string(25, '\0') + '\5' + rows.substr(26))),
       "row 1 of its image data has filter type 5"},
      // Rows that would inflate to 64 MB: refused at the first byte past the picture's.
      {"bomb.png", RgbPng(Deflated(std::string(64 << 20, '\0'))),
       "its image data inflates to more than the 200 bytes of a 8x8 picture's rows"},
  };
  // All files of the table go through the same check, and a failed one does not stop the rest.
  for (const Case& c : cases) ExpectRefused(c.file, c.bytes, c.reason);
}

// The chunk names of a PNG, in order.
std::vector<std::string> ChunkNames(const std::vector<uint8_t>& file) {
  std::vector<std::string> names;
  // Steps over the signature, then by length plus 12 for the length, name and CRC. A length that
  // runs past the end just ends the loop, with that chunk's name already listed.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::size_t length = std::size_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
    names.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at + 4), file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    at += 12 + length;
  }
  return names;
}

// Text and profile chunks that each inflate to 7 MB, a thousand of them in a
// file within the size cap, and a true-colour picture's suggested palette:
// checked as chunks and left out, so the decoder never inflates them.
TEST_F(PictureFilesTest, OnlyTheChunksThatMakeThePictureReachTheDecoder) {
  // One repeated letter deflates by about a thousand to one, to some 7 KB, so a thousand copies
  // still make a file of under 8 MB.
  const std::string inflatesTo7Mb = Deflated(std::string(7 << 20, 'a'));
  // Each compressed chunk has the fields its type calls for in front of the stream, such as the
  // keyword, a zero and the method, so a decoder that reached it would go on to inflate it. The
  // strings take explicit lengths because of the zeros inside.
  std::vector<std::string> bombs = {PngChunk("iCCP", std::string("icc\0\0", 5) + inflatesTo7Mb),
                                    PngChunk("iTXt", std::string("Comment\0\1\0\0\0", 12) + inflatesTo7Mb),
                                    PngChunk("tEXt", std::string("Title\0sheet", 11)), PngChunk("gAMA", std::string("\0\0\xb1\x8f", 4))};
  // Together these would inflate to about 7 GB if the kit passed them on.
  for (int i = 0; i < 1000; ++i) bombs.push_back(PngChunk("zTXt", std::string("Comment\0\0", 9) + inflatesTo7Mb));
  const Picture picture = pictures::Pattern(20, 4, kColours);
  struct Case {
    const char* name;
    PngForm form;
    std::vector<std::string> kept;
  };
  // The kept list is exact, in both names and order: the palette stays where the picture is drawn
  // through it, and the two IDAT chunks stay separate.
  const Case cases[] = {
      {"rgb.png", {.keyTransparent = true}, {"IHDR", "tRNS", "IDAT", "IDAT", "IEND"}},
      {"indexed.png", {.colourType = 3, .depth = 4, .keyTransparent = true}, {"IHDR", "PLTE", "tRNS", "IDAT", "IDAT", "IEND"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> chunks = EncodePng(picture, c.form, kKey);
    // These three inserts all go right behind IHDR, so the last one ends up first: the text and
    // profile chunks, then the suggested palette if there is one, then sPLT, then the picture's
    // own chunks.
    chunks.insert(chunks.begin() + 1, PngChunk("sPLT", std::string("p\0\x08", 3)));
    // For an RGB picture a PLTE is merely a suggestion. This one has four colours and must be
    // missing from the rebuilt file, whereas a palette picture already has a PLTE that must stay.
    if (c.form.colourType == 2) chunks.insert(chunks.begin() + 1, PngChunk("PLTE", std::string(12, '\x40')));
    chunks.insert(chunks.begin() + 1, bombs.begin(), bombs.end());  // where a decoder would read them
    const std::string file = PngFile(chunks);
    // Keeps the case meaningful: a file over the cap could be refused for its size and never reach
    // the chunk handling.
    ASSERT_LT(file.size(), std::size_t{8} << 20) << c.name;

    std::vector<uint8_t> rebuilt;
    // An empty string means success here; otherwise the returned text appears in the failure
    // message.
    ASSERT_EQ(kitcore::RebuildPng({file.begin(), file.end()}, rebuilt), "") << c.name;
    EXPECT_EQ(ChunkNames(rebuilt), c.kept) << c.name;
    // Guards against extra data that the name list would not show, since even one of the 7 KB
    // streams would exceed this.
    EXPECT_LT(rebuilt.size(), std::size_t{1000}) << c.name;
    WriteBytes(c.name, file);
    // Loads the same file through the kit as well, so the picture must still draw right, key
    // included, after the extra chunks are gone. A refused file gives an empty list and fails
    // here, with the log as the reason.
    EXPECT_EQ(Drawn(c.name, picture.width, picture.height), Expected(picture)) << c.name << "\n" << LogText();
  }
}

}  // namespace
