#include "game/town/hero.h"

#include "game/screen/pacing.h"
#include "game/state.h"

// The sheets hold the poses down, up, left, right, two steps each; this maps
// a direction code to its pose.
constexpr int kFacingCodes = 5;  // index 0 is no direction
// clang-format off
static const int poseOfFacing[kFacingCodes] = {
    // -, up, down, right, left
       0,  1,    0,     3,    2,
};
// clang-format on
static_assert(sizeof poseOfFacing / sizeof poseOfFacing[0] == kFacingCodes);

int FirstPictureOfFacing(int facing) {
  // Mended: a code outside 1-4 shows the down pair, never a picture beyond the sheet.
  if (facing < 0 || facing >= kFacingCodes) facing = 0;
  return 2 * poseOfFacing[facing];
}

void DrawHero() {
  const int picture = FirstPictureOfFacing(heroFacing) + heroStep;
  if (heroHurtBy[0] + heroHurtBy[1] + heroHurtBy[2] == 0) {
    DrawImage(heroX, heroY, heroPictures[picture], 1);
    return;
  }
  // One picture and one sound however many assassins struck.
  heroHurtBy[0] = heroHurtBy[1] = heroHurtBy[2] = 0;
  PlaySoundClip(hitSound, 1, 1);
  DrawImage(heroX, heroY, heroHurtPictures[picture], 1);
}

// One pass over this frame's key states: the first held direction other than
// lastDir becomes lastDir and heroFacing and is answered; 0 when there is none.
static int TakeNewDirection() {
  for (const DirectionKeys& keys : directionKeys) {
    const bool pressed = keyState[keys.cursorKey] != 0 || keyState[keys.padKey] != 0;
    if (!pressed || keys.direction == lastDir) continue;
    lastDir = keys.direction;
    heroFacing = keys.direction;
    return keys.direction;
  }
  return 0;
}

int PollDirection() {
  for (;;) {
    if (MsSinceStamp() >= stepIntervalMs) return 0;
    if (const int direction = TakeNewDirection()) return direction;
    lastDir = kDirNone;
  }
}

void PollBattleKeys() {
  while (MsSinceStamp() < stepIntervalMs) {
    const int direction = TakeNewDirection();
    if (direction == 0) continue;  // unlike the town poll, an empty pass leaves lastDir
    if (heroBlocked[direction - 1] != 1) StepHeroInRoom(direction);
    heroMoveDir = direction;
    heroStep ^= 1;
    return;
  }
}

void StepHero(int direction) {
  switch (direction) {
    case kDirUp: --heroTownRow; break;
    case kDirDown: ++heroTownRow; break;
    case kDirRight: ++heroTownCol; break;
    case kDirLeft: --heroTownCol; break;
    default: return;
  }
  heroStep ^= 1;
  heroArrivalDir = direction;
}

void StepHeroInRoom(int direction) {
  switch (direction) {
    case kDirUp: heroY -= kRoomStep; break;
    case kDirDown: heroY += kRoomStep; break;
    case kDirRight: heroX += kRoomStep; break;
    case kDirLeft: heroX -= kRoomStep; break;
    default: break;
  }
}
