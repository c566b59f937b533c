// The room picture and the wall rules: the layouts against their rules, the
// blocking lines, and the ring that keeps the hero off the centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <random>
#include <string>

#include "game/rooms/room_draw.h"
#include "game/state.h"
#include "game/town/town_draw.h"
#include "tests/rooms/room_test.h"

namespace {

using roomtest::RoomTest;
using Flags = std::array<int, 4>;  // up, down, right, left

Flags Blocked() { return {heroBlocked[0], heroBlocked[1], heroBlocked[2], heroBlocked[3]}; }

// Each layout, the sides it walls and the wall code of its cells; its own wall
// rule (beside it in room_draw.h) must hold the hero at exactly those walls,
// and at the edge of each open side it holds.
struct WalledRoom {
  int layout;
  const char* sides;  // T top, B bottom, R right, L left
  int wallCode;       // 0: plain walls, codes 1-4 by side; 5: stone walls, corners included
  const char* held;   // the open sides held at the room's edge
};
void PrintTo(const WalledRoom& c, std::ostream* out) { *out << "layout " << c.layout << " " << c.sides; }

// clang-format off
// Every layout but the ring hall (its own tests are below).
const WalledRoom walledRooms[] = {
    {kLayoutOpen, "", 0, ""},
    {kLayoutWallTop, "T", 0, ""},
    {kLayoutWallBottom, "B", 0, ""},
    {kLayoutWallRight, "R", 0, ""},
    {kLayoutWallLeft, "L", 0, ""},
    {kLayoutWallsTopRight, "TR", 0, ""},
    {kLayoutWallsTopLeft, "TL", 0, ""},
    {kLayoutWallsBottomRight, "BR", 0, ""},
    {kLayoutWallsBottomLeft, "BL", 0, ""},
    {kLayoutWallsRightLeft, "RL", 0, ""},
    {kLayoutWallsTopBottom, "TB", 0, ""},
    {kLayoutWallsTopRightLeft, "TRL", 0, ""},
    {kLayoutWallsTopBottomRight, "TBR", 0, ""},
    {kLayoutWallsTopBottomLeft, "TBL", 0, ""},
    {kLayoutWallsBottomRightLeft, "BRL", 0, ""},
    {kLayoutWallsAround, "TBRL", 0, ""},
    {kLayoutStoneOpenTop, "BRL", 5, "T"},
    {kLayoutStoneOpenBottom, "TRL", 5, "B"},
    {kLayoutStoneRoom, "TBRL", 5, ""},
};
// clang-format on

// A layout without its case here would have neither its cells nor its rule checked.
TEST(WalledRooms, EveryLayoutButTheRingHallHasItsCase) {
  for (int layout = 0; layout < kRoomLayoutCount; ++layout) {
    const auto cases = std::count_if(std::begin(walledRooms), std::end(walledRooms),
                                     [layout](const WalledRoom& room) { return room.layout == layout; });
    EXPECT_EQ(cases, layout == kLayoutRingHall ? 0 : 1) << "layout " << layout << " in walledRooms";
  }
}

class WalledRoomTest : public RoomTest, public ::testing::WithParamInterface<WalledRoom> {
 protected:
  bool Walls(char side) const { return std::string(GetParam().sides).find(side) != std::string::npos; }
  bool Held(char side) const { return std::string(GetParam().held).find(side) != std::string::npos; }
};

// What a cell of the layout must hold by the rule of its walls.
int ExpectedCode(const WalledRoom& room, int row, int column) {
  const std::string sides = room.sides;
  const bool top = row == 0 && sides.find('T') != std::string::npos;
  const bool bottom = row == 8 && sides.find('B') != std::string::npos;
  const bool right = column == 8 && sides.find('R') != std::string::npos;
  const bool left = column == 0 && sides.find('L') != std::string::npos;
  if (room.wallCode == 5) return top || bottom || right || left ? 5 : 0;
  if (top + bottom + right + left != 1) return 0;  // floor, and the shared corners
  return top ? 1 : bottom ? 2 : right ? 3 : 4;
}

TEST_P(WalledRoomTest, LayoutCellsFollowItsWalls) {
  const int layout = GetParam().layout;
  for (int i = 0; i < kRoomCells; ++i) {
    for (int j = 0; j < kRoomCells; ++j) {
      EXPECT_EQ(roomLayouts[layout][i][j], ExpectedCode(GetParam(), i, j)) << "row " << i << " column " << j;
    }
  }
}

TEST_P(WalledRoomTest, ItsOwnRuleBlocksOnEachWallLineAndNotOneStepInside) {
  const int layout = GetParam().layout;
  const int rule = WallRuleOf(layout);
  // The blocking line of each side, and the open sides held at the room's edge.
  const int up = Held('T') ? kRoomTop : kWallLineTop;
  const int down = Held('B') ? kRoomBottom : kWallLineBottom;
  const int right = Held('R') ? kRoomRight : kWallLineRight;
  const int left = Held('L') ? kRoomLeft : kWallLineLeft;
  const auto blocks = [this](char side) { return static_cast<int>(Walls(side) || Held(side)); };
  struct Probe {
    int x, y;
    Flags onLine;
  };
  const Probe probes[] = {
      {304, up, {blocks('T'), 0, 0, 0}},
      {304, up + kRoomStep, {0, 0, 0, 0}},
      {304, down, {0, blocks('B'), 0, 0}},
      {304, down - kRoomStep, {0, 0, 0, 0}},
      {right, 128, {0, 0, blocks('R'), 0}},
      {right - kRoomStep, 128, {0, 0, 0, 0}},
      {left, 128, {0, 0, 0, blocks('L')}},
      {left + kRoomStep, 128, {0, 0, 0, 0}},
  };
  for (const Probe& probe : probes) {
    ClearBlocked();
    heroX = probe.x;
    heroY = probe.y;
    DrawRoom(roomLayouts[layout], rule);
    EXPECT_EQ(Blocked(), probe.onLine) << "at (" << probe.x << "," << probe.y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, WalledRoomTest, ::testing::ValuesIn(walledRooms));

TEST_F(RoomTest, StoneRoomHasStoneWallsOnAllFourSides) {
  for (int i = 0; i < kRoomCells; ++i) {
    for (int j = 0; j < kRoomCells; ++j) {
      const bool edge = i == 0 || i == 8 || j == 0 || j == 8;
      EXPECT_EQ(roomLayouts[kLayoutStoneRoom][i][j], edge ? 5 : 0) << "row " << i << " column " << j;
    }
  }
}

TEST_F(RoomTest, RingHallHoldsTheRingClockwiseFromItsTopLeft) {
  // The ring's sixteen cells, clockwise from (2,2).
  const int ring[16][2] = {{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 6}, {4, 6}, {5, 6},
                           {6, 6}, {6, 5}, {6, 4}, {6, 3}, {6, 2}, {5, 2}, {4, 2}, {3, 2}};
  int expected[9][9] = {};
  for (int k = 0; k < 16; ++k) expected[ring[k][0]][ring[k][1]] = 6 + k;
  for (int i = 0; i < kRoomCells; ++i) {
    for (int j = 0; j < kRoomCells; ++j) EXPECT_EQ(roomLayouts[kLayoutRingHall][i][j], expected[i][j]) << i << "," << j;
  }
}

struct LineCase {
  int rule, x, y;
  Flags flags;
};
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << "rule " << c.rule << " at (" << c.x << "," << c.y << ")";
}
class WallLineTest : public RoomTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(WallLineTest, SetsExactlyTheLinesThatHold) {
  heroX = GetParam().x;
  heroY = GetParam().y;
  ApplyWallRule(GetParam().rule);
  EXPECT_EQ(Blocked(), GetParam().flags);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(Rooms, WallLineTest, ::testing::Values(
    LineCase{WallRuleOf(kLayoutWallsTopRight),   kWallLineRight, kWallLineTop,              {1, 0, 1, 0}},  // a corner: both lines
    LineCase{WallRuleOf(kLayoutWallsTopRight),   304,            kWallLineTop,              {1, 0, 0, 0}},
    LineCase{WallRuleOf(kLayoutWallsTopRight),   kWallLineRight, kWallLineBottom,           {0, 0, 1, 0}},
    LineCase{WallRuleOf(kLayoutWallsAround),     kWallLineLeft,  kWallLineBottom,           {0, 1, 0, 1}},
    LineCase{kNoWallRule,                        kWallLineLeft,  kWallLineTop,              {0, 0, 0, 0}},
    LineCase{WallRuleOf(kLayoutStoneOpenTop),    304,            kRoomTop,                  {1, 0, 0, 0}},  // the open top held at its edge
    LineCase{WallRuleOf(kLayoutStoneOpenTop),    304,            kWallLineTop,              {0, 0, 0, 0}},  // no top wall
    LineCase{WallRuleOf(kLayoutStoneOpenBottom), 304,            kRoomBottom,               {0, 1, 0, 0}},
    LineCase{WallRuleOf(kLayoutStoneOpenBottom), 304,            kWallLineBottom,           {0, 0, 0, 0}},
    LineCase{WallRuleOf(kLayoutWallTop),         304,            kWallLineTop + kRoomStep,  {0, 0, 0, 0}},  // equalities, not ranges
    LineCase{WallRuleOf(kLayoutWallTop),         304,            kWallLineTop - kRoomStep,  {0, 0, 0, 0}},
    LineCase{kWallRuleCount,                     kWallLineLeft,  kWallLineTop,              {0, 0, 0, 0}},  // no such rule
    LineCase{-1,                                 kWallLineLeft,  kWallLineTop,              {0, 0, 0, 0}},
    LineCase{kRingRule,                          kWallLineLeft,  kWallLineTop,              {0, 0, 0, 0}})); // the ring sets no flag
// clang-format on

TEST_F(RoomTest, TwoRulesInOneFrameLeaveTheUnionOfTheirFlags) {
  heroX = kWallLineRight;
  heroY = kWallLineTop;
  ApplyWallRule(WallRuleOf(kLayoutWallTop));
  ApplyWallRule(WallRuleOf(kLayoutWallRight));
  EXPECT_EQ(Blocked(), (Flags{1, 0, 1, 0}));
  ApplyWallRule(kNoWallRule);  // never clears
  EXPECT_EQ(Blocked(), (Flags{1, 0, 1, 0}));
}

TEST_F(RoomTest, DrawRoomDrawsEveryCellFromTheRoomSheetOfTheTimeOfDay) {
  for (const int night : {0, 1}) {
    isNight = night;
    SelectTileSets();
    for (const int layout : {12, 16, 19}) {
      ClearDrawTarget();
      DrawRoom(roomLayouts[layout], WallRuleOf(layout));
      const int first = night ? roomtest::kNightRoomColours : roomtest::kDayRoomColours;
      for (int i = 0; i < kRoomCells; ++i) {
        for (int j = 0; j < kRoomCells; ++j) {
          // Two corners of each cell: the tile covers it whole, in its place.
          const int x = 176 + 32 * j, y = 32 * i;
          EXPECT_EQ(ColourAt(x, y), first + roomLayouts[layout][i][j]) << "layout " << layout << " " << i << "," << j;
          EXPECT_EQ(ColourAt(x + 31, y + 31), first + roomLayouts[layout][i][j]);
        }
      }
    }
  }
}

// ---- The ring ----------------------------------------------------------------

// One frame of the room loop's move in direction d, then the ring rule.
void MoveAndApplyRing(int direction) {
  const int dx[] = {0, 0, 0, 8, -8}, dy[] = {0, -8, 8, 0, 0};
  heroFacing = heroMoveDir = direction;
  heroX += dx[direction];
  heroY += dy[direction];
  heroStep ^= 1;
  ApplyWallRule(kRingRule);
}

struct RingCase {
  int fromX, fromY, direction;
  bool stands;  // the move is kept
};
void PrintTo(const RingCase& c, std::ostream* out) {
  *out << "(" << c.fromX << "," << c.fromY << ") dir " << c.direction;
}
class RingTest : public RoomTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingTest, TakesBackAMoveThatComesTooCloseToTheCentre) {
  const RingCase& c = GetParam();
  heroX = c.fromX;
  heroY = c.fromY;
  heroStep = 1;
  MoveAndApplyRing(c.direction);
  const int dx[] = {0, 0, 0, 8, -8}, dy[] = {0, -8, 8, 0, 0};
  EXPECT_EQ(heroX, c.stands ? c.fromX + dx[c.direction] : c.fromX);
  EXPECT_EQ(heroY, c.stands ? c.fromY + dy[c.direction] : c.fromY);
  EXPECT_EQ(heroStep, c.stands ? 0 : 1);  // a refused move shows the picture from before
  EXPECT_EQ(heroFacing, c.direction);     // but he turns
  EXPECT_EQ(Blocked(), (Flags{0, 0, 0, 0}));
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(Rooms, RingTest, ::testing::Values(
    RingCase{304, 24, kDirDown, true},    // to (304,32): exactly 9216
    RingCase{304, 32, kDirDown, false},   // to (304,40): 7744
    RingCase{200, 128, kDirRight, true},  // to (208,128)
    RingCase{208, 128, kDirRight, false}, // to (216,128)
    RingCase{408, 128, kDirLeft, true},   // to (400,128)
    RingCase{400, 128, kDirLeft, false},  // to (392,128)
    RingCase{232, 56, kDirRight, true},   // to (240,56): 9280
    RingCase{232, 56, kDirDown, true},    // to (232,64): 9280
    RingCase{240, 56, kDirDown, false},   // to (240,64): 8192
    RingCase{304, 232, kDirUp, true},     // to (304,224): exactly 9216
    RingCase{304, 224, kDirUp, false}));
// clang-format on

TEST_F(RoomTest, RingLeavesAFrameWithoutADirectionAlone) {
  heroX = 304;
  heroY = 64;  // inside the circle: only a move is ever taken back
  heroMoveDir = 0;
  ApplyWallRule(kRingRule);
  EXPECT_EQ(heroX, 304);
  EXPECT_EQ(heroY, 64);
  EXPECT_EQ(heroStep, 0);
}

TEST_F(RoomTest, RingNeverMovesAHeroJustComeInAtAnEdge) {
  const int entries[4][2] = {{304, 0}, {304, 256}, {176, 128}, {432, 128}};
  for (const auto& entry : entries) {
    for (int direction = kDirUp; direction <= kDirLeft; ++direction) {
      heroX = entry[0];
      heroY = entry[1];
      heroMoveDir = direction;  // left over from the last move
      DrawRoom(roomLayouts[kLayoutRingHall], kRingRule);
      EXPECT_EQ(heroX, entry[0]);
      EXPECT_EQ(heroY, entry[1]);
    }
  }
}

TEST_F(RoomTest, RandomWalksFromEveryEdgeNeverComeCloserThan96) {
  std::mt19937 random(20261218);
  const int entries[4][2] = {{304, 0}, {304, 256}, {176, 128}, {432, 128}};
  int refused = 0;
  for (const auto& entry : entries) {
    heroX = entry[0];
    heroY = entry[1];
    for (int step = 0; step < 3000; ++step) {
      const int direction = 1 + static_cast<int>(random() % 4);
      const int oldX = heroX, oldY = heroY;
      MoveAndApplyRing(direction);
      if (heroX < 176 || heroX > 432 || heroY < 0 || heroY > 256) {
        heroX = oldX;  // stay in the room: walking off it ends the visit
        heroY = oldY;
        continue;
      }
      if (heroX == oldX && heroY == oldY) ++refused;
      const int dx = heroX - 304, dy = heroY - 128;
      ASSERT_GE(dx * dx + dy * dy, 9216) << "at (" << heroX << "," << heroY << ")";
    }
  }
  EXPECT_GT(refused, 100);  // the walks did press against the ring
}

}  // namespace
