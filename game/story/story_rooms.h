// The rooms of the story's buildings, each given once: its layout and wall
// rule, its people, its glittering item and its ways on. The handlers draw
// their rooms from this table, and the story planner walks them by it.
#pragma once

#include "game/rooms/contacts.h"
#include "game/state.h"

// The story's rooms, in the order of storyRooms: one list makes StoryRoom and
// storyRoomNames.
#define FOR_EACH_STORY_ROOM(apply)                                                                \
  apply(kRoomChurchEntrance)                                                                      \
  apply(kRoomNave)                                                                                \
  apply(kRoomBishop)                                                                              \
  apply(kRoomInnEntrance)                                                                         \
  apply(kRoomInn)                                                                                 \
  apply(kRoomRingHall)            /* the ring blocks the way */                                   \
  apply(kRoomRingHallHammer)      /* the hammer glitters inside the ring, which blocks nothing */ \
  apply(kRoomRingHallEmpty)       /* the hall once the hammer is taken */                         \
  apply(kRoomGlitterSpot)                                                                         \
  apply(kRoomFirstPilgrimHouse)   /* the householder's */                                         \
  apply(kRoomSecondPilgrimHouse)                                                                  \
  apply(kRoomThirdPilgrimHouse)                                                                   \
  apply(kRoomBadgeEntrance1)      /* the badge houses, in the order of their building codes */    \
  apply(kRoomBadgeEntrance2)                                                                      \
  apply(kRoomBadgeEntrance3)                                                                      \
  apply(kRoomBadgeEntrance4)                                                                      \
  apply(kRoomBadgeEntrance5)                                                                      \
  apply(kRoomBadgeEntrance6)                                                                      \
  apply(kRoomBadgeEntrance7)                                                                      \
  apply(kRoomBadgeResident1)                                                                      \
  apply(kRoomBadgeResident2)                                                                      \
  apply(kRoomBadgeResident3)                                                                      \
  apply(kRoomBadgeResident4)                                                                      \
  apply(kRoomBadgeResident5)                                                                      \
  apply(kRoomBadgeResident6)                                                                      \
  apply(kRoomBadgeResident7)                                                                      \
  apply(kRoomMarkedHouse)                                                                         \
  apply(kRoomSmithyEntrance)                                                                      \
  apply(kRoomSmith)                                                                               \
  apply(kRoomWitnessEntrance)                                                                     \
  apply(kRoomWitness)                                                                             \
  apply(kRoomLockedHouse)         /* one room, its door locked */

enum StoryRoom : int {
#define STORY_ROOM_ENUM(room) room,
  FOR_EACH_STORY_ROOM(STORY_ROOM_ENUM)
#undef STORY_ROOM_ENUM
  kStoryRoomCount,
};
// Each room's name as the code writes it, by StoryRoom, for messages.
#define STORY_ROOM_NAME(room) #room,
inline constexpr const char* storyRoomNames[kStoryRoomCount] = {FOR_EACH_STORY_ROOM(STORY_ROOM_NAME)};
#undef STORY_ROOM_NAME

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
