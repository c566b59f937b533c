// The encounter roll, the battle set-up and the opening and closing frames.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "battle_test_support.h"
#include "game/battle/assassins.h"
#include "game/battle/battle_loop.h"
#include "game/battle/encounter.h"
#include "game/rooms/room_draw.h"
#include "game/state.h"
#include "kit/script/script_device.h"

namespace {

using battletest::BattleTest;
using Flags = std::array<int, 4>;  // up, down, right, left

// The flags go up, down, right, left, and heroBlocked keeps that order, so a direction's flag
// stands at its kDir value less one.
void SetHeroBlocked(const Flags& flags) {
  for (int side = 0; side < 4; ++side) heroBlocked[side] = flags[static_cast<size_t>(side)];
}

// The range shrinks with each blocked side, and by day it is the square of the night's: 128, 64,
// 63 and 1 at night for none to three sides, so 128 * 128 = 16384 and 63 * 63 = 3969 by day.
TEST_F(BattleTest, RollRangeByBlockedSidesAndTimeOfDay) {
  struct Case {
    Flags blocked;
    int night;
    int range;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, 16384}, {{0, 0, 1, 0}, 0, 4096}, {{1, 0, 0, 1}, 0, 3969}, {{1, 1, 0, 1}, 0, 1},
      {{0, 0, 0, 0}, 1, 128},   {{0, 1, 0, 0}, 1, 64},   {{0, 1, 1, 0}, 1, 63},   {{0, 1, 1, 1}, 1, 1},
  };
  script::ChooseRandom([](int n) { return n; });  // never 0: no battle
  for (const Case& c : cases) {
    SetHeroBlocked(c.blocked);
    isNight = c.night;
    // The list of draws keeps growing over the cases, so each call is measured against the count
    // just before it: one new draw, with this case's range.
    const size_t before = DrawnRanges().size();
    EXPECT_EQ(TryEncounter(), 0);
    EXPECT_EQ(encounterRange, c.range);
    EXPECT_EQ(DrawnRanges().size(), before + 1);
    EXPECT_EQ(DrawnRanges().back(), c.range);
  }
  // Neither a frame nor a layout may come from eight failed rolls; a battle started by mistake
  // would leave both.
  EXPECT_EQ(script::FramesPresented(), 0);
  EXPECT_EQ(battleLayout, nullptr);
}

// Mended: as designed, four blocked sides squared the old range again and set
// up a battle in no room at all.
TEST_F(BattleTest, FourBlockedSidesRollNothingAndChangeNothing) {
  script::ChooseRandom([](int) { return 0; });  // any roll would start a battle
  SetHeroBlocked({1, 1, 1, 1});
  // A start value that would show a change: squared by day, 64 would become 4096.
  encounterRange = 64;
  for (int night = 0; night < 2; ++night) {
    isNight = night;
    EXPECT_EQ(TryEncounter(), 0);
  }
  EXPECT_EQ(encounterRange, 64);
  EXPECT_TRUE(DrawnRanges().empty());
  EXPECT_EQ(script::FramesPresented(), 0);
  EXPECT_EQ(battleLayout, nullptr);
  // Set-up gives each assassin 25, so 0 shows that none was placed.
  EXPECT_EQ(assassinHealth[0], 0);
}

// ---- The set-up -------------------------------------------------------------------

struct Spot {
  int x, y, facing;
  bool operator==(const Spot&) const = default;
};
// GoogleTest finds this through the type's namespace and prints spots readably when the arrays
// differ, instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Spot& s) {
  return out << "(" << s.x << "," << s.y << " facing " << s.facing << ")";
}

