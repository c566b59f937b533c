#include "game/town_loop.h"

#include "game/battle/encounter.h"
#include "game/rooms/room_loop.h"
#include "game/screen/pacing.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/town/hero.h"
#include "game/town/town_draw.h"

static void PollTownKeys() {
  const int direction = PollDirection();
  if (direction != 0 && heroBlocked[direction - 1] == 0) StepHero(direction);
}

void TownWalkStep(const int* script) {
  const int entry = script[townWalkIndex++];
  if (entry >= kDirUp && entry <= kDirLeft) {
    heroFacing = entry;
    StepHero(entry);  // no blocking is tested
  }
  if (script[townWalkIndex] == kDirNone) {
    townWalkIndex = 0;
    townWalkActive = 0;
  }
}

void DrawTownFrame(int askEventTable) {
  BeginDraw();
  DrawTownGround();
  if (askEventTable == 0 || eventTable() != kEventEnter) DrawTownMarkers();
  DrawHero();
  DrawTownObjects();
  UpdateTownBlocking();
  PresentFrame();
}

void PlaceHeroAtEntry() {
  // Mended: by the way he came onto the cell, not by heroFacing, which a push
  // against a wall may have turned, placing him inside the opposite wall.
  switch (heroArrivalDir) {
    case kDirUp: heroX = kHeroTownX; heroY = kRoomBottom; break;  // in by the bottom edge
    case kDirDown: heroX = kHeroTownX; heroY = kRoomTop; break;   // by the top edge
    case kDirRight: heroX = kRoomLeft; heroY = kHeroTownY; break; // by the left edge
    case kDirLeft: heroX = kRoomRight; heroY = kHeroTownY; break; // by the right edge
    default: break;
  }
}

int EnterEventIfAny() {
  ClearRoomGrid();  // so a door never leads into a room of an earlier building
  const int answer = eventTable();
  if (answer == kEventNoRoll) return kEventNoRoll;
  if (answer != kEventEnter) return kEventNone;
  storyVars[kStoryRoomCol] = kRoomEntrance;
  storyVars[kStoryRoomRow] = kRoomEntrance;
  currentRoom = roomGrid[kRoomEntrance][kRoomEntrance];
  DissolveMapArea();
  PlaceHeroAtEntry();
  frameStampMs = GetClockMs(0);
  presentHook = FlipReturnZero;
  currentRoom();
  presentHook = PresentFrame;
  RunRoomLoop();
  return 1;
}

// A black map area for one present, then the other half of the day.
static void NightFalls() {
  ClearMapArea();
  frameStampMs = GetClockMs(0);
  eventTable = NightTable;
  isNight = 1;
  SelectTileSets();
  SpinUntilSinceStamp(kSceneChangePauseMs);
}

static void DayReturns() {
  ClearMapArea();
  frameStampMs = GetClockMs(0);
  SelectChapterTable();
  dayNightCounter = 0;
  isNight = 0;
  SelectTileSets();
  SpinUntilSinceStamp(kSceneChangePauseMs);
}

// Advances the day/night count by one town frame and switches day and night.
// Mended: while time is frozen the step does nothing at all, tested before the
// switches, so a freeze begun in the night-fall frame holds the day (the game as
// designed let night fall and then held the night, shutting the story's houses).
static void AdvanceDayNight() {
  if (storyVars[kStoryTimeFrozen] != 0) return;
  const int old = dayNightCounter++;
  if (old == kNightFallsAfter) {
    NightFalls();
  } else if (old == kDayReturnsAfter) {
    DayReturns();
  }
}

void RunTownLoop() {
  while (ReadAllKeys(keyState) == 0) {
    if (townInputArmed == 0) {
      townInputArmed = 1;  // the first frame back from a building or a battle takes no move
    } else if (townWalkActive == 1) {
      TownWalkStep(townWalkScript);
    } else {
      PollTownKeys();
    }
    SpinUntilSinceStamp(stepIntervalMs);
    frameStampMs = GetClockMs(0);
    DrawTownFrame(1);
    const int event = EnterEventIfAny();
    if (event == kEventEnter) {
      townInputArmed = 0;
    } else if (event == kEventNone && TryEncounter() != 0) {
      townInputArmed = 0;
    }
    AdvanceDayNight();
  }
  DissolveMapArea();
}
