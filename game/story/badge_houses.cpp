// The seven badge houses of chapter 2 and the marked house that the seventh
// visit opens.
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
constexpr int kMarkedHouseLayout = kLayoutWallsTopBottomLeft;
constexpr int kMaxMiddleRecords = 3;

constexpr int kStageMarkedHouseVisited = 3;

struct BadgeHouse {
  int entranceLayout;         // drawn with its own wall rule
  int entranceDoor;           // side of the door to the resident's room
  bool entranceDoorFirst;     // door drawn before the hero (else after)
  int doorBack;               // side of the resident room's door
  bool residentDoorFirst;     // door, resident, hero (else resident, hero, door)
  int resident;               // Person
  int middleRecords[kMaxMiddleRecords];  // 0 ends the list
};

// One row per house, kBuildingBadgeHouse1 to kBuildingBadgeHouse7.
// clang-format off
//   entrance                     door       door first  back       door first  resident
//   middle records
const BadgeHouse badgeHouses[kBadgeHouseCount] = {
    {kLayoutWallsTopRight,        kDirUp,    true,  kDirDown,  false, kPersonBadgeResident1,
     {kRecordBadgeFirstHouse, kRecordBadgeLegend, kRecordBadgeFirstHouseGives}},
    {kLayoutWallsBottomRightLeft, kDirRight, true,  kDirLeft,  false, kPersonBadgeResident2,
     {kRecordBadgeHeirloom, kRecordBadgeGives}},
    {kLayoutWallsTopBottomRight,  kDirDown,  false, kDirUp,    true,  kPersonBadgeResident3,
     {kRecordBadgeHeirloom, kRecordBadgeGives}},
    {kLayoutWallsTopRightLeft,    kDirLeft,  false, kDirRight, true,  kPersonBadgeResident4,
     {kRecordBadgeHeirloom, kRecordBadgeGives}},
    {kLayoutWallsTopBottomRight,  kDirRight, false, kDirLeft,  true,  kPersonBadgeResident5,
     {kRecordBadgeStranger, kRecordBadgeLegend, kRecordBadgeGives}},
    {kLayoutWallsTopBottomLeft,   kDirUp,    true,  kDirDown,  false, kPersonBadgeResident6,
     {kRecordBadgeHidden, kRecordBadgeGives}},
    {kLayoutWallsTopRightLeft,    kDirUp,    true,  kDirDown,  false, kPersonBadgeResident7,
     {kRecordBadgeHidden, kRecordBadgeGives}},
};
// clang-format on

const BadgeHouse& HouseOf(int house) { return badgeHouses[house - kBuildingBadgeHouse1]; }
int& HouseVariable(int house) { return storyVars[BadgeHouseVariable(house)]; }

void EntranceFrame(int house) {
  const BadgeHouse& h = HouseOf(house);
  BeginRoomFrame(h.entranceLayout, WallRuleOf(h.entranceLayout));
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
  BeginRoomFrame(kResidentLayout, WallRuleOf(kResidentLayout));
  if (h.residentDoorFirst) {
    DrawDoor(h.doorBack, kEntryTilesTimeOfDay);
    NoteContact(DrawNpcRecord(people[h.resident]), kRoomEventFirst);
    DrawHero();
  } else {
    NoteContact(DrawNpcRecord(people[h.resident]), kRoomEventFirst);
    DrawHero();
    DrawDoor(h.doorBack, kEntryTilesTimeOfDay);
  }
  PresentRoomFrame();
}

// The badge, once: the seventh, whichever house, opens the marked house, shows
// its marker and stops the day/night cycle.
void BadgeVisit(int house) {
  BeginRoomEvent();
  ShowScenario(kRecordBadgeGreeting);
  for (int record : HouseOf(house).middleRecords) {
    if (record != 0) ShowScenario(record);
  }
  AddItem(kItemBadge);
  ShowScenario(kRecordBadgeReceived);
  storyVars[kStoryBadgesVisited] = storyVars[kStoryBadgesVisited] + 1;
  if (storyVars[kStoryBadgesVisited] == kBadgeHouseCount) {
    storyVars[kStoryMarkedHouse] = 1;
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
  BeginRoomFrame(kMarkedHouseLayout, WallRuleOf(kMarkedHouseLayout));
  NoteContact(DrawNpcRecord(people[kPersonMarkedHouseResident]), kRoomEventFirst);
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
  if (roomEventState == kRoomEventFirst) RunOneRecordEvent(kRecordNothingMore);
}

#define INSTANTIATE_BADGE_HOUSE(house)       \
  template void BadgeHouseEntrance<house>(); \
  template void BadgeHouseRoom<house>();     \
  template void BadgeHouseDone<house>();
FOR_EACH_BADGE_HOUSE(INSTANTIATE_BADGE_HOUSE)
#undef INSTANTIATE_BADGE_HOUSE

void MarkedHouseRoom() {
  MarkedHouseFrame();
  if (roomEventState != kRoomEventFirst) return;
  BeginRoomEvent();
  ShowScenario(kRecordMarkedHouse);
  storyVars[kStoryMarkedHouse] = 2;
  RebuildRooms();
  storyVars[kStoryStage] = kStageMarkedHouseVisited;
  roomEventState = kRoomEventNone;
}

void MarkedHouseDone() {
  MarkedHouseFrame();
  if (roomEventState == kRoomEventFirst) RunOneRecordEvent(kRecordNothingMore);
}
