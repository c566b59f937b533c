// The three houses that open when the hammer is taken: houses 23 and 24 have
// an entrance and a resident's room behind a door, house 25 is one room whose
// door never opens. The third visit, whichever house, ends the chapter.
#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/story/house_events.h"
#include "game/story/house_people.h"
#include "game/story/room_handlers.h"
#include "game/town/hero.h"

namespace {

constexpr int kFirstHouse = 23;
constexpr int kResidentLayout = 19;  // stone walls on all four sides
constexpr int kResidentRule = 15;
constexpr int kSingleRoomLayout = 7;  // house 25: walls right and bottom
constexpr int kRecordDoorShut = 8;
constexpr int kStageHousesDone = 2;

struct Chapter3House {
  int entranceLayout;   // layout and wall rule share the number; 0 for none
  int entranceDoor;     // side of the door to the resident's room
  int doorBack;         // side of the resident room's door
  const NpcRecord* resident;
  int itemTaken;        // taken at the visit; kItemNone for none
  int record;           // the resident's record at the visit
};

// clang-format off
//   entrance   door       back       resident     item taken   record
const Chapter3House chapter3Houses[kChapter3HouseCount] = {
    { 12, kDirRight, kDirLeft,  &npcHouse23, kItemHammer, 42},  // 23
    { 13, kDirLeft,  kDirRight, &npcHouse24, kItemNone,   43},  // 24
    {  0, 0,         0,         &npcHouse25, kItemNone,   44},  // 25: one room
};
// clang-format on

const Chapter3House& HouseOf(int house) { return chapter3Houses[house - kFirstHouse]; }
int& HouseState(int house) { return storyVars[kStoryChapter3Houses + house - kFirstHouse]; }

void NoteResident(const NpcRecord& npc) {
  NoteContact(DrawNpcRecord(npc), kRoomEventFirst);
}

void EntranceFrame(int house) {
  const Chapter3House& h = HouseOf(house);
  BeginRoomFrame(roomLayouts[h.entranceLayout], h.entranceLayout);
  DrawDoor(h.entranceDoor, kEntryTilesDay);
  DrawHero();
  PresentRoomFrame();
}

// The resident's room, before and after the visit alike; house 25's single
// room, with its door that does not open (a push on it is contact 2).
void ResidentFrame(int house) {
  const Chapter3House& h = HouseOf(house);
  if (h.entranceLayout == 0) {
    BeginRoomFrame(roomLayouts[kSingleRoomLayout], kSingleRoomLayout);
    NoteResident(*h.resident);
    DrawHero();
    NoteContact(DrawClosedDoor(kDirDown), kRoomEventSecond);
  } else {
    BeginRoomFrame(roomLayouts[kResidentLayout], kResidentRule);
    NoteResident(*h.resident);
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
    RunOneRecordEvent(kRecordDoorShut);
  }
}

template <int kHouse> void ChapterThreeDone() {
  ResidentFrame(kHouse);
  if (roomEventState == kRoomEventFirst) {
    RunOneRecordEvent(kRecordAlreadyDone);
  } else if (roomEventState == kRoomEventSecond) {
    RunOneRecordEvent(kRecordDoorShut);
  }
}

template void ChapterThreeEntrance<23>();
template void ChapterThreeEntrance<24>();
template void ChapterThreeRoom<23>();
template void ChapterThreeRoom<24>();
template void ChapterThreeRoom<25>();
template void ChapterThreeDone<23>();
template void ChapterThreeDone<24>();
template void ChapterThreeDone<25>();
