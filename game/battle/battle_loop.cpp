#include "game/battle/battle_loop.h"

#include "game/battle/assassins.h"
#include "game/game_end.h"
#include "game/rooms/room_loop.h"
#include "game/screen/pacing.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/town/hero.h"

const RoomLayout* battleLayout = nullptr;
int battleWallRule = 0;

// The four health counters: a patch of the panel background, then the number on it.
struct HealthCounter {
  int x, y;
  const int* value;
};
constexpr int kHealthCounterCount = 4;
// clang-format off
static const HealthCounter healthCounters[kHealthCounterCount] = {
    //  x,   y,  value              patch
    {  80,  32, &heroHealth},        // 0: the hero, left panel
    { 584,  32, &assassinHealth[0]}, // 1: 刺客１
    { 584,  96, &assassinHealth[1]}, // 2: 刺客２
    { 584, 160, &assassinHealth[2]}, // 3: 刺客３
};
// clang-format on
static_assert(sizeof healthCounters / sizeof healthCounters[0] ==
              sizeof counterPatches / sizeof counterPatches[0]);

static void DrawHealthCounter(int counter) {
  const HealthCounter& c = healthCounters[counter];
  DrawImage(c.x, c.y, counterPatches[counter], 1);
  DrawTextFormatted(c.x, c.y, textColour, "%03d", *c.value);
}

void RunBattleLoop() {
  // Deliberate: the first poll sees the town's lastDir and the town cell's
  // blocked sides; the opening DrawRoom only sets flags, and none at the middle.
  while (ReadAllKeys(keyState) == 0) {
    heroMoveDir = 0;
    PollBattleKeys();
    lastDir = kDirNone;
    SpinUntilSinceStamp(stepIntervalMs);
    frameStampMs = GetClockMs(0);
    for (int& flag : heroBlocked) flag = 0;
    if (LeaveRoomByEdge() == 1) break;

    BeginDraw();
    DrawRoom(*battleLayout, battleWallRule);
    MoveAssassins();
    DrawHero();
    for (int counter = 0; counter < kHealthCounterCount; ++counter) DrawHealthCounter(counter);
    if (heroHealth == 0) {
      ShowStatus();  // its present shows this last frame
      GameOver();
    }
    // Deliberate: the battle goes on with all three dead until the hero walks out.
    PresentFrame();
  }

  frameStampMs = GetClockMs(0);
  BeginDraw();
  DrawHealthCounter(0);  // on the back buffer, which may still show an older value; no present
  SpinUntilSinceStamp(kSceneChangePauseMs);
  heroX = kHeroTownX;
  heroY = kHeroTownY;
  battleLayout = nullptr;  // the town again
}