struct SetUpCase {
  // Both the index of the room in roomLayouts and the value expected in battleWallRule.
  int number;
  Flags blocked;
  int draw;   // answer of the placement draw; -1 when none is drawn
  int range;  // its n
  std::array<Spot, 3> spots;
};
void PrintTo(const SetUpCase& c, std::ostream* out) { *out << "room " << c.number << " draw " << c.draw; }
class SetUp : public BattleTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SetUp, RoomAndPlacesByBlockedSidesAndDraw) {
  const SetUpCase& c = GetParam();
  script::ChooseRandom([&c](int) { return c.draw; });
  SetHeroBlocked(c.blocked);
  // Marks that differ from the start values, to prove that SetUpBattle leaves steps and axes as it
  // found them.
  assassinStep[1] = 1;
  assassinAxis[2] = 1;
  SetUpBattle();
  EXPECT_EQ(battleLayout, &roomLayouts[c.number]);
  EXPECT_EQ(battleWallRule, c.number);
  std::array<Spot, 3> spots;
  for (int k = 0; k < 3; ++k) {
    spots[static_cast<size_t>(k)] = {assassinX[k], assassinY[k], assassinFacing[k]};
    EXPECT_EQ(assassinHealth[k], 25);
  }
  EXPECT_EQ(spots, c.spots);
  // Comparing the whole list also catches an extra draw, or any draw at all in a room with only
  // one arrangement.
  EXPECT_EQ(DrawnRanges(), c.draw < 0 ? std::vector<int>{} : std::vector<int>{c.range});
  EXPECT_EQ(assassinStep[1], 1);  // carried over
  EXPECT_EQ(assassinAxis[2], 1);
}

// The spots below lie around the hero at (304, 128): each is 128 pixels from him along the axis it
// faces, and none is on a blocked side. With no side blocked, the draw picks which of the four
// sides stays empty; with one blocked, the other three are filled without a draw; with two
// blocked, the draw picks which open side gets a pair, 32 pixels either way of the middle, such as
// x 272 and 336.
constexpr int U = kDirUp, D = kDirDown, R = kDirRight, L = kDirLeft;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Battle, SetUp, ::testing::Values(
    SetUpCase{ 0, {0, 0, 0, 0},  0, 3, {{{304,   0, D}, {176, 128, R}, {432, 128, L}}}},
    SetUpCase{ 0, {0, 0, 0, 0},  1, 3, {{{304,   0, D}, {176, 128, R}, {304, 256, U}}}},
    SetUpCase{ 0, {0, 0, 0, 0},  2, 3, {{{304,   0, D}, {432, 128, L}, {304, 256, U}}}},
    SetUpCase{ 0, {0, 0, 0, 0},  3, 3, {{{176, 128, R}, {304, 256, U}, {432, 128, L}}}},
    SetUpCase{ 1, {1, 0, 0, 0}, -1, 0, {{{176, 128, R}, {304, 256, U}, {432, 128, L}}}},
    SetUpCase{ 2, {0, 1, 0, 0}, -1, 0, {{{304,   0, D}, {176, 128, R}, {432, 128, L}}}},
    SetUpCase{ 3, {0, 0, 1, 0}, -1, 0, {{{304,   0, D}, {176, 128, R}, {304, 256, U}}}},
    SetUpCase{ 4, {0, 0, 0, 1}, -1, 0, {{{304,   0, D}, {432, 128, L}, {304, 256, U}}}},
    SetUpCase{ 5, {1, 0, 1, 0},  0, 1, {{{176, 128, R}, {272, 256, U}, {336, 256, U}}}},
    SetUpCase{ 5, {1, 0, 1, 0},  1, 1, {{{176,  96, R}, {176, 160, R}, {304, 256, U}}}},
    SetUpCase{ 6, {1, 0, 0, 1},  0, 1, {{{432, 128, L}, {272, 256, U}, {336, 256, U}}}},
    SetUpCase{ 6, {1, 0, 0, 1},  1, 1, {{{432,  96, L}, {432, 160, L}, {304, 256, U}}}},
    SetUpCase{ 7, {0, 1, 1, 0},  0, 1, {{{304,   0, D}, {176,  96, R}, {176, 160, R}}}},
    SetUpCase{ 7, {0, 1, 1, 0},  1, 1, {{{272,   0, D}, {336,   0, D}, {176, 128, R}}}},
    SetUpCase{ 8, {0, 1, 0, 1},  0, 1, {{{304,   0, D}, {432,  96, L}, {432, 160, L}}}},
    SetUpCase{ 8, {0, 1, 0, 1},  1, 1, {{{272,   0, D}, {336,   0, D}, {432, 128, L}}}},
    SetUpCase{ 9, {0, 0, 1, 1},  0, 1, {{{272,   0, D}, {336,   0, D}, {304, 256, U}}}},
    SetUpCase{ 9, {0, 0, 1, 1},  1, 1, {{{304,   0, D}, {272, 256, U}, {336, 256, U}}}},
    SetUpCase{10, {1, 1, 0, 0},  0, 1, {{{176,  96, R}, {176, 160, R}, {432, 128, L}}}},
    SetUpCase{10, {1, 1, 0, 0},  1, 1, {{{176, 128, R}, {432,  96, L}, {432, 160, L}}}},
    SetUpCase{11, {1, 0, 1, 1}, -1, 0, {{{240, 256, U}, {304, 256, U}, {368, 256, U}}}},
    SetUpCase{12, {1, 1, 1, 0}, -1, 0, {{{176,  64, R}, {176, 128, R}, {176, 192, R}}}},
    SetUpCase{13, {1, 1, 0, 1}, -1, 0, {{{432,  64, L}, {432, 128, L}, {432, 192, L}}}},
    SetUpCase{14, {0, 1, 1, 1}, -1, 0, {{{240,   0, D}, {304,   0, D}, {368,   0, D}}}}));
