// The town's drawing passes, their animations, the blocked sides and the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/state.h"
#include "game/town/hero.h"
#include "game/town/town_draw.h"
#include "game/town/town_layers.h"
#include "tests/support/game_test.h"
#include "kit/script/script_device.h"

namespace {

using gametest::IndexShownAt;

class TownDrawTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    gametest::StartKit();
    gametest::MakeIndexedSheet(townTilesDay, 50);
    gametest::MakeIndexedSheet(objectTilesDay, 6);
    gametest::MakeIndexedSheet(markerPictures, 2);
    SelectTileSets();
  }
};

// Screen position of a town cell in the window around the hero.
int CellX(int col) { return 176 + 32 * (col - heroTownCol + 4) + 16; }
int CellY(int row) { return 32 * (row - heroTownRow + 4) + 16; }

struct AnimationCase {
  std::string name;
  void (*pass)();
  int sheetSize;
  int heroRow, heroCol;  // where the hero stands
  int row, col;          // the animated cell
  int picture;           // the cell shows this picture and the next in turn
  int hold;              // calls each picture stays
};
void PrintTo(const AnimationCase& c, std::ostream* out) { *out << c.name; }

class Animation : public TownDrawTest, public ::testing::WithParamInterface<AnimationCase> {};

// The animations run on for the whole process, so a test meets them at any
// phase: after the first change every picture stays exactly `hold` calls.
TEST_P(Animation, ShowsEachPictureForItsPeriod) {
  const AnimationCase& c = GetParam();
  storyVars[kStoryMarkerShown] = 1;
  heroTownRow = c.heroRow;
  heroTownCol = c.heroCol;
  std::vector<std::pair<int, int>> runs;  // picture shown, for how many calls
  for (int k = 0; k < 3 * c.hold + 2; ++k) {
    ClearDrawTarget();
    c.pass();
    const int shown = IndexShownAt(CellX(c.col), CellY(c.row), c.sheetSize);
    ASSERT_TRUE(shown == c.picture || shown == c.picture + 1) << "call " << k << " shows " << shown;
    if (runs.empty() || runs.back().first != shown)
      runs.push_back({shown, 1});
    else
      ++runs.back().second;
  }
  ASSERT_GE(runs.size(), 3u);
  EXPECT_LE(runs.front().second, c.hold);
  for (size_t r = 1; r + 1 < runs.size(); ++r) EXPECT_EQ(runs[r].second, c.hold) << "run " << r;
  EXPECT_LE(runs.back().second, c.hold);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TownDraw, Animation, ::testing::Values(
    // The water by the ring hall, four cells below the hero.
    AnimationCase{"Water", DrawTownGround, 50, 26, 26, 30, 26, 33, 4},
    AnimationCase{"Object", DrawTownObjects, 6, 16, 23, 16, 23, 3, 21},
    AnimationCase{"ObjectAtWindowCorner", DrawTownObjects, 6, 11, 14, 15, 10, 3, 21},
    AnimationCase{"Marker", DrawTownMarkers, 2, 8, 23, 8, 23, 0, 1}),
    [](const ::testing::TestParamInfo<AnimationCase>& info) { return info.param.name; });
// clang-format on

TEST_F(TownDrawTest, HiddenMarkerStillBlinks) {
  heroTownRow = 8;
  heroTownCol = 23;
  const int x = CellX(23), y = CellY(8);
  // The blink runs on for the whole process: it is met at any phase.
  storyVars[kStoryMarkerShown] = 1;
  DrawTownMarkers();
  const int before = IndexShownAt(x, y, 2);
  ASSERT_NE(before, -1);
  ClearDrawTarget();
  storyVars[kStoryMarkerShown] = 0;
  DrawTownMarkers();
  EXPECT_EQ(IndexShownAt(x, y, 2), -1);
  storyVars[kStoryMarkerShown] = 1;
  DrawTownMarkers();
  EXPECT_EQ(IndexShownAt(x, y, 2), before) << "the hidden pass flipped the blink too";
}

TEST_F(TownDrawTest, WindowAroundTheStartCell) {
  heroTownRow = 4;
  heroTownCol = 24;
  DrawTownGround();
  // The top four window rows are the town's border, ground code 0.
  for (int row = 0; row < 4; ++row)
    for (int col = 20; col <= 28; ++col) EXPECT_EQ(IndexShownAt(CellX(col), CellY(row), 50), 0);
  EXPECT_EQ(IndexShownAt(CellX(24), CellY(4), 50), 36);  // the start cell's own picture
  ClearDrawTarget();
  DrawTownObjects();
  EXPECT_EQ(IndexShownAt(CellX(23), CellY(3), 6), 1);
  EXPECT_EQ(IndexShownAt(CellX(25), CellY(3), 6), 1);
  EXPECT_EQ(IndexShownAt(CellX(24), CellY(3), 6), -1);
}

TEST_F(TownDrawTest, GroundWithoutPictureKeepsWhatLayBeneath) {
  heroTownRow = 11;
  heroTownCol = 26;
  const gametest::Rgb before{200, 40, 40};
  DrawRect(0, 0, 640, 480, PackColor(before.red, before.green, before.blue), 1);
  DrawTownGround();
  EXPECT_EQ(script::PixelAt(false, CellX(26), CellY(11)), gametest::Packed(before));
  EXPECT_EQ(IndexShownAt(CellX(25), CellY(11), 50), townGround[11][25]);  // its neighbour is drawn
}

