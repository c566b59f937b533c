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
#include "game/story/story_rooms.h"
#include "game/town/hero.h"

namespace {

constexpr int kMaxMiddleRecords = 3;

constexpr int kStageMarkedHouseVisited = 3;

struct BadgeHouse {
  int entrance;               // StoryRoom
  bool entranceDoorFirst;     // door drawn before the hero (else after)
  int residentRoom;           // StoryRoom
  bool residentDoorFirst;     // door, resident, hero (else resident, hero, door)
  int middleRecords[kMaxMiddleRecords];  // 0 ends the list
};

// One row per house, kBuildingBadgeHouse1 to kBuildingBadgeHouse7.
// clang-format off
//   entrance             door first  resident's room      door first  middle records
const BadgeHouse badgeHouses[kBadgeHouseCount] = {
    {kRoomBadgeEntrance1, true,       kRoomBadgeResident1, false,
     {kRecordBadgeFirstHouse, kRecordBadgeLegend, kRecordBadgeFirstHouseGives}},
    {kRoomBadgeEntrance2, true,       kRoomBadgeResident2, false, {kRecordBadgeHeirloom, kRecordBadgeGives}},
    {kRoomBadgeEntrance3, false,      kRoomBadgeResident3, true,  {kRecordBadgeHeirloom, kRecordBadgeGives}},
    {kRoomBadgeEntrance4, false,      kRoomBadgeResident4, true,  {kRecordBadgeHeirloom, kRecordBadgeGives}},
    {kRoomBadgeEntrance5, false,      kRoomBadgeResident5, true,
     {kRecordBadgeStranger, kRecordBadgeLegend, kRecordBadgeGives}},
    {kRoomBadgeEntrance6, true,       kRoomBadgeResident6, false, {kRecordBadgeHidden, kRecordBadgeGives}},
    {kRoomBadgeEntrance7, true,       kRoomBadgeResident7, false, {kRecordBadgeHidden, kRecordBadgeGives}},
};
// clang-format on

const BadgeHouse& HouseOf(int house) { return badgeHouses[house - kBuildingBadgeHouse1]; }
int& HouseVariable(int house) { return storyVars[BadgeHouseVariable(house)]; }

void EntranceFrame(int house) {
  const BadgeHouse& h = HouseOf(house);
  const RoomPlan& room = storyRooms[h.entrance];
  BeginRoomFrame(room.layout, room.wallRule);
  if (h.entranceDoorFirst) {
    DrawDoor(room.doorSide, room.doorTiles);
    DrawHero();
  } else {
    DrawHero();
    DrawDoor(room.doorSide, room.doorTiles);
  }
  PresentRoomFrame();
}

// The resident's room, before and after the visit alike.
void ResidentFrame(int house) {
  const BadgeHouse& h = HouseOf(house);
  const RoomPlan& room = storyRooms[h.residentRoom];
  BeginRoomFrame(room.layout, room.wallRule);
  if (h.residentDoorFirst) {
    DrawDoor(room.doorSide, room.doorTiles);
    NoteContact(DrawNpcRecord(people[room.people[0]]), kRoomEventFirst);
    DrawHero();
  } else {
    NoteContact(DrawNpcRecord(people[room.people[0]]), kRoomEventFirst);
    DrawHero();
    DrawDoor(room.doorSide, room.doorTiles);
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
  const RoomPlan& room = storyRooms[kRoomMarkedHouse];
  BeginRoomFrame(room.layout, room.wallRule);
  NoteContact(DrawNpcRecord(people[room.people[0]]), kRoomEventFirst);
  DrawClosedDoor(room.closedDoorSides[0]);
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