// clang-format on

// ---- The opening and closing frames ------------------------------------------------

bool AnyWhiteIn(bool front, int x1, int y1, int x2, int y2) {
  // The right and bottom edges are left out, and one white pixel is enough.
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      if (script::PixelAt(front, x, y) == 0xffff) return true;
    }
  }
  return false;
}

// What one present put on the screen, sampled at a few places, so that a whole run of frames can
// be compared as a list.
struct Shown {
  int mapCell;    // index shown on a floor cell of the map area; -1 none
  bool names;     // white text where the first name stands
  bool health;    // white text in the first health line
  int panel;      // index shown in the right panel below the names; -1 none
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "{" << s.mapCell << "," << s.names << "," << s.health << "," << s.panel << "}";
}

TEST_F(BattleTest, OpeningFlashesTheTownWithTheNamesAndTheEndEmptiesThePanel) {
  constexpr int kTown = 60, kPanel = 61;
  textColour = PackColor(255, 255, 255);
  // The panel picture is 144 by 288, the size of this area (640 - 496 wide). It is painted here
  // and copied into sidePanels[1] before the town colour covers it, so index 61 can only return if
  // the game draws that picture.
  DrawRect(496, 0, 640, 288, gametest::Packed(gametest::IndexColour(kPanel)), 1);
  sidePanels[1] = CreateBlankImage(144, 288, 0);
  CopyTargetToImage(496, 0, 640, 288, sidePanels[1], 1);
  // Presenting swaps the buffers, so a single pass would leave one of them without the town.
  for (int buffer = 0; buffer < 2; ++buffer) {  // the last town frame, on both buffers
    DrawRect(0, 0, 640, 480, gametest::Packed(gametest::IndexColour(kTown)), 1);
    PresentFrame();
  }
  const int start = script::FramesPresented();
  std::vector<Shown> shown;
  // Hooked only now, so that the two town frames above stay out of the list.
  script::OnPresent([&shown](int) {
    shown.push_back({gametest::IndexShownAt(224, 48, battletest::kIndexCount, true),
                     AnyWhiteIn(true, 512, 0, 560, 16), AnyWhiteIn(true, 528, 32, 600, 48),
                     gametest::IndexShownAt(600, 240, battletest::kIndexCount, true)});
  });
  script::ChooseRandom([](int) { return 0; });
  // The opening takes two frames, so the keys go just as it ends, and the third and fourth frames
  // are already the closing ones.
  script::LoseKeyboardAtFrame(start + 2);  // the battle ends before its first frame
  SetHeroBlocked({1, 0, 1, 1});
  EXPECT_EQ(TryEncounter(), 1);
  // The hook holds a reference to the local list and must not outlive it.
  script::OnPresent(nullptr);

  const int floor = battletest::kRoomTileBase;
  // The frames alternate between the buffers: the room was drawn on one, while the other still
  // holds the town. That is why the map cell goes room, town, room, town, and why the panel has to
  // be emptied twice.
  const std::vector<Shown> expected = {
      {floor, false, false, kTown},  // the battle room
      {kTown, true, true, kTown},    // deliberate: the town again, with the names
      {floor, false, false, kPanel}, // the right panel emptied, on both buffers
      {kTown, false, false, kPanel},
  };
  EXPECT_EQ(shown, expected);
  // The back buffer is checked as well, since names left there would show again at the next
  // present.
  EXPECT_FALSE(AnyWhiteIn(false, 512, 0, 640, 176));
  EXPECT_EQ(battleWallRule, 11);
  EXPECT_EQ(heroX, 304);
  EXPECT_EQ(heroY, 128);
}

}  // namespace
