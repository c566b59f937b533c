// Pictures: cutting sheets into tiles, the colour key each picture keeps,
// the handle rules, load failures, and copying the screen into a picture.
#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/kit.h"
#include "kit/script/script_device.h"
#include "tests/kit/kit_test_support.h"
#include "tests/kit/picture_encoders.h"

namespace {

constexpr Rgb kBlue = {0, 0, 255};
constexpr Rgb kNearBlue = {0, 0, 254};  // packs to the same 16 bits as pure blue
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGreen = {0, 255, 0};
constexpr Rgb kWhite = {255, 255, 255};

class PicturesTest : public KitTest {
 protected:
  // Paints the back buffer's box in one colour and makes it the draw target.
  void Paint(int x1, int y1, int x2, int y2, Rgb colour) {
    // The selection outlasts the call, so a DrawImage or CopyTargetToImage that follows works on
    // the back buffer too. The box leaves out x2 and y2: 10 to 12 fills 10 and 11.
    SelectDrawTarget(kBackBuffer);
    DrawRect(x1, y1, x2, y2, PackColor(colour.red, colour.green, colour.blue), 1);
  }
  uint16_t Back(int x, int y) { return script::PixelAt(false, x, y); }

  ImageHandle LoadOne(const std::string& file) {
    ImageHandle handle = 0;
    // Cuts one 4 x 1 tile. An EXPECT is used because a gtest ASSERT cannot stand in a function
    // that returns a value; after a failed load the test goes on with handle 0.
    EXPECT_EQ(LoadImageTiles(file.c_str(), 1, 1, 1, 4, 1, &handle, 0), 0) << LogText();
    return handle;
  }
};

TEST_F(PicturesTest, ColourKeyLeavesOutOnlyExactKeyPixelsWhenAsked) {
  WriteBmp("key.bmp", 4, 1, {kBlue, kNearBlue, kRed, kBlue});
  SetTransparentColor(0, 0, 255);
  ImageHandle picture = LoadOne("key.bmp");
  // Guards the test's premise. Both blues keep 31 in their five blue bits and pack to 0x001F, so a
  // key compared after packing would drop the near blue too. With it still drawn under flag 1, the
  // comparison must use the full 8-bit channels.
  ASSERT_EQ(Packed(kBlue), Packed(kNearBlue));

  struct Case {
    int flag;
    uint16_t expected[4];
  };
  const uint16_t green = Packed(kGreen);
  const Case cases[] = {
      {1, {green, Packed(kNearBlue), Packed(kRed), green}},
      {0, {Packed(kBlue), Packed(kNearBlue), Packed(kRed), Packed(kBlue)}},
  };
  for (const Case& c : cases) {
    Paint(0, 0, kScreenWidth, kScreenHeight, kGreen);
    ASSERT_EQ(DrawImage(10, 20, picture, c.flag), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Back(10 + i, 20), c.expected[i]) << "flag " << c.flag << " pixel " << i;
    EXPECT_EQ(Back(14, 20), green) << "drawn past the picture's right edge";
  }
}

TEST_F(PicturesTest, EachPictureKeepsTheKeyInForceWhenItWasMade) {
  WriteBmp("key.bmp", 4, 1, {kBlue, kRed, kWhite, kWhite});
  SetTransparentColor(0, 0, 255);
  ImageHandle blueKeyed = LoadOne("key.bmp");
  // Changing the key now must not reach blueKeyed. If the key were looked up at drawing time, both
  // pictures would be drawn with the red key, and (0,0) would come out blue and (1,0) green.
  SetTransparentColor(255, 0, 0);
  ImageHandle redKeyed = LoadOne("key.bmp");

  Paint(0, 0, 100, 100, kGreen);
  DrawImage(0, 0, blueKeyed, 1);
  DrawImage(0, 1, redKeyed, 1);
  EXPECT_EQ(Back(0, 0), Packed(kGreen));
  EXPECT_EQ(Back(1, 0), Packed(kRed));
  EXPECT_EQ(Back(0, 1), Packed(kBlue));
  EXPECT_EQ(Back(1, 1), Packed(kGreen));
}

TEST_F(PicturesTest, SheetIsCutRowByRowIntoTheAskedNumberOfTiles) {
  // A 3 x 2 grid of 2 x 2 tiles; tile k is filled with grey level 10 k.
  std::vector<Rgb> pixels(6 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // y / 2 * 3 + x / 2 numbers the tiles from left to right, then down: pixel (4,3) is in tile
      // 1 * 3 + 2 = 5 and gets level 50. Steps of 10 stay distinct after packing, which keeps the
      // top five or six bits of a channel.
      auto level = static_cast<uint8_t>(10 * (y / 2 * 3 + x / 2));
      pixels[y * 6 + x] = {level, level, level};
    }
  WriteBmp("sheet.bmp", 6, 4, pixels);
  ImageHandle handles[6] = {0, 0, 0, 0, 0, 77};
  ASSERT_EQ(LoadImageTiles("sheet.bmp", 5, 3, 2, 2, 2, handles, 0), 0);
  EXPECT_EQ(handles[5], 77) << "only the asked number of tiles is stored";

  SelectDrawTarget(kBackBuffer);
  for (int k = 0; k < 5; ++k) {
    ASSERT_NE(handles[k], 0);
    ASSERT_EQ(DrawImage(100, 100, handles[k], 0), 0);
    auto level = static_cast<uint8_t>(10 * k);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(Back(100 + dx, 100 + dy), Packed({level, level, level})) << "tile " << k;
  }
}

TEST_F(PicturesTest, BackslashPathsAndPngPicturesLoad) {
  std::filesystem::create_directory("data");
  WritePng("data/pic.png", 4, 1, {kRed, kGreen, kWhite, kRed});
  ImageHandle picture = LoadOne("data\\pic.png");
  SelectDrawTarget(kBackBuffer);
  DrawImage(0, 0, picture, 0);
  EXPECT_EQ(Back(1, 0), Packed(kGreen));
  EXPECT_EQ(Back(2, 0), Packed(kWhite));
}

TEST_F(PicturesTest, FailedLoadsLeaveHandlesUntouchedAndSayWhyInTheLog) {
  WriteBytes("corrupt.bmp", "BM this is not a picture at all");
  WriteBmp("small.bmp", 64, 32, std::vector<Rgb>(64 * 32, kRed));
  struct Case {
    const char* file;
    int tiles, across, down, size;
    const char* reason;
  };
  // Each small.bmp case breaks one rule and keeps the other. Nine tiles match a 3x3 grid, but 3 *
  // 96 = 288 pixels are needed each way. Two tiles of 16 need just 32x16, which fits, but a 2x1
  // grid cannot give three tiles.
  const Case cases[] = {
      {"missing.bmp", 1, 1, 1, 8, "\"missing.bmp\": file not found"},
      {"corrupt.bmp", 1, 1, 1, 8, "\"corrupt.bmp\": "},
      {"small.bmp", 9, 3, 3, 96, "\"small.bmp\": picture 64x32 is smaller than the grid 3x3 of 96x96"},
      {"small.bmp", 3, 2, 1, 16, "\"small.bmp\": 3 tiles asked of a grid 2x1"},
  };
  for (const Case& c : cases) {
    ImageHandle handles[9];
    std::fill(std::begin(handles), std::end(handles), 55);
    EXPECT_NE(LoadImageTiles(c.file, c.tiles, c.across, c.down, c.size, c.size, handles, 0), 0) << c.file;
    EXPECT_TRUE(std::all_of(std::begin(handles), std::end(handles), [](int h) { return h == 55; })) << c.file;
    EXPECT_NE(LogText().find(c.reason), std::string::npos) << "no line '" << c.reason << "' in:\n" << LogText();
  }
}

// Sizes are read from the header before anything is decoded: a header that
// claims a huge picture costs nothing and is named in the log.
TEST_F(PicturesTest, BadHeadersAreRefusedBeforeDecoding) {
  // Overwrites bytes in place and keeps the file's length, so the fields behind them stay where
  // they are. An empty string changes nothing, which is how bmp below gets a plain copy of the
  // file.
  auto patched = [](const std::string& file, std::size_t at, std::string bytes) {
    std::string whole = testsupport::ReadWholeFile(file);
    whole.replace(at, bytes.size(), bytes);
    return whole;
  };
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  auto le16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
  WriteBmp("good.bmp", 8, 8, std::vector<Rgb>(64, kRed));
  WritePng("good.png", 8, 8, std::vector<Rgb>(64, kRed));
  const std::string bmp = patched("good.bmp", 0, "");
  // An 8x8 BMP of zeros with a 40-byte header: `tables` (bit masks, palette)
  // follow the header, the pixels start at pixelsAt.
  auto bmpOf = [&](int bits, uint32_t compression, uint32_t colours, const std::string& tables, uint32_t pixelsAt) {
    // Rows are padded to whole groups of 4 bytes: at 8 bits, (64 + 31) / 32 * 4 is 8 bytes a row,
    // and at 16 bits it is 16, so the eight rows take 64 or 128 bytes.
    const uint32_t pixelBytes = (8 * bits + 31) / 32 * 4 * 8;
    std::string file = "BM" + le32(pixelsAt + pixelBytes) + le32(0) + le32(pixelsAt) + le32(40) + le32(8) + le32(8) +
                       le16(1) + le16(bits) + le32(compression) + le32(pixelBytes) + le32(2835) + le32(2835) +
                       le32(colours) + le32(0) + tables;
    file.resize(pixelsAt, '\0');
    return file + std::string(pixelBytes, '\0');
  };
  // The length is given because the text holds zero bytes; built from the pointer alone, the
  // string would end at the first one.
  const std::string redFirst = std::string("\0\0\xff\0", 4);  // palette colours are stored B, G, R, 0
  const std::string palette16 = redFirst + std::string(15 * 4, '\0');
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  // The numbers in the reasons follow from the bytes. Byte 24 is the third byte of the height, so
  // 0x7a there gives 8 + 122 * 65536 = 7995400. An 8x8 picture at 24 bits has 192 pixel bytes, and
  // 30 fewer leaves 162. A colour count of 0 at 8 bits means 256 entries: 54 + 256 * 4 = 1078.
  // Three masks of 4 bytes end at 54 + 12 = 66. The PNG's checksums are renewed so that its width
  // is what gets it refused.
  const Case cases[] = {
      {"wide.bmp", patched("good.bmp", 18, le32(30000) + le32(30000)), "picture 30000x30000 is not within"},
      {"tall.bmp", patched("good.bmp", 24, "\x7a"), "picture 8x7995400 is not within"},
      {"zero.bmp", patched("good.bmp", 18, le32(0)), "picture 0x8 is not within"},
      {"short.bmp", bmp.substr(0, bmp.size() - 30), "the file holds 162 bytes of pixels, not the 192 of a 8x8"},
      {"offset.bmp", patched("good.bmp", 10, le32(1 << 20)), "the pixel data would start beyond the end"},
      {"too_wide.bmp", patched("good.bmp", 18, le32(1025)), "picture 1025x8 is not within 1x1 to 1024x1024"},
      {"offset0.bmp", patched("good.bmp", 10, le32(0)),
       "the pixel data would start at byte 0, inside the header and palette that end at byte 54"},
      {"offset1.bmp", patched("good.bmp", 10, le32(1)), "the pixel data would start at byte 1, inside"},
      {"offset53.bmp", patched("good.bmp", 10, le32(53)), "the pixel data would start at byte 53, inside"},
      {"huge_palette.bmp", bmpOf(8, 0, 0x7fffffff, palette16, 54 + 16 * 4),
       "it claims 2147483647 palette colours, more than the 256 that 8 bits per pixel can choose from"},
      {"over_palette.bmp", bmpOf(8, 0, 0, palette16, 54 + 16 * 4),
       "the pixel data would start at byte 118, inside the header and palette that end at byte 1078"},
      {"over_masks.bmp", bmpOf(16, 3, 0, "", 54),
       "the pixel data would start at byte 54, inside the header and palette that end at byte 66"},
      {"wide.png", pictures::WithPngCrcs(patched("good.png", 16, be32(30000))), "picture 30000x8 is not within"},
      {"gif.bmp", "GIF89a\x08\x00\x08\x00", "not a BMP or PNG picture"},
  };
  for (const Case& c : cases) {
    WriteBytes(c.file, c.bytes);
    ImageHandle handle = 55;
    EXPECT_NE(LoadImageTiles(c.file, 1, 1, 1, 8, 8, &handle, 0), 0) << c.file;
    EXPECT_EQ(handle, 55) << c.file;
    EXPECT_NE(LogText().find(std::string("\"") + c.file + "\": " + c.reason), std::string::npos)
        << "no line for " << c.file << " with '" << c.reason << "' in:\n" << LogText();
  }
  // Rows stored from the top (a negative height), a palette of only the
  // colours used, bit masks after the header and the largest size are good.
  WriteBytes("top_down.bmp", patched("good.bmp", 22, le32(uint32_t(-8))));
  // The pixel bytes are zero and so pick palette entry 0, which is red. With 16 colours declared,
  // the palette ends at byte 118, just where the pixels start.
  WriteBytes("palette16.bmp", bmpOf(8, 0, 16, palette16, 54 + 16 * 4));
  // Rows stored from the bottom: pixel (7,7) is the first row's last, red by the masks.
  std::string masks = bmpOf(16, 3, 0, le32(0xf800) + le32(0x07e0) + le32(0x001f), 66);
  // A row is 8 * 2 = 16 bytes without padding, so the first stored row's last pixel begins at byte
  // 66 + 14 = 80. The other pixels stay black, so a reader that had the row order wrong would not
  // find red at (7,7).
  masks.replace(66 + 7 * 2, 2, le16(0xf800));
  WriteBytes("masks.bmp", masks);
  WriteBmp("largest.bmp", 1024, 1024, [](int, int) { return kRed; });
  for (const char* file : {"good.bmp", "good.png", "top_down.bmp", "palette16.bmp", "masks.bmp", "largest.bmp"}) {
    ImageHandle handle = 0;
    EXPECT_EQ(LoadImageTiles(file, 1, 1, 1, 8, 8, &handle, 0), 0) << file << "\n" << LogText();
    SelectDrawTarget(kBackBuffer);
    // Without the clear, the red pixel that the file before drew at (7,7) would let the next one
    // pass unseen.
    ClearDrawTarget();
    DrawImage(0, 0, handle, 0);
    EXPECT_EQ(Back(7, 7), Packed(kRed)) << file;
  }
}

TEST_F(PicturesTest, OnlyHandlesTheKitMadeAndStillHoldsDrawAnything) {
  WriteBmp("pic.bmp", 4, 1, std::vector<Rgb>(4, kRed));
  ImageHandle loaded = LoadOne("pic.bmp");
  ImageHandle blank = CreateBlankImage(48, 16, 0);
  EXPECT_NE(loaded, 0);
  EXPECT_NE(blank, 0);
  EXPECT_NE(loaded, blank);

  EndKit();  // releases every picture
  ASSERT_EQ(InitKit(), 0);
  // A picture made after the restart must get a fresh number. If numbers were handed out again, a
  // handle kept from before EndKit would draw the new picture instead of being refused.
  ImageHandle later = CreateBlankImage(4, 4, 0);
  EXPECT_NE(later, loaded);
  EXPECT_NE(later, blank);

  Paint(0, 0, 64, 64, kGreen);
  for (ImageHandle handle : {0, -1, loaded, blank, later + 1, 9999, INT_MAX}) {
    EXPECT_NE(DrawImage(0, 0, handle, 0), 0) << "handle " << handle;
    EXPECT_EQ(Back(0, 0), Packed(kGreen)) << "handle " << handle << " drew";
  }
}

TEST_F(PicturesTest, CopyTargetTakesTheBoxWithoutRightAndBottomEdges) {
  // The key has to be set before CreateBlankImage, since a picture keeps the one in force when it
  // is made; patch then treats blue as transparent.
  SetTransparentColor(0, 0, 255);
  Paint(0, 0, 200, 200, kGreen);
  Paint(10, 10, 12, 12, kRed);      // the box's own pixels
  Paint(11, 11, 12, 12, kBlue);     // becomes transparent in the copy
  Paint(12, 10, 13, 13, kWhite);    // right edge column, left out
  Paint(10, 12, 13, 13, kWhite);    // bottom edge row, left out
  // One pixel wider and taller than the 2 x 2 box, so a copy that took in column 12 or row 12
  // would leave white in the patch's last column or row.
  ImageHandle patch = CreateBlankImage(3, 3, 0);
  ASSERT_EQ(CopyTargetToImage(10, 10, 12, 12, patch, 1), 0);

  // Flag 0 shows what was copied: the 2 x 2 box; the rest stays blank black.
  DrawImage(100, 100, patch, 0);
  EXPECT_EQ(Back(100, 100), Packed(kRed));
  EXPECT_EQ(Back(101, 101), Packed(kBlue));
  EXPECT_EQ(Back(102, 100), 0) << "right edge copied";
  EXPECT_EQ(Back(100, 102), 0) << "bottom edge copied";
  // Flag 1 leaves out the copied key pixel.
  Paint(150, 150, 160, 160, kWhite);
  DrawImage(150, 150, patch, 1);
  EXPECT_EQ(Back(150, 150), Packed(kRed));
  EXPECT_EQ(Back(151, 151), Packed(kWhite));

  EXPECT_NE(CopyTargetToImage(0, 0, 2, 2, 0, 1), 0);
}

TEST_F(PicturesTest, CopyTargetTakesOnlyThePartOfTheBoxOnTheBuffer) {
  Paint(0, 0, kScreenWidth, kScreenHeight, kGreen);
  Paint(0, 0, 1, 1, kRed);
  ImageHandle patch = CreateBlankImage(3, 3, 0);
  struct Case {
    int x1, y1, x2, y2;
  };
  // Wholly off the buffer, however far: the picture stays black.
  const Case offBuffer[] = {
      {kScreenWidth, 0, kScreenWidth + 3, 3}, {0, kScreenHeight, 3, kScreenHeight + 3},
      {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN + 3, INT_MIN + 3},
      {INT_MIN, 0, INT_MIN + 3, 3},
  };
  // These cases come before the corner copy because they need the patch still black. A box wholly
  // outside counts as success with nothing copied.
  for (const Case& c : offBuffer) {
    EXPECT_EQ(CopyTargetToImage(c.x1, c.y1, c.x2, c.y2, patch, 1), 0);
    DrawImage(100, 100, patch, 0);
    EXPECT_EQ(Back(100, 100), 0) << c.x1 << "," << c.y1;
  }
  // Over the top-left corner: the buffer's pixel (0,0) lands at (1,1).
  ASSERT_EQ(CopyTargetToImage(-1, -1, 2, 2, patch, 1), 0);
  DrawImage(100, 100, patch, 0);
  EXPECT_EQ(Back(100, 100), 0);
  EXPECT_EQ(Back(101, 101), Packed(kRed));
  EXPECT_EQ(Back(102, 102), Packed(kGreen));
}

TEST_F(PicturesTest, PicturesAreClippedAtEveryEdgeOfTheBuffer) {
  WriteBmp("pic.bmp", 4, 1, {kRed, kGreen, kWhite, kBlue});
  ImageHandle picture = LoadOne("pic.bmp");
  SelectDrawTarget(kBackBuffer);
  ClearDrawTarget();
  DrawImage(-2, 0, picture, 0);
  EXPECT_EQ(Back(0, 0), Packed(kWhite));
  DrawImage(kScreenWidth - 1, kScreenHeight - 1, picture, 0);
  EXPECT_EQ(Back(kScreenWidth - 1, kScreenHeight - 1), Packed(kRed));
  // Each position puts the 4 x 1 picture wholly outside: at x = -4 its last column is -1. That
  // still counts as success. At INT_MAX - 1, x + 4 does not fit in an int, so the clipping must
  // not work it out as one.
  for (auto [x, y] : {std::pair{-4, 0}, {kScreenWidth, 0}, {0, -1}, {0, kScreenHeight}, {INT_MIN / 2, INT_MAX / 2},
                        {INT_MAX - 1, 0}, {0, INT_MAX - 1}, {INT_MIN, INT_MIN}})
    EXPECT_EQ(DrawImage(x, y, picture, 0), 0);
}

TEST_F(PicturesTest, TintScalesEveryChannelOfPicturesBoxesAndText) {
  WriteBmp("white.bmp", 4, 1, std::vector<Rgb>(4, kWhite));
  ImageHandle white = LoadOne("white.bmp");
  struct Case {
    int red, green, blue;
    uint16_t expected;
  };
  const Case cases[] = {
      {255, 255, 255, 0xFFFF},
      {0, 0, 0, 0x0000},
      {255, 0, 255, 0xF81F},
      {128, 128, 128, Packed({128, 128, 128})},
      {255, 64, 0, Packed({255, 64, 0})},
  };
  for (const Case& c : cases) {
    SelectDrawTarget(kBackBuffer);
    SetDrawTint(255, 255, 255);
    ClearDrawTarget();
    SetDrawTint(c.red, c.green, c.blue);
    DrawImage(0, 0, white, 0);
    DrawRect(0, 10, 4, 11, PackColor(255, 255, 255), 1);
    DrawTextAt(0, 20, "\x81\xa1", PackColor(255, 255, 255), 0);  // a filled square
    EXPECT_EQ(Back(0, 0), c.expected) << "picture, tint " << c.red;
    EXPECT_EQ(Back(0, 10), c.expected) << "box, tint " << c.red;
    // The glyph's outline is not fixed here, so the whole 16 x 16 cell is scanned: each pixel must
    // be black or exactly the expected colour. Under tint 0 the text is black on black, so
    // textSeen must stay false.
    bool textSeen = false, otherColour = false;
    for (int y = 20; y < 36; ++y)
      for (int x = 0; x < 16; ++x) {
        uint16_t pixel = Back(x, y);
        textSeen |= pixel == c.expected && pixel != 0;
        otherColour |= pixel != 0 && pixel != c.expected;
      }
    EXPECT_EQ(textSeen, c.expected != 0) << "text, tint " << c.red;
    EXPECT_FALSE(otherColour) << "text, tint " << c.red;
  }
}

}  // namespace
