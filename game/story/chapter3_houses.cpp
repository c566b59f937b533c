// The three houses that open when the hammer is taken: the smithy and the
// witness's house have an entrance and a resident's room behind a door, the
// locked house is one room whose door never opens. The third visit, whichever
// house, ends the chapter.
#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/story/house_events.h"
#include "game/story/people.h"
#include "game/story/room_frames.h"
#include "game/story/room_handlers.h"
#include "game/story/story_rooms.h"
#include "game/town/hero.h"

namespace {

constexpr int kStageHousesDone = 2;
constexpr int kNoEntrance = -1;

struct Chapter3House {
  int entrance;         // StoryRoom; kNoEntrance for the single room
  int residentRoom;     // StoryRoom
  int itemTaken;        // taken at the visit; kItemNone for none
  int record;           // the resident's record at the visit
};

// One row per house: the smithy, the witness's house, the locked house.
// clang-format off
//   entrance              resident's room     item taken   record
const Chapter3House chapter3Houses[kChapter3HouseCount] = {
    {kRoomSmithyEntrance,  kRoomSmith,         kItemHammer, kRecordSmithTakesHammer},
    {kRoomWitnessEntrance, kRoomWitness,       kItemNone,   kRecordHideoutTold},
    {kNoEntrance,          kRoomLockedHouse,   kItemNone,   kRecordLockedInHouse},
};
// clang-format on

const Chapter3House& HouseOf(int house) { return chapter3Houses[house - kBuildingSmithy]; }
int& HouseState(int house) { return storyVars[Chapter3HouseVariable(house)]; }

void NoteResident(const RoomPlan& room) {
  NoteContact(DrawNpcRecord(people[room.people[0]]), kRoomEventFirst);
}

void EntranceFrame(int house) { DoorRoomFrame(storyRooms[HouseOf(house).entrance]); }

// The resident's room, before and after the visit alike; the locked house's
// single room, with its door that does not open (a push on it is contact 2).
void ResidentFrame(int house) {
  const Chapter3House& h = HouseOf(house);
  const RoomPlan& room = storyRooms[h.residentRoom];
  BeginRoomFrame(room.layout, room.wallRule);
  NoteResident(room);
  DrawHero();
  if (h.entrance == kNoEntrance) {
    NoteContact(DrawClosedDoor(room.closedDoorSides[0]), kRoomEventSecond);
  } else {
    DrawDoor(room.doorSide, room.doorTiles);
  }
  PresentRoomFrame();
}

// The house's one visit; it closes the house for good.
void Chapter3Visit(int house) {
  const Chapter3House& h = HouseOf(house);
  BeginRoomEvent();
  if (h.itemTaken != kItemNone) RemoveItem(h.itemTaken);
  ShowScenario(h.record);
  storyVars[kStoryChapter3Done] = storyVars[kStoryChapter3Done] + 1;
  if (storyVars[kStoryChapter3Done] == kChapter3HouseCount) storyVars[kStoryStage] = kStageHousesDone;
  HouseState(house) = 2;  // only for the rebuild: it installs the done room
  RebuildRooms();
  HouseState(house) = 0;
  roomEventState = kRoomEventNone;
}

}  // namespace

template <int kHouse> void ChapterThreeEntrance() { EntranceFrame(kHouse); }

template <int kHouse> void ChapterThreeRoom() {
  ResidentFrame(kHouse);
  if (roomEventState == kRoomEventFirst) {
    Chapter3Visit(kHouse);
  } else if (roomEventState == kRoomEventSecond) {
    RunOneRecordEvent(kRecordLockedDoor);
  }
}

template <int kHouse> void ChapterThreeDone() {
  ResidentFrame(kHouse);
  if (roomEventState == kRoomEventFirst) {
    RunOneRecordEvent(kRecordNothingMore);
  } else if (roomEventState == kRoomEventSecond) {
    RunOneRecordEvent(kRecordLockedDoor);
  }
}

template void ChapterThreeEntrance<kBuildingSmithy>();
template void ChapterThreeEntrance<kBuildingWitnessHouse>();
template void ChapterThreeRoom<kBuildingSmithy>();
template void ChapterThreeRoom<kBuildingWitnessHouse>();
template void ChapterThreeRoom<kBuildingLockedHouse>();
template void ChapterThreeDone<kBuildingSmithy>();
template void ChapterThreeDone<kBuildingWitnessHouse>();
template void ChapterThreeDone<kBuildingLockedHouse>();
