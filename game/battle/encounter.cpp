#include "game/battle/encounter.h"

#include "game/battle/battle_loop.h"
#include "game/rooms/room_draw.h"
#include "game/screen/pacing.h"
#include "game/screen/screen_frame.h"
#include "game/state.h"
#include "game/town/hero.h"

int encounterRange = 0;


// The night's range of the roll by the number of blocked sides; by day it is squared.
constexpr int kMostBlockedSides = 3;
// clang-format off
static const int encounterRangeByBlocked[kMostBlockedSides + 1] = {
    // none, one, two, three
       128,   64,  63,     1,
};
// clang-format on

// The three names and their health in the right panel.
static void DrawAssassinNames() {
  DrawTextFormatted(512, 0, textColour, "\x8e\x68\x8b\x71\x82\x50");                        // 刺客１
  DrawTextFormatted(528, 32, textColour, "\x91\xcc\x97\xcd\x81\x46%3d", assassinHealth[0]);  // 体力：
  DrawTextFormatted(512, 64, textColour, "\x8e\x68\x8b\x71\x82\x51");                       // 刺客２
  DrawTextFormatted(528, 96, textColour, "\x91\xcc\x97\xcd\x81\x46%3d", assassinHealth[1]);
  DrawTextFormatted(512, 128, textColour, "\x8e\x68\x8b\x71\x82\x52");                      // 刺客３
  DrawTextFormatted(528, 160, textColour, "\x91\xcc\x97\xcd\x81\x46%3d", assassinHealth[2]);
}

// The number of the battle room whose walls are the blocked sides; -1 for
// all four, which no town cell has.
static int BattleRoomNumber() {
  for (int number = 0; number < kBattleRoomCount; ++number) {
    bool same = true;
    for (int side = 0; side < 4; ++side) {
      same = same && (heroBlocked[side] != 0) == (battleRooms[number].blocked[side] != 0);
    }
    if (same) return number;
  }
  return -1;
}

// Deliberate: the walking pictures, chase axes and hurt flags carry over from the last battle.
void SetUpBattle() {
  const int number = BattleRoomNumber();
  if (number < 0) return;  // four blocked sides: no room; TryEncounter never comes here
  const BattleRoom& room = battleRooms[number];
  const int layout = BattleRoomLayout(number);
  battleLayout = &roomLayouts[layout];
  battleWallRule = WallRuleOf(layout);
  const int draw = room.placementDraw == 0 ? 0 : RandomUpTo(room.placementDraw);
  for (int k = 0; k < kAssassinCount; ++k) {
    const AssassinPlace& place = room.places[draw][k];
    assassinX[k] = place.x;
    assassinY[k] = place.y;
    assassinFacing[k] = place.facing;
  }
  for (int& health : assassinHealth) health = kBattleStartHealth;
}

int TryEncounter() {
  const int blocked = heroBlocked[0] + heroBlocked[1] + heroBlocked[2] + heroBlocked[3];
  // Mended: four blocked sides (no town cell has them) roll nothing and change
  // nothing, where the range would be squared again and no battle room exists.
  if (blocked < 0 || blocked > kMostBlockedSides || BattleRoomNumber() < 0) return 0;
  encounterRange = encounterRangeByBlocked[blocked];
  if (isNight == 0) encounterRange *= encounterRange;
  if (RandomUpTo(encounterRange) != 0) return 0;

  frameStampMs = GetClockMs(0);
  SetUpBattle();
  SpinUntilSinceStamp(kSceneChangePauseMs);
  frameStampMs = GetClockMs(0);
  BeginDraw();
  DrawRoom(*battleLayout, battleWallRule);
  for (int k = 0; k < kAssassinCount; ++k) DrawAssassin(k);
  DrawHero();
  PresentFrame();
  // Deliberate: this present shows the last town frame again for one frame,
  // now with the names; the battle room comes back with the loop's first frame.
  DrawAssassinNames();
  PresentFrame();
  DrawAssassinNames();  // the other buffer, the one with the battle room
  RunBattleLoop();

  frameStampMs = GetClockMs(0);
  for (int pass = 0; pass < 2; ++pass) {
    BeginDraw();
    DrawRightPanel();
    PresentFrame();
    SpinUntilSinceStamp(kSceneChangePauseMs);  // not stamped again: the second ends at once
  }
  return 1;
}
