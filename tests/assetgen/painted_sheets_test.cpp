// The painted sheets in the build's data folder: their files, grids and
// colour key, and what the day and night sheets show.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tools/assetgen/assetgen.h"

namespace {

using assetgen::Picture;
using assetgen::Rgb;

Picture Load(const std::string& name) {
  Picture picture;
  EXPECT_TRUE(assetgen::ReadBmp(std::string(GAME_DATA_DIR) + "/" + name, picture)) << name;
  return picture;
}

int Luma(Rgb c) { return (c.r * 30 + c.g * 59 + c.b * 11) / 100; }
bool IsKey(Rgb c) { return c == assetgen::kKeyBlue; }

struct SheetGrid {
  const char* file;
  int across, down, tileWidth, tileHeight;
};
// clang-format off
constexpr SheetGrid kSheets[] = {
    {"title.bmp",    3, 3,  96,  96},
    {"frame.bmp",    2, 1,  32,  32},
    {"window1e.bmp", 2, 1, 144, 288},
    {"window2c.bmp", 1, 2, 240, 112},
    {"town's.bmp",  10, 5,  32,  32},
    {"town's_n.bmp",10, 5,  32,  32},
    {"image.bmp",    1, 1, 288, 288},
};
// clang-format on

uint32_t Le(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | uint8_t(bytes[at + i]);
  return value;
}

TEST(PaintedSheets, AreUncompressed24BitBmpsOfExactlyTheirGrid) {
  for (const SheetGrid& sheet : kSheets) {
    SCOPED_TRACE(sheet.file);
    const std::string bytes = testsupport::ReadWholeFile(std::string(GAME_DATA_DIR) + "/" + sheet.file);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Le(bytes, 28, 2), 24u) << "bits per pixel";
    EXPECT_EQ(Le(bytes, 30, 4), 0u) << "compression";
    EXPECT_EQ(int32_t(Le(bytes, 18, 4)), sheet.across * sheet.tileWidth);
    EXPECT_EQ(int32_t(Le(bytes, 22, 4)), sheet.down * sheet.tileHeight);
  }
}

// All are drawn opaque at some time, and the title is also drawn keyed in its
// fade-out: a key-blue pixel there would keep the brightness of the fade-in.
TEST(PaintedSheets, HoldNoKeyBlue) {
  for (const SheetGrid& sheet : kSheets) {
    const Picture picture = Load(sheet.file);
    int keyed = 0;
    for (const Rgb& c : picture.pixels) keyed += IsKey(c);
    EXPECT_EQ(keyed, 0) << sheet.file;
  }
}

// The title as the game places its pieces, in the order it draws them.
struct Place {
  int x, y;
};
constexpr Place kTitlePlaces[9] = {{136, 100}, {224, 100}, {312, 100}, {408, 100}, {88, 204},
                                   {168, 196}, {264, 204}, {352, 196}, {456, 196}};

Rgb PiecePixel(const Picture& title, int piece, int x, int y) {
  return title.at((piece % 3) * 96 + x, (piece / 3) * 96 + y);
}

TEST(PaintedTitle, EveryPieceHoldsALetterClearOfItsEdges) {
  const Picture title = Load("title.bmp");
  ASSERT_EQ(title.width, 288);
  for (int piece = 0; piece < 9; ++piece) {
    SCOPED_TRACE("piece " + std::to_string(piece));
    int gold = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) {
        const Rgb c = PiecePixel(title, piece, x, y);
        if (Luma(c) < 96) continue;
        ++gold;
        // A letter on the piece's edge would be cut off on the screen.
        EXPECT_TRUE(x > 0 && y > 0 && x < 95 && y < 95) << "letter at the edge, " << x << "," << y;
      }
    EXPECT_GT(gold, 300) << "a letter";
  }
}

