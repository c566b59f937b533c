// What a scripted hero sees in a battle: shared by the fight recorder and the
// battle benchmark.
#pragma once

#include "game/battle/assassins.h"
#include "game/state.h"

namespace fightpolicy {

// The cursor key of each direction code; 0 for none.
inline constexpr int kDirectionKeys[5] = {0, kKeyUp, kKeyDown, kKeyRight, kKeyLeft};

// The direction in which the hero touches a living assassin; 0 none.
inline int TouchingAssassin() {
  for (int k = 0; k < kAssassinCount; ++k) {
    if (assassinHealth[k] == 0) continue;
    const int dx = assassinX[k] - heroX, dy = assassinY[k] - heroY;
    if (dy > -kCellSize && dy < kCellSize && dx == kCellSize) return kDirRight;
    if (dy > -kCellSize && dy < kCellSize && dx == -kCellSize) return kDirLeft;
    if (dx > -kCellSize && dx < kCellSize && dy == kCellSize) return kDirDown;
    if (dx > -kCellSize && dx < kCellSize && dy == -kCellSize) return kDirUp;
  }
  return 0;
}

}  // namespace fightpolicy
