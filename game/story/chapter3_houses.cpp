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
#include "game/story/room_handlers.h"
#include "game/town/hero.h"

namespace {

constexpr int kResidentLayout = kLayoutStoneRoom;
constexpr int kSingleRoomLayout = kLayoutWallsBottomRight;  // the locked house
constexpr int kStageHousesDone = 2;

struct Chapter3House {
  int entranceLayout;   // drawn with its own wall rule; -1 for none
  int entranceDoor;     // side of the door to the resident's room
  int doorBack;         // side of the resident room's door
  int resident;         // Person
  int itemTaken;        // taken at the visit; kItemNone for none
  int record;           // the resident's record at the visit
};

// One row per house: the smithy, the witness's house, the locked house.
// clang-format off
//   entrance                    door       back       resident        item taken   record
const Chapter3House chapter3Houses[kChapter3HouseCount] = {
    {kLayoutWallsTopBottomRight, kDirRight, kDirLeft,  kPersonSmith,   kItemHammer, kRecordSmithTakesHammer},
    {kLayoutWallsTopBottomLeft,  kDirLeft,  kDirRight, kPersonWitness, kItemNone,   kRecordHideoutTold},
    {-1,                         0,         0,         kPersonRecluse, kItemNone,   kRecordLockedInHouse},
};
// clang-format on

const Chapter3House& HouseOf(int house) { return chapter3Houses[house - kBuildingSmithy]; }
int& HouseState(int house) { return storyVars[Chapter3HouseVariable(house)]; }

void NoteResident(const NpcRecord& npc) {
  NoteContact(DrawNpcRecord(npc), kRoomEventFirst);
}

void EntranceFrame(int house) {
  const Chapter3House& h = HouseOf(house);
  BeginRoomFrame(h.entranceLayout, WallRuleOf(h.entranceLayout));
  DrawDoor(h.entranceDoor, kEntryTilesDay);
  DrawHero();
  PresentRoomFrame();
}

// The resident's room, before and after the visit alike; the locked house's
// single room, with its door that does not open (a push on it is contact 2).
void ResidentFrame(int house) {
  const Chapter3House& h = HouseOf(house);
  if (h.entranceLayout < 0) {
    BeginRoomFrame(kSingleRoomLayout, WallRuleOf(kSingleRoomLayout));
    NoteResident(people[h.resident]);
    DrawHero();
    NoteContact(DrawClosedDoor(kDirDown), kRoomEventSecond);
  } else {
    BeginRoomFrame(kResidentLayout, WallRuleOf(kResidentLayout));
    NoteResident(people[h.resident]);
    DrawHero();
    DrawDoor(h.doorBack, kEntryTilesTimeOfDay);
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
