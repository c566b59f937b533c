// The sprite and room sheets as the asset generator makes them from the
// sources in assets/sprites/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/assetgen/sprite_test_support.h"
#include "tests/support/files.h"
#include "tools/assetgen/assetgen.h"

namespace {

using assetgen::kKeyBlue;
using assetgen::Picture;
using assetgen::Rgb;
using sprite_test::CutTile;

// What each tile must be: 'f' a figure (key blue at the four corners, something
// drawn), 'o' opaque (no key blue at all), 'b' blank (key blue only).
struct SheetCase {
  const char* file;
  int across, down;
  const char* tiles;
};

// clang-format off
const SheetCase kSheets[] = {
  // file             across down  tiles
  {"oowan.bmp",        8,  1,  "ffffffff"},
  {"oowan_.bmp",       8,  1,  "ffffffff"},
  {"enemy.bmp",        8,  1,  "ffffffff"},
  {"enemy_.bmp",       8,  1,  "ffffffff"},
  {"bishop.bmp",       4,  1,  "ffff"},
  {"citizen1.bmp",     4,  1,  "ffff"},
  {"citizen2.bmp",     4,  1,  "ffff"},
  {"pil.bmp",          4,  1,  "ffff"},
  {"items.bmp",       14,  1,  "ffffffffffffff"},
  {"happen.bmp",       2,  1,  "ff"},
  {"events.bmp",      10,  3,  "oooooooooooooooooooooooooooooo"},
  {"events_n.bmp",    10,  3,  "oooooooooooooooooooooooooooooo"},
  {"events_.bmp",      7,  1,  "ffffbbb"},
  {"events_n_.bmp",    7,  1,  "ffffbbb"},
  // tile 0 is never drawn; the others are drawn over the hero (u)
  {"town's_.bmp",      6,  1,  "buuuuu"},
  {"town's_n_.bmp",    6,  1,  "buuuuu"},
};
// clang-format on

class SpriteSheets : public testing::Test {
 protected:
  void SetUp() override {
    out_ = sprite_test::ScratchDir();
    assetgen::SourceError error;
    ASSERT_TRUE(assetgen::MakeSprites(ASSETS_DIR, out_, error))
        << error.file << ":" << error.line << ": " << error.reason;
  }
  Picture Sheet(const std::string& file) {
    Picture picture;
    EXPECT_TRUE(assetgen::ReadBmp(out_ + "/" + file, picture)) << file << " is missing or not a 24-bit BMP";
    return picture;
  }
  std::string out_;
};

int KeyPixels(const Picture& tile) {
  int n = 0;
  for (const Rgb& pixel : tile.pixels) n += pixel == kKeyBlue;
  return n;
}

TEST_F(SpriteSheets, EachSheetIsCutIntoItsGrid) {
  for (const SheetCase& sheet : kSheets) {
    SCOPED_TRACE(sheet.file);
    const Picture picture = Sheet(sheet.file);
    EXPECT_EQ(picture.width, sheet.across * 32);
    EXPECT_EQ(picture.height, sheet.down * 32);
    EXPECT_EQ(std::string(sheet.tiles).size(), size_t(sheet.across * sheet.down));
  }
}

// A hero standing under a town object (a crown, an awning, the gate, the
// sign) stays in view: it may cover his head, never most of him, and leaves
// his lower half all but free, in every one of his eight pictures.
TEST_F(SpriteSheets, TownObjectsLeaveTheHeroUnderThemInView) {
  const Picture heroes = Sheet("oowan.bmp");
  for (const char* file : {"town's_.bmp", "town's_n_.bmp"}) {
    const Picture objects = Sheet(file);
    for (int k = 1; k < 6; ++k) {
      const Picture object = CutTile(objects, k);
      for (int h = 0; h < 8; ++h) {
        SCOPED_TRACE(std::string(file) + " tile " + std::to_string(k) + " over hero picture " + std::to_string(h));
        const Picture hero = CutTile(heroes, h);
        int shown = 0, hidden = 0, lowerShown = 0, lowerHidden = 0;
        for (int y = 0; y < 32; ++y)
          for (int x = 0; x < 32; ++x) {
            if (hero.at(x, y) == kKeyBlue) continue;
            const bool covered = object.at(x, y) != kKeyBlue;
            (covered ? hidden : shown) += 1;
            if (y >= 16) (covered ? lowerHidden : lowerShown) += 1;
          }
        EXPECT_GT(shown, hidden) << "most of him is covered";
        EXPECT_GE(lowerShown, 9 * lowerHidden) << "his lower half is covered";
      }
    }
  }
}

TEST_F(SpriteSheets, KeyBlueStandsOnlyWhereAPictureIsTransparent) {
  for (const SheetCase& sheet : kSheets) {
    const Picture picture = Sheet(sheet.file);
    if (picture.width != sheet.across * 32 || picture.height != sheet.down * 32) continue;
    for (int k = 0; sheet.tiles[k]; ++k) {
      SCOPED_TRACE(std::string(sheet.file) + " tile " + std::to_string(k));
      const Picture tile = CutTile(picture, k);
      const int key = KeyPixels(tile);
      switch (sheet.tiles[k]) {
        case 'o':
          EXPECT_EQ(key, 0);
          break;
        case 'b':
          EXPECT_EQ(key, 32 * 32);
          break;
        case 'u':  // how much of the hero it leaves: TownObjectsLeaveTheHeroUnderThemInView
          EXPECT_GE(32 * 32 - key, 100) << "hardly anything is drawn";
          break;
        case 'f':
          EXPECT_EQ(tile.at(0, 0), kKeyBlue);
          EXPECT_EQ(tile.at(31, 0), kKeyBlue);
          EXPECT_EQ(tile.at(0, 31), kKeyBlue);
          EXPECT_EQ(tile.at(31, 31), kKeyBlue);
          EXPECT_GE(32 * 32 - key, 8) << "hardly anything is drawn";
          break;
      }
    }
  }
}

// The screen has 16 bits a pixel (5 red, 6 green, 5 blue). A colour off those
// steps would be rounded there: two shades could merge, and a blue near the
// key could turn transparent.
TEST_F(SpriteSheets, EveryColourShowsUnchangedOnASixteenBitScreen) {
  for (const SheetCase& sheet : kSheets) {
    SCOPED_TRACE(sheet.file);
    const Picture picture = Sheet(sheet.file);
    int off = 0;
    for (const Rgb& c : picture.pixels) {
      if (c == kKeyBlue) continue;
      const bool exact = c.r % 8 == 0 && c.g % 4 == 0 && c.b % 8 == 0;
      const bool likeKey = c.r < 8 && c.g < 4 && c.b >= 248;
      if (!exact || likeKey) {
        if (++off <= 3) ADD_FAILURE() << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b);
      }
    }
    EXPECT_EQ(off, 0);
  }
}

