#include "game/rooms/room_loop.h"

#include "game/rooms/contacts.h"
#include "game/screen/pacing.h"
#include "game/state.h"
#include "game/town/hero.h"
#include "game/town/town_draw.h"
#include "game/town/town_layers.h"

int roomWalkIndex = 0;

// One move of 8 px in direction d and the next walking picture.
static void MoveHero(int direction) {
  StepHeroInRoom(direction);
  heroStep ^= 1;
}

void PollRoomKeys() {
  const int direction = PollDirection();
  if (direction == 0) return;
  heroMoveDir = direction;
  if (heroBlocked[direction - 1] == 1) {
    heroBumpDir = direction;  // a push: no move, the step picture stays
  } else {
    MoveHero(direction);
  }
}

void RoomWalkStep(const int* script) {
  const int entry = script[roomWalkIndex++];
  if (entry >= kDirUp && entry <= kDirLeft) {
    heroFacing = entry;
    heroMoveDir = entry;
    MoveHero(entry);  // no blocking is tested
    heroBumpDir = entry;  // and every scripted step is a push
  }
  if (script[roomWalkIndex] == kDirNone) {
    roomWalkIndex = 0;
    roomWalkActive = 0;
  }
}

int LeaveRoomByEdge() {
  int direction = 0;
  if (heroX < kRoomLeft) {
    --heroTownCol;
    direction = kDirLeft;
  } else if (heroX > kRoomRight) {
    ++heroTownCol;
    direction = kDirRight;
  } else if (heroY < kRoomTop) {
    --heroTownRow;
    direction = kDirUp;
  } else if (heroY > kRoomBottom) {
    ++heroTownRow;
    direction = kDirDown;
  } else {
    return 0;
  }
  heroArrivalDir = direction;
  return 1;
}

static bool IsTownCellBlocking(int row, int column) {
  if (row < 0 || row >= kTownSize || column < 0 || column >= kTownSize) return true;
  return !IsPassableGround(townGround[row][column]);
}

void BlockEdgesOntoBlockedTown() {
  // Mended: the way out used to lead onto walls and water, and from there
  // out of the town map.
  if (heroY == kRoomTop && IsTownCellBlocking(heroTownRow - 1, heroTownCol)) heroBlocked[kDirUp - 1] = 1;
  if (heroY == kRoomBottom && IsTownCellBlocking(heroTownRow + 1, heroTownCol)) heroBlocked[kDirDown - 1] = 1;
  if (heroX == kRoomRight && IsTownCellBlocking(heroTownRow, heroTownCol + 1)) heroBlocked[kDirRight - 1] = 1;
  if (heroX == kRoomLeft && IsTownCellBlocking(heroTownRow, heroTownCol - 1)) heroBlocked[kDirLeft - 1] = 1;
}

// Carries out the pending room change request; answers 1 when it went
// through a door, whose sound comes after the next frame's drawing.
static int ChangeRoom() {
  SpinUntilSinceStamp(kSceneChangePauseMs);
  ClearMapArea();
  frameStampMs = GetClockMs(0);
  heroX = roomChange.roomEntryX;
  heroY = roomChange.roomEntryY;
  if (roomChange.roomEntryTiles == kEntryTilesDay) {
    const int savedIsNight = isNight;  // the day sheets while the time of day stays
    isNight = 0;
    SelectTileSets();
    isNight = savedIsNight;
  } else if (roomChange.roomEntryTiles == kEntryTilesTimeOfDay) {
    SelectTileSets();
  }
  SpinUntilSinceStamp(kSceneChangePauseMs);
  frameStampMs = GetClockMs(0);
  const int doorSoundDue = roomChange.roomChangeKind == kRoomChangeDoor ? 1 : 0;
  roomChange.roomChangeKind = kRoomChangeNone;
  // Drawn with the push and the flags of the old room still standing.
  presentHook = FlipReturnZero;
  currentRoom();
  presentHook = PresentFrame;
  return doorSoundDue;
}

void RunRoomLoop() {
  int doorSoundDue = 0;
  while (ReadAllKeys(keyState) == 0) {
    heroBumpDir = 0;
    heroMoveDir = 0;
    if (roomWalkActive == 1) {
      RoomWalkStep(roomWalkScript);
    } else {
      PollRoomKeys();
    }
    SpinUntilSinceStamp(stepIntervalMs);
    frameStampMs = GetClockMs(0);
    for (int& blocked : heroBlocked) blocked = 0;
    if (LeaveRoomByEdge() == 1) break;
    BlockEdgesOntoBlockedTown();
    currentRoom();
    if (doorSoundDue == 1) {
      doorSoundDue = 0;
      PlaySoundClip(doorSound, 1, 1);
    }
    if (roomChange.roomChangeKind != kRoomChangeNone) doorSoundDue = ChangeRoom();
  }
  // heroFacing keeps the way he walked out.
  heroX = kHeroTownX;
  heroY = kHeroTownY;
  currentRoom = nullptr;  // the town again: no room is shown
}

void BeginRoomEvent() {
  frameStampMs = GetClockMs(0);
  sceneRedraw = 1;
  roomEventState = kRoomEventNone;
  heroBumpDir = 0;
  heroMoveDir = 0;
  // Twice, so the scene stands on both buffers before the messages.
  for (int k = 0; k < 2; ++k) {
    currentRoom();
    presentHook = PresentFrame;
  }
  sceneRedraw = 0;
  WaitFrame(kSceneChangePauseMs);
}

void BeginRoomFrame(int layout, int wallRule) {
  BeginDraw();
  DrawRoom(roomLayouts[layout], wallRule);
}

void NoteContact(int answer, int state) {
  if (answer == 1) roomEventState = state;
}

void PresentRoomFrame() { presentHook(); }

void RebuildRooms() {
  const int answer = eventTable();
  const RoomHandler next = RoomInCell(storyVars[kStoryRoomRow], storyVars[kStoryRoomCol]);
  // Mended: a table without a row here, or an empty cell, keeps the room
  // instead of calling an empty handler.
  if (answer != kEventEnter || next == nullptr) return;
  currentRoom = next;
}

void SkipNextInput() {
  // As a clock stamp 48 lies far in the past: the poll takes nothing and
  // the pacing wait ends at once.
  frameStampMs = stepIntervalMs;
}

void ClearRoomGrid() {
  for (auto& row : roomGrid) {
    for (RoomHandler& cell : row) cell = nullptr;
  }
}
