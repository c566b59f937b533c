#include "game/battle/assassins.h"

#include "game/state.h"
#include "game/town/hero.h"

int assassinHealth[kAssassinCount] = {};
int assassinX[kAssassinCount] = {};
int assassinY[kAssassinCount] = {};
int assassinFacing[kAssassinCount] = {};
int assassinStep[kAssassinCount] = {};
int assassinHurt[kAssassinCount] = {};
int assassinBlocked[kAssassinCount][4] = {};
int assassinTouchDir = 0;
int assassinAxis[kAssassinCount] = {};
int assassinRetried = 0;

// The side of square A (top-left ax, ay) that square B stands against, as a
// direction code; 0 when they do not touch. Corners and overlaps do not
// count, and side by side is tested before above and below.
static int ContactSide(int ax, int ay, int bx, int by) {
  if (by - kCellSize < ay && ay < by + kCellSize) {
    if (bx == ax + kCellSize) return kDirRight;
    if (bx == ax - kCellSize) return kDirLeft;
  }
  if (bx - kCellSize < ax && ax < bx + kCellSize) {
    if (by == ay + kCellSize) return kDirDown;
    if (by == ay - kCellSize) return kDirUp;
  }
  return 0;
}

void AssassinTouchTests(int k) {
  assassinTouchDir = ContactSide(assassinX[k], assassinY[k], heroX, heroY);
  if (assassinTouchDir != 0) assassinBlocked[k][assassinTouchDir - 1] = 1;
  AssassinMutualBlock(k);
}

void AssassinMutualBlock(int k) {
  for (int i = 0; i < kAssassinCount; ++i) {
    if (i == k || assassinHealth[i] == 0) continue;
    const int side = ContactSide(assassinX[k], assassinY[k], assassinX[i], assassinY[i]);
    if (side != 0) assassinBlocked[k][side - 1] = 1;
  }
}

void HeroBlockByAssassin(int k) {
  const int side = ContactSide(heroX, heroY, assassinX[k], assassinY[k]);
  if (side != 0) heroBlocked[side - 1] = 1;
}

// The defender's roll is drawn first, the striker's second; a tie misses.
static bool BlowLands(int defenderSkill, int strikerSkill) {
  const int defence = RandomUpTo(defenderSkill);
  const int strike = RandomUpTo(strikerSkill);
  return defence < strike;
}

static void LoseOnePoint(int& health) { health -= health < 1 ? health : 1; }

void AssassinTakeHit(int k) {
  if (BlowLands(assassinFightSkill[k], heroFightSkill)) {
    LoseOnePoint(assassinHealth[k]);  // assassinHurt stays set: DrawAssassin shows it
  } else {
    assassinHurt[k] = 0;
  }
}

void HeroTakeHit(int k) {
  if (BlowLands(heroFightSkill, assassinFightSkill[k])) {
    LoseOnePoint(heroHealth);  // heroHurtBy stays set: DrawHero shows it
  } else {
    heroHurtBy[k] = 0;
  }
}

void DrawAssassin(int k) {
  const int picture = FirstPictureOfFacing(assassinFacing[k]) + assassinStep[k];
  if (assassinHurt[k] == 0) {
    DrawImage(assassinX[k], assassinY[k], assassinPictures[picture], 1);
    return;
  }
  assassinHurt[k] = 0;
  PlaySoundClip(hitSound, 1, 1);
  DrawImage(assassinX[k], assassinY[k], assassinHurtPictures[picture], 1);
}

// ---- The chase ----------------------------------------------------------------

// The way assassin k would step along its current axis; 0 when it is level
// with the hero there.
static int ChaseDirection(int k) {
  if (assassinAxis[k] == 0) {
    if (assassinX[k] == heroX) return 0;
    return assassinX[k] < heroX ? kDirRight : kDirLeft;
  }
  if (assassinY[k] == heroY) return 0;
  return assassinY[k] < heroY ? kDirDown : kDirUp;
}

static int OppositeOf(int direction) {
  switch (direction) {
    case kDirUp: return kDirDown;
    case kDirDown: return kDirUp;
    case kDirRight: return kDirLeft;
    default: return kDirRight;
  }
}

static void StepAssassin(int k, int direction) {
  switch (direction) {
    case kDirUp: assassinY[k] -= kRoomStep; break;
    case kDirDown: assassinY[k] += kRoomStep; break;
    case kDirRight: assassinX[k] += kRoomStep; break;
    default: assassinX[k] -= kRoomStep; break;
  }
}

// One chase of assassin k: it steps, strikes or stands, trying the other
// axis once when the first is level or taken by another assassin.
static void ChaseHero(int k) {
  for (;;) {
    const int direction = ChaseDirection(k);
    if (direction != 0 && assassinBlocked[k][direction - 1] == 0) {
      assassinFacing[k] = direction;
      StepAssassin(k, direction);
      assassinAxis[k] ^= 1;
      return;
    }
    if (direction != 0 && assassinTouchDir == direction) {
      assassinFacing[k] = direction;
      heroHurtBy[k] = 1;
      // Deliberate: any push towards this assassin is a blow, so one push hits every
      // assassin striking from that side, and a move into contact counts too.
      if (heroMoveDir == OppositeOf(direction)) assassinHurt[k] = 1;
      return;
    }
    if (assassinRetried != 0) return;  // stands; the axis stays as the retry left it
    assassinRetried = 1;
    assassinAxis[k] ^= 1;
  }
}

void MoveAssassins() {
  for (int (&flags)[4] : assassinBlocked) {
    for (int& flag : flags) flag = 0;
  }
  // Drawn in every frame, even with all three dead.
  const int first = RandomUpTo(kAssassinCount - 1);
  for (int turn = 0; turn < kAssassinCount; ++turn) {
    const int k = (first + turn) % kAssassinCount;
    if (assassinHealth[k] == 0) continue;
    AssassinTouchTests(k);
    ChaseHero(k);
    HeroBlockByAssassin(k);
    assassinRetried = 0;
    if (assassinHurt[k] == 1) AssassinTakeHit(k);
    assassinStep[k] ^= 1;
    DrawAssassin(k);
    // Deliberate: an assassin felled by the hero's blow in this turn still strikes.
    if (heroHurtBy[k] == 1) HeroTakeHit(k);
  }
}