TEST(PaintedTitle, NoLetterIsHiddenUnderALaterPieceWhenDrawnOpaque) {
  const Picture title = Load("title.bmp");
  Picture screen(640, 480);
  for (int piece = 0; piece < 9; ++piece)
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) screen.at(kTitlePlaces[piece].x + x, kTitlePlaces[piece].y + y) = PiecePixel(title, piece, x, y);
  for (int piece = 0; piece < 9; ++piece)
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) {
        const Rgb c = PiecePixel(title, piece, x, y);
        if (c == Rgb{}) continue;  // nothing of the letter
        ASSERT_EQ(screen.at(kTitlePlaces[piece].x + x, kTitlePlaces[piece].y + y), c)
            << "piece " << piece << " is covered at " << x << "," << y;
      }
}

struct TileStats {
  long luma = 0, red = 0, blue = 0;
};

TileStats Stats(const Picture& sheet, int tile) {
  TileStats s;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const Rgb c = sheet.at((tile % 10) * 32 + x, (tile / 10) * 32 + y);
      s.luma += Luma(c);
      s.red += c.r;
      s.blue += c.b;
    }
  return s;
}

TEST(PaintedGround, NightIsDarkerAndBluerThanDayOnEveryTile) {
  const Picture day = Load("town's.bmp"), night = Load("town's_n.bmp");
  for (int tile = 0; tile < 50; ++tile) {
    const TileStats d = Stats(day, tile), n = Stats(night, tile);
    EXPECT_LT(n.luma, d.luma) << "tile " << tile;
    EXPECT_GT(n.blue, n.red) << "tile " << tile;
  }
}

TEST(PaintedGround, WindowsDoorsAndLampsLightUpAtNight) {
  // Not a plain darkening: somewhere on these tiles night is brighter than day.
  const Picture day = Load("town's.bmp"), night = Load("town's_n.bmp");
  for (const int tile : {9, 11, 19, 20, 21, 36, 43, 45, 48}) {
    int lit = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const int px = (tile % 10) * 32 + x, py = (tile / 10) * 32 + y;
        lit += Luma(night.at(px, py)) > Luma(day.at(px, py)) + 40;
      }
    EXPECT_GE(lit, 8) << "tile " << tile;
  }
}

TEST(PaintedGround, TheFountainRipplesBetweenItsTwoPictures) {
  for (const char* file : {"town's.bmp", "town's_n.bmp"}) {
    const Picture sheet = Load(file);
    int differ = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) differ += !(sheet.at(3 * 32 + x, 3 * 32 + y) == sheet.at(4 * 32 + x, 3 * 32 + y));
    EXPECT_GT(differ, 10) << file;
  }
}

TEST(PaintedPanels, AreDarkEnoughForWhiteText) {
  struct Panel {
    const char* file;
    int x, y, w, h;
  };
  const Panel kPanels[] = {{"window1e.bmp", 0, 0, 144, 288}, {"window1e.bmp", 144, 0, 144, 288},
                           {"window2c.bmp", 0, 0, 240, 112}, {"window2c.bmp", 0, 112, 240, 112}};
  for (const Panel& panel : kPanels) {
    const Picture sheet = Load(panel.file);
    // Inside the border, where the text goes, every pixel leaves white text
    // plainly readable.
    for (int y = panel.y + 12; y < panel.y + panel.h - 12; ++y)
      for (int x = panel.x + 12; x < panel.x + panel.w - 12; ++x)
        ASSERT_LT(Luma(sheet.at(x, y)), 80) << panel.file << " at " << x << "," << y;
  }
  // The hero's name and the assassins' names stand in the side panels' rows
  // 0 to 15, from 16 pixels in: no border runs there, only the dark field
  // between the side bands.
  const Picture sides = Load("window1e.bmp");
  for (const int left : {0, 144})
    for (int y = 0; y < 16; ++y)
      for (int x = left + 8; x < left + 136; ++x)
        ASSERT_LT(Luma(sides.at(x, y)), 80) << "side panel at " << left << ": border at " << x << "," << y;
}

}  // namespace
