// The inn: an entrance and the innkeeper's room to its left, where the hero
// pays for a rest that restores his health and, at night, ends the night.
#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/pacing.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/house_events.h"
#include "game/story/people.h"
#include "game/story/room_frames.h"
#include "game/story/room_handlers.h"
#include "game/story/story_rooms.h"
#include "game/town/hero.h"

namespace {

constexpr int kRestedHealth = 100;

// roomEventState in the inn room.
constexpr int kStateInnkeeper = kRoomEventFirst;
constexpr int kStateClosedDoor = kRoomEventSecond;
constexpr int kStateAfterRest = kRoomEventContinue;

// The frame that the three handlers of the inn room share.
void DrawInnRoom() {
  const RoomPlan& room = storyRooms[kRoomInn];
  BeginRoomFrame(room.layout, room.wallRule);
  DrawDoor(room.doorSide, room.doorTiles);
  for (int side : room.closedDoorSides) NoteContact(DrawClosedDoor(side), kStateClosedDoor);
  // Tested last, so a push on the innkeeper wins over a door in the same frame.
  NoteContact(DrawNpcRecord(people[room.people[0]]), kStateInnkeeper);
  DrawHero();
  PresentRoomFrame();
}

// Neither closed door leads anywhere. True when the event ran.
bool ClosedDoorEvent() {
  if (roomEventState != kStateClosedDoor) return false;
  RunOneRecordEvent(kRecordLockedDoor);
  return true;
}

// The innkeeper's greeting, the question and, on "0" with money enough, the
// rest. A night rest brings the day back at once.
void InnkeeperEvent(int greeting, int price, bool atNight) {
  BeginRoomEvent();
  ShowScenario(greeting);
  WaitAnswerKeysReleased();  // mended: a "0" held from the greeting would buy the rest unasked
  if (AskYesNo(kRecordYesNoQuestion) != 0) return;
  if (storyVars[kStoryMoney] < price) {
    ShowScenario(kRecordNotEnoughMoney);
    roomEventState = kRoomEventNone;
    return;
  }
  ClearMapArea();
  storyVars[kStoryMoney] -= price;
  heroHealth = kRestedHealth;
  storyVars[kStoryInnRest] = 1;
  if (atNight) {
    frameStampMs = GetClockMs(0);
    SelectChapterTable();
    dayNightCounter = 0;
    isNight = 0;
    SpinUntilSinceStamp(kSceneChangePauseMs);
  }
  RebuildRooms();  // the inn room becomes InnRoomRested
  storyVars[kStoryInnRest] = 0;
  WaitAnyKey();    // the map area stays black until a key
  ShowStatus();
  SkipNextInput();
  roomEventState = kStateAfterRest;
  presentHook = FlipReturnZero;
}

}  // namespace

void InnEntranceRoom() { DoorRoomFrame(storyRooms[kRoomInnEntrance]); }

void InnRoomDay() {
  DrawInnRoom();
  if (ClosedDoorEvent()) return;
  if (roomEventState == kStateInnkeeper) InnkeeperEvent(kRecordInnkeeperDay, kInnDayPrice, false);
}

void InnRoomNight() {
  DrawInnRoom();
  if (ClosedDoorEvent()) return;
  if (roomEventState == kStateInnkeeper) InnkeeperEvent(kRecordInnkeeperNight, kInnNightPrice, true);
}

void InnRoomRested() {
  DrawInnRoom();
  if (ClosedDoorEvent()) return;
  if (roomEventState == kStateInnkeeper) {
    BeginRoomEvent();
    ShowScenario(kRecordInnkeeperRested);
    roomEventState = kRoomEventNone;
  } else if (roomEventState == kStateAfterRest) {
    // The frame right after a rest: presenting goes back to the kit's own.
    presentHook = PresentFrame;
    roomEventState = kRoomEventNone;
  }
}