// Every pose of a sheet is a picture of its own: two walking steps that were
// the same would not walk, a hurt picture like the normal one would not show.
TEST_F(SpriteSheets, PosesAndTheirHurtPicturesDiffer) {
  struct Pair {
    const char* sheet;
    int a;
    const char* otherSheet;
    int b;
  };
  std::vector<Pair> pairs;
  for (const char* sheet : {"oowan.bmp", "enemy.bmp"})
    for (int pose = 0; pose < 4; ++pose) pairs.push_back({sheet, 2 * pose, sheet, 2 * pose + 1});
  for (int k = 0; k < 8; ++k) {
    pairs.push_back({"oowan.bmp", k, "oowan_.bmp", k});
    pairs.push_back({"enemy.bmp", k, "enemy_.bmp", k});
  }
  for (const char* sheet : {"bishop.bmp", "citizen1.bmp", "citizen2.bmp", "pil.bmp"})
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) pairs.push_back({sheet, a, sheet, b});
  for (int k = 0; k < 13; ++k) pairs.push_back({"items.bmp", k, "items.bmp", 13});
  pairs.push_back({"happen.bmp", 0, "happen.bmp", 1});
  pairs.push_back({"town's_.bmp", 3, "town's_.bmp", 4});
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(std::string(pair.sheet) + " " + std::to_string(pair.a) + " / " + pair.otherSheet + " " +
                 std::to_string(pair.b));
    EXPECT_NE(CutTile(Sheet(pair.sheet), pair.a).pixels, CutTile(Sheet(pair.otherSheet), pair.b).pixels);
  }
}