struct BlockedCase {
  int row, col;
  int up, down, right, left;
};
void PrintTo(const BlockedCase& c, std::ostream* out) { *out << "cell " << c.row << "," << c.col; }
class BlockedSides : public gametest::GameTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedSides, FollowTheGroundAround) {
  const BlockedCase& c = GetParam();
  heroTownRow = c.row;
  heroTownCol = c.col;
  std::fill(heroBlocked, heroBlocked + 4, 7);
  UpdateTownBlocking();
  EXPECT_EQ(std::vector<int>(heroBlocked, heroBlocked + 4),
            (std::vector<int>{c.up, c.down, c.right, c.left}));
}

// Every doorstep of the town, and the start cell.
// clang-format off
INSTANTIATE_TEST_SUITE_P(TownDraw, BlockedSides, ::testing::Values(
    //          row col  up down right left
    BlockedCase{ 4, 24,  1,  0,   1,   1},  // start
    BlockedCase{29, 26,  1,  0,   0,   0},  // church door
    BlockedCase{ 5, 27,  1,  0,   0,   1},  // inn
    BlockedCase{30, 26,  0,  0,   0,   0},  // ring hall
    BlockedCase{26, 26,  0,  1,   0,   0},  // glittering spot
    BlockedCase{23,  4,  0,  0,   1,   1},
    BlockedCase{23, 25,  1,  0,   1,   0},
    BlockedCase{22, 41,  0,  0,   1,   1},
    BlockedCase{30,  8,  1,  0,   1,   0},
    BlockedCase{42,  6,  0,  1,   1,   1},
    BlockedCase{30, 32,  1,  1,   1,   0},
    BlockedCase{15, 32,  1,  0,   1,   1},
    BlockedCase{18, 11,  1,  1,   1,   0},
    BlockedCase{ 5, 44,  1,  1,   0,   1},
    BlockedCase{39, 32,  1,  0,   1,   1},
    BlockedCase{ 8, 23,  1,  1,   0,   1},  // marked house
    BlockedCase{24, 21,  1,  1,   1,   0},
    BlockedCase{37, 19,  1,  1,   0,   1},
    BlockedCase{33, 29,  0,  1,   1,   0}));
// clang-format on

using TileSets = gametest::GameTest;

TEST_F(TileSets, NightAndBackToDayRestoresEverySheet) {
  ImageHandle* day[4] = {townTilesDay, objectTilesDay, roomTilesDay, doorTilesDay};
  ImageHandle* night[4] = {townTilesNight, objectTilesNight, roomTilesNight, doorTilesNight};
  isNight = 1;
  SelectTileSets();
  EXPECT_TRUE(std::equal(tileSet, tileSet + 4, night));
  isNight = 2;  // not a time of day: nothing changes
  SelectTileSets();
  EXPECT_TRUE(std::equal(tileSet, tileSet + 4, night));
  isNight = 0;
  SelectTileSets();
  EXPECT_TRUE(std::equal(tileSet, tileSet + 4, day));
}

// ---- The hero ---------------------------------------------------------------------

class HeroTest : public TownDrawTest {
 protected:
  void SetUp() override {
    TownDrawTest::SetUp();
    gametest::MakeIndexedSheet(heroPictures, 8);
    for (int k = 0; k < 8; ++k) heroHurtPictures[k] = gametest::MakeSolidPicture(gametest::IndexColour(8 + k));
    ClearDrawTarget();
  }
  int ShownAtHero() { return IndexShownAt(heroX + 16, heroY + 16, 16); }
  static int HitSounds() {
    auto log = script::CallLog();
    return static_cast<int>(std::count(log.begin(), log.end(), "PlaySoundClip"));
  }
};

struct PoseCase {
  int facing, step, picture;
};
void PrintTo(const PoseCase& c, std::ostream* out) { *out << "facing " << c.facing << " step " << c.step; }
class HeroPose : public HeroTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(HeroPose, PictureFollowsFacingAndStep) {
  heroFacing = GetParam().facing;
  heroStep = GetParam().step;
  heroX = 208;  // a room position: drawn where heroX, heroY say
  heroY = 64;
  DrawHero();
  EXPECT_EQ(ShownAtHero(), GetParam().picture);
  EXPECT_EQ(HitSounds(), 0);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(TownDraw, HeroPose, ::testing::Values(
    //      facing step picture
    PoseCase{2,     0,   0},  // down
    PoseCase{2,     1,   1},
    PoseCase{1,     0,   2},  // up
    PoseCase{4,     1,   5},  // left
    PoseCase{3,     1,   7}));  // right
// clang-format on

TEST_F(HeroTest, HurtByTwoShowsOneHurtPictureAndOneSound) {
  heroFacing = 3;
  heroStep = 0;
  heroHurtBy[0] = 1;
  heroHurtBy[2] = 1;
  DrawHero();
  EXPECT_EQ(ShownAtHero(), 8 + 6);
  EXPECT_EQ(HitSounds(), 1);
  EXPECT_EQ(heroHurtBy[0] + heroHurtBy[1] + heroHurtBy[2], 0);
  DrawHero();  // the next frame is normal again
  EXPECT_EQ(ShownAtHero(), 6);
  EXPECT_EQ(HitSounds(), 1);
}

}  // namespace
