// The rooms of the story's buildings, each given once: its layout and wall
// rule, its people, its glittering item and its ways on. The handlers draw
// their rooms from this table, and the story planner walks them by it.
#pragma once

#include "game/rooms/contacts.h"
#include "game/state.h"

enum StoryRoom : int {
  kRoomChurchEntrance,
  kRoomNave,
  kRoomBishop,
  kRoomInnEntrance,
  kRoomInn,
  kRoomRingHall,           // the ring blocks the way
  kRoomRingHallHammer,     // the hammer glitters inside the ring, which blocks nothing
  kRoomRingHallEmpty,      // the hall once the hammer is taken
  kRoomGlitterSpot,
  kRoomFirstPilgrimHouse,  // the householder's
  kRoomSecondPilgrimHouse,
  kRoomThirdPilgrimHouse,
  kRoomBadgeEntrance1,     // the badge houses, in the order of their building codes
  kRoomBadgeEntrance2,
  kRoomBadgeEntrance3,
  kRoomBadgeEntrance4,
  kRoomBadgeEntrance5,
  kRoomBadgeEntrance6,
  kRoomBadgeEntrance7,
  kRoomBadgeResident1,
  kRoomBadgeResident2,
  kRoomBadgeResident3,
  kRoomBadgeResident4,
  kRoomBadgeResident5,
  kRoomBadgeResident6,
  kRoomBadgeResident7,
  kRoomMarkedHouse,
  kRoomSmithyEntrance,
  kRoomSmith,
  kRoomWitnessEntrance,
  kRoomWitness,
  kRoomLockedHouse,        // one room, its door locked
  kStoryRoomCount,
};

constexpr int kNobody = -1;         // no person in that place of a room
constexpr int kRoomPeopleMax = 2;
constexpr int kClosedDoorsMax = 2;

// One room. Sides are direction codes; 0 is no side.
struct RoomPlan {
  int room;                               // StoryRoom: its own index, checked
  int layout;                             // of roomLayouts
  int wallRule;
  int people[kRoomPeopleMax];             // Person, in drawing order; kNobody for none
  const SpotRecord* item;                 // a glittering item, or nullptr
  int doorSide;                           // the door that leads to the next room
  int doorTiles;                          // kEntryTiles*: the sheets of the room behind it
  int closedDoorSides[kClosedDoorsMax];   // doors that never open
  int passageSide;                        // an open edge that leads to the next room (the church)
};
extern const RoomPlan storyRooms[kStoryRoomCount];

// Every room handler with the room it draws: what the story planner and the
// tests read to know the room shown by currentRoom, and the handler's name in
// the code, for what names the room shown (the state's `shown` line).
struct HandlerRoom {
  RoomHandler handler;
  int room;          // StoryRoom
  const char* name;  // made from the handler itself
};
constexpr int kRoomHandlerCount = 58;
extern const HandlerRoom handlerRooms[kRoomHandlerCount];

// The row of `handler` in handlerRooms; nullptr for a handler it lacks.
inline const HandlerRoom* FindHandlerRoom(RoomHandler handler) {
  for (const HandlerRoom& row : handlerRooms) {
    if (row.handler == handler) return &row;
  }
  return nullptr;
}
