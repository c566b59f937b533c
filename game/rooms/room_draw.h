// The room picture and its wall rules: a room is 9 x 9 tiles drawn from a
// layout, and the walls hold the hero back through heroBlocked, not the picture.
#pragma once

constexpr int kRoomCells = 9;          // a layout is 9 rows of 9 tile codes
constexpr int kRoomLayoutCount = 20;
using RoomLayout = signed char[kRoomCells][kRoomCells];  // [row][column], tile codes
extern const RoomLayout roomLayouts[];  // kRoomLayoutCount of them, by layout

// A wall rule holds the hero at the wall lines of the sides in its row of the
// rules' table (room_draw.cpp); kRingRule keeps him off the ring hall's circle
// instead. kNoWallRule, and a number outside the table, block nothing. Each
// layout's own rule stands beside it in layoutWallRules.
constexpr int kWallRuleCount = 19;
constexpr int kNoWallRule = 0;
constexpr int kRingRule = 16;

// The layouts by the walls they show (plain walls: top, bottom, right, left).
enum RoomLayoutName : int {
  kLayoutOpen,
  kLayoutWallTop,
  kLayoutWallBottom,
  kLayoutWallRight,
  kLayoutWallLeft,
  kLayoutWallsTopRight,
  kLayoutWallsTopLeft,
  kLayoutWallsBottomRight,
  kLayoutWallsBottomLeft,
  kLayoutWallsRightLeft,
  kLayoutWallsTopBottom,
  kLayoutWallsTopRightLeft,
  kLayoutWallsTopBottomRight,
  kLayoutWallsTopBottomLeft,
  kLayoutWallsBottomRightLeft,
  kLayoutWallsAround,
  kLayoutRingHall,
  kLayoutStoneOpenTop,     // stone walls left, right and bottom
  kLayoutStoneOpenBottom,  // stone walls top, left and right
  kLayoutStoneRoom,        // stone walls on all four sides
};

// Beside each layout the wall rule that holds the hero inside its walls.
// clang-format off
inline constexpr int layoutWallRules[kRoomLayoutCount] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,  // the plain walls' own rules
    kRingRule,                                              // the ring hall: the ring
    17, 18,                                                 // held at the open edge too
    15,                                                     // the stone room: all four sides
};
// clang-format on
constexpr int WallRuleOf(int layout) { return layoutWallRules[layout]; }
// The plain walls' rules carry the numbers of their layouts.
static_assert([] {
  for (int layout = kLayoutOpen; layout <= kLayoutWallsAround; ++layout) {
    if (WallRuleOf(layout) != layout) return false;
  }
  return true;
}());

// The hero's blocking lines next to the walls.
constexpr int kWallLineTop = 24;
constexpr int kWallLineBottom = 216;
constexpr int kWallLineRight = 400;
constexpr int kWallLineLeft = 208;

// Draws the 81 tiles of layout from tileSet[2], then applies wallRule. Draws
// on the current target and presents nothing.
void DrawRoom(const RoomLayout& layout, int wallRule);

// Sets the heroBlocked entries that wallRule blocks at the hero's position
// (never clears one); rule 16 instead takes back a move into the ring.
void ApplyWallRule(int wallRule);
