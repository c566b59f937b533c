#include "game/rooms/room_draw.h"

#include <iterator>

#include "game/state.h"

constexpr int kNoLine = -1;  // the side is not blocked by this rule

// The position at which each rule blocks each side; every test is an equality.
struct WallLines {
  int up;     // heroY
  int down;   // heroY
  int right;  // heroX
  int left;   // heroX
};

// clang-format off
static const WallLines wallLines[] = {
    //  up              down              right             left
    {kNoLine,        kNoLine,          kNoLine,          kNoLine},        //  0
    {kWallLineTop,   kNoLine,          kNoLine,          kNoLine},        //  1
    {kNoLine,        kWallLineBottom,  kNoLine,          kNoLine},        //  2
    {kNoLine,        kNoLine,          kWallLineRight,   kNoLine},        //  3
    {kNoLine,        kNoLine,          kNoLine,          kWallLineLeft},  //  4
    {kWallLineTop,   kNoLine,          kWallLineRight,   kNoLine},        //  5
    {kWallLineTop,   kNoLine,          kNoLine,          kWallLineLeft},  //  6
    {kNoLine,        kWallLineBottom,  kWallLineRight,   kNoLine},        //  7
    {kNoLine,        kWallLineBottom,  kNoLine,          kWallLineLeft},  //  8
    {kNoLine,        kNoLine,          kWallLineRight,   kWallLineLeft},  //  9
    {kWallLineTop,   kWallLineBottom,  kNoLine,          kNoLine},        // 10
    {kWallLineTop,   kNoLine,          kWallLineRight,   kWallLineLeft},  // 11
    {kWallLineTop,   kWallLineBottom,  kWallLineRight,   kNoLine},        // 12
    {kWallLineTop,   kWallLineBottom,  kNoLine,          kWallLineLeft},  // 13
    {kNoLine,        kWallLineBottom,  kWallLineRight,   kWallLineLeft},  // 14
    {kWallLineTop,   kWallLineBottom,  kWallLineRight,   kWallLineLeft},  // 15
    {kNoLine,        kNoLine,          kNoLine,          kNoLine},        // 16: the ring, below
    {kRoomTop,       kWallLineBottom,  kWallLineRight,   kWallLineLeft},  // 17: open top held at its edge
    {kWallLineTop,   kRoomBottom,      kWallLineRight,   kWallLineLeft},  // 18: open bottom held at its edge
};
// clang-format on
static_assert(std::size(wallLines) == kWallRuleCount, "a wall rule without its lines, or lines of no rule");

// The ring keeps the centre of the hero at least 96 px from the centre of the
// map area; with his top-left on the 8 px grid that is a squared distance.
constexpr int kRingCentreX = kHeroTownX;  // hero top-left whose centre is the map centre
constexpr int kRingCentreY = kHeroTownY;
constexpr int kRingRadiusSquared = 96 * 96;

// Takes back this frame's move when it brought the hero inside the ring. Sets
// no flag: a push against the ring only turns the hero.
static void ApplyRingRule() {
  if (heroMoveDir < kDirUp || heroMoveDir > kDirLeft) return;
  const int dx = kRingCentreX - heroX;
  const int dy = kRingCentreY - heroY;
  if (dx * dx + dy * dy >= kRingRadiusSquared) return;
  switch (heroMoveDir) {
    case kDirUp: heroY += kRoomStep; break;
    case kDirDown: heroY -= kRoomStep; break;
    case kDirRight: heroX -= kRoomStep; break;
    case kDirLeft: heroX += kRoomStep; break;
    default: break;
  }
  heroStep ^= 1;  // back to the picture before the move; heroFacing keeps the new way
}

void ApplyWallRule(int wallRule) {
  if (wallRule == kRingRule) {
    ApplyRingRule();
    return;
  }
  if (wallRule < 0 || wallRule >= kWallRuleCount) return;
  const WallLines& lines = wallLines[wallRule];
  if (heroY == lines.up) heroBlocked[kDirUp - 1] = 1;
  if (heroY == lines.down) heroBlocked[kDirDown - 1] = 1;
  if (heroX == lines.right) heroBlocked[kDirRight - 1] = 1;
  if (heroX == lines.left) heroBlocked[kDirLeft - 1] = 1;
}

void DrawRoom(const RoomLayout& layout, int wallRule) {
  for (int i = 0; i < kRoomCells; ++i) {
    for (int j = 0; j < kRoomCells; ++j) {
      DrawImage(kMapLeft + kCellSize * j, kMapTop + kCellSize * i, tileSet[kTileSetRoom][layout[i][j]], 1);
    }
  }
  ApplyWallRule(wallRule);
}
