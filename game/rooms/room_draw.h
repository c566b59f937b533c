// The room picture and its wall rules: a room is 9 x 9 tiles drawn from a
// layout, and the walls hold the hero back through heroBlocked, not the picture.
#pragma once

constexpr int kRoomCells = 9;          // a layout is 9 rows of 9 tile codes
constexpr int kRoomLayoutCount = 20;
using RoomLayout = signed char[kRoomCells][kRoomCells];  // [row][column], tile codes
extern const RoomLayout roomLayouts[kRoomLayoutCount];

// Wall rules 0 to 15 are the plain walls of layouts 0 to 15; 16 the ring hall's
// circle; 17 and 18 the stone rooms, blocked at their open edge. Others: nothing.
constexpr int kWallRuleCount = 19;
constexpr int kRingRule = 16;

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