bool Warm(const Rgb& c) { return c.r >= 200 && c.g >= 120 && c.b <= 120; }
bool BlueNight(const Rgb& c) { return c.b > c.r && c.b > c.g; }

// The night sheets are the same scenes under a deep blue sky, with lamps and
// candles still burning warm; the day sheets are not blue.
TEST_F(SpriteSheets, NightIsDeepBlueWithWarmLights) {
  struct NightCase {
    const char* day;
    const char* night;
    std::vector<int> litTiles;
  };
  const NightCase cases[] = {
      {"events.bmp", "events_n.bmp", {1}},
      {"town's_.bmp", "town's_n_.bmp", {3, 4}},
      {"events_.bmp", "events_n_.bmp", {}},
  };
  for (const NightCase& c : cases) {
    SCOPED_TRACE(c.night);
    const Picture day = Sheet(c.day), night = Sheet(c.night);
    ASSERT_EQ(day.width, night.width);
    ASSERT_EQ(day.height, night.height);
    int blueDay = 0, blueNight = 0, drawn = 0;
    for (size_t i = 0; i < night.pixels.size(); ++i) {
      if (night.pixels[i] == kKeyBlue) {
        EXPECT_EQ(day.pixels[i], kKeyBlue) << "night and day differ in shape at pixel " << i;
        continue;
      }
      ++drawn;
      blueDay += BlueNight(day.pixels[i]);
      blueNight += BlueNight(night.pixels[i]);
    }
    EXPECT_GT(blueNight, drawn * 8 / 10);
    EXPECT_LT(blueDay, drawn * 3 / 10);
    for (int k : c.litTiles) {
      const Picture dayTile = CutTile(day, k), nightTile = CutTile(night, k);
      int warm = 0;
      for (const Rgb& pixel : nightTile.pixels) warm += Warm(pixel);
      EXPECT_GE(warm, 4) << "tile " << k << " has no light burning at night";
    }
  }
}

