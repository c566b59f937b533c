// The seven badge houses of chapter 2 and the marked house that the seventh
// visit opens.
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

constexpr int kResidentLayout = 19;  // stone walls on all four sides
constexpr int kResidentRule = 15;
constexpr int kMaxMiddleRecords = 3;

constexpr int kRecordGreeting = 29;
constexpr int kRecordBadgeGiven = 36;
constexpr int kRecordMarkedHouse = 37;

constexpr int kStageMarkedHouseVisited = 3;

struct BadgeHouse {
  int entranceLayout;         // entrance layout and wall rule share the number
  int entranceDoor;           // side of the door to the resident's room
  bool entranceDoorFirst;     // door drawn before the hero (else after)
  int doorBack;               // side of the resident room's door
  bool residentDoorFirst;     // door, resident, hero (else resident, hero, door)
  const NpcRecord* resident;
  int middleRecords[kMaxMiddleRecords];  // 0 ends the list
};

// clang-format off
//   entrance  door   door first   back   door first   resident     middle records
const BadgeHouse badgeHouses[kBadgeHouseCount] = {
    {  5, kDirUp,    true,  kDirDown,  false, &npcHouse10, {32, 34, 35}},  // 10
    { 14, kDirRight, true,  kDirLeft,  false, &npcHouse11, {30, 39,  0}},  // 11
    { 12, kDirDown,  false, kDirUp,    true,  &npcHouse12, {30, 39,  0}},  // 12
    { 11, kDirLeft,  false, kDirRight, true,  &npcHouse13, {30, 39,  0}},  // 13
    { 12, kDirRight, false, kDirLeft,  true,  &npcHouse14, {33, 34, 39}},  // 14
    { 13, kDirUp,    true,  kDirDown,  false, &npcHouse15, {31, 39,  0}},  // 15
    { 11, kDirUp,    true,  kDirDown,  false, &npcHouse16, {31, 39,  0}},  // 16
};
// clang-format on

const BadgeHouse& HouseOf(int house) { return badgeHouses[house - kFirstBadgeHouse]; }
int& HouseVariable(int house) { return storyVars[house + kStoryBadgeHouseOffset]; }

void EntranceFrame(int house) {
  const BadgeHouse& h = HouseOf(house);
  BeginRoomFrame(roomLayouts[h.entranceLayout], h.entranceLayout);
  if (h.entranceDoorFirst) {
    DrawDoor(h.entranceDoor, kEntryTilesDay);
    DrawHero();
  } else {
    DrawHero();
    DrawDoor(h.entranceDoor, kEntryTilesDay);
  }
  PresentRoomFrame();
}

// The resident's room, before and after the visit alike.
void ResidentFrame(int house) {
  const BadgeHouse& h = HouseOf(house);
  BeginRoomFrame(roomLayouts[kResidentLayout], kResidentRule);
  if (h.residentDoorFirst) {
    DrawDoor(h.doorBack, kEntryTilesTimeOfDay);
    NoteContact(DrawNpcRecord(*h.resident), kRoomEventFirst);
    DrawHero();
  } else {
    NoteContact(DrawNpcRecord(*h.resident), kRoomEventFirst);
    DrawHero();
    DrawDoor(h.doorBack, kEntryTilesTimeOfDay);
  }
  PresentRoomFrame();
}

// The badge, once: the seventh, whichever house, opens the marked house, shows
// its marker and stops the day/night cycle.
void BadgeVisit(int house) {
  BeginRoomEvent();
  ShowScenario(kRecordGreeting);
  for (int record : HouseOf(house).middleRecords) {
    if (record != 0) ShowScenario(record);
  }
  AddItem(kItemBadge);
  ShowScenario(kRecordBadgeGiven);
  storyVars[kStoryBadgesVisited] = storyVars[kStoryBadgesVisited] + 1;
  if (storyVars[kStoryBadgesVisited] == kBadgeHouseCount) {
    storyVars[kStoryHouse17] = 1;
    storyVars[kStoryMarkerShown] = 1;
    storyVars[kStoryTimeFrozen] = 1;
  }
  HouseVariable(house) = 1;  // only for the rebuild: it installs the done room
  RebuildRooms();
  HouseVariable(house) = 2;  // closed for the rest of the game
  roomEventState = kRoomEventNone;
}

// The marked house's one room. Its top door never opens, and its answer is
// not looked at: pushing it does nothing.
void MarkedHouseFrame() {
  constexpr int kMarkedHouseLayout = 13;
  BeginRoomFrame(roomLayouts[kMarkedHouseLayout], kMarkedHouseLayout);
  NoteContact(DrawNpcRecord(npcHouse17), kRoomEventFirst);
  DrawClosedDoor(kDirUp);
  DrawHero();
  PresentRoomFrame();
}

}  // namespace

template <int kHouse> void BadgeHouseEntrance() { EntranceFrame(kHouse); }

template <int kHouse> void BadgeHouseRoom() {
  ResidentFrame(kHouse);
  if (roomEventState == kRoomEventFirst) BadgeVisit(kHouse);
}

template <int kHouse> void BadgeHouseDone() {
  ResidentFrame(kHouse);
  if (roomEventState == kRoomEventFirst) RunOneRecordEvent(kRecordAlreadyDone);
}

template void BadgeHouseEntrance<10>();
template void BadgeHouseEntrance<11>();
template void BadgeHouseEntrance<12>();
template void BadgeHouseEntrance<13>();
template void BadgeHouseEntrance<14>();
template void BadgeHouseEntrance<15>();
template void BadgeHouseEntrance<16>();
template void BadgeHouseRoom<10>();
template void BadgeHouseRoom<11>();
template void BadgeHouseRoom<12>();
template void BadgeHouseRoom<13>();
template void BadgeHouseRoom<14>();
template void BadgeHouseRoom<15>();
template void BadgeHouseRoom<16>();
template void BadgeHouseDone<10>();
template void BadgeHouseDone<11>();
template void BadgeHouseDone<12>();
template void BadgeHouseDone<13>();
template void BadgeHouseDone<14>();
template void BadgeHouseDone<15>();
template void BadgeHouseDone<16>();

void House17Room() {
  MarkedHouseFrame();
  if (roomEventState != kRoomEventFirst) return;
  BeginRoomEvent();
  ShowScenario(kRecordMarkedHouse);
  storyVars[kStoryHouse17] = 2;
  RebuildRooms();
  storyVars[kStoryStage] = kStageMarkedHouseVisited;
  roomEventState = kRoomEventNone;
}

void House17Done() {
  MarkedHouseFrame();
  if (roomEventState == kRoomEventFirst) RunOneRecordEvent(kRecordAlreadyDone);
}