// The sixteen ring tiles laid out as the ring hall lays them (clockwise from
// the top-left corner of the 5x5 block, floor inside) show one closed ring:
// what differs from the floor is one connected piece that shuts the centre off
// from the block's edge, and every ring tile holds a part of it.
TEST_F(SpriteSheets, RingTilesFormOneRingAroundAFreeCentre) {
  // clang-format off
  const int block[5][5] = {
    { 6,  7,  8,  9, 10},
    {21,  0,  0,  0, 11},
    {20,  0,  0,  0, 12},
    {19,  0,  0,  0, 13},
    {18, 17, 16, 15, 14},
  };
  // clang-format on
  for (const char* file : {"events.bmp", "events_n.bmp"}) {
    SCOPED_TRACE(file);
    const Picture sheet = Sheet(file);
    const Picture floor = CutTile(sheet, 0);
    constexpr int kSide = 160;
    std::vector<int> ring(kSide * kSide, 0);  // 1 where the ring is drawn
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 5; ++col) {
        const Picture tile = CutTile(sheet, block[row][col]);
        int drawn = 0;
        for (int y = 0; y < 32; ++y)
          for (int x = 0; x < 32; ++x)
            if (tile.at(x, y) != floor.at(x, y)) {
              ring[size_t((row * 32 + y) * kSide + col * 32 + x)] = 1;
              ++drawn;
            }
        if (block[row][col] != 0) {
          EXPECT_GT(drawn, 8) << "ring tile " << block[row][col] << " shows no ring";
        }
      }
    // Flood from a seed through cells whose ring flag equals `value`.
    auto flood = [&](int seed, int value) {
      std::vector<int> seen(ring.size(), 0), todo{seed};
      seen[size_t(seed)] = 1;
      while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        const int x = at % kSide, y = at / kSide;
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[1] < 0 || n[0] >= kSide || n[1] >= kSide) continue;
          const int i = n[1] * kSide + n[0];
          if (!seen[size_t(i)] && ring[size_t(i)] == value) {
            seen[size_t(i)] = 1;
            todo.push_back(i);
          }
        }
      }
      return seen;
    };
    const int centre = 80 * kSide + 80;
    ASSERT_EQ(ring[size_t(centre)], 0);
    const std::vector<int> inside = flood(centre, 0);
    for (int i = 0; i < kSide; ++i) {
      EXPECT_FALSE(inside[size_t(i)]) << "the centre reaches the top edge";
      EXPECT_FALSE(inside[size_t((kSide - 1) * kSide + i)]) << "the centre reaches the bottom edge";
      EXPECT_FALSE(inside[size_t(i * kSide)]) << "the centre reaches the left edge";
      EXPECT_FALSE(inside[size_t(i * kSide + kSide - 1)]) << "the centre reaches the right edge";
    }
    int first = -1, total = 0;
    for (size_t i = 0; i < ring.size(); ++i)
      if (ring[i]) {
        if (first < 0) first = int(i);
        ++total;
      }
    ASSERT_GE(first, 0);
    const std::vector<int> piece = flood(first, 1);
    int connected = 0;
    for (int v : piece) connected += v;
    EXPECT_EQ(connected, total) << "the ring falls into pieces";
  }
}

bool Skin(const Rgb& c) { return (c.r == 248 && c.g == 200 && c.b == 152) || (c.r == 208 && c.g == 144 && c.b == 104); }

// A person turns to the way the hero pushes and shows picture facing - 1, so
// the pictures must look back at him: 0 the front (the face, for a push up
// from below), 1 the back, 2 looking left (a push right from its left), 3
// looking right.
TEST_F(SpriteSheets, PeopleLookBackAtTheHeroWhoPushesThem) {
  for (const char* file : {"bishop.bmp", "citizen1.bmp", "citizen2.bmp", "pil.bmp"}) {
    SCOPED_TRACE(file);
    const Picture sheet = Sheet(file);
    int skin[4] = {};
    double skinX[4] = {};
    for (int k = 0; k < 4; ++k) {
      const Picture tile = CutTile(sheet, k);
      for (int y = 0; y < 16; ++y)  // the head
        for (int x = 0; x < 32; ++x)
          if (Skin(tile.at(x, y))) {
            ++skin[k];
            skinX[k] += x;
          }
      if (skin[k] > 0) skinX[k] /= skin[k];
    }
    EXPECT_GT(skin[0], skin[2]) << "the front shows the most face";
    EXPECT_GT(skin[0], skin[3]);
    EXPECT_LT(skin[1], skin[2]) << "the back shows the least";
    EXPECT_LT(skin[1], skin[3]);
    EXPECT_LT(skinX[2], skinX[0]) << "picture 2 looks left";
    EXPECT_GT(skinX[3], skinX[0]) << "picture 3 looks right";
  }
}

using testsupport::ReadWholeFile;

TEST_F(SpriteSheets, EveryRunWritesTheSameBytes) {
  const std::string again = out_ + "/again";
  assetgen::SourceError error;
  ASSERT_TRUE(assetgen::MakeSprites(ASSETS_DIR, again, error)) << error.reason;
  for (const SheetCase& sheet : kSheets) {
    SCOPED_TRACE(sheet.file);
    const std::string first = ReadWholeFile(out_ + "/" + sheet.file);
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == ReadWholeFile(again + "/" + sheet.file));
  }
}

}  // namespace
