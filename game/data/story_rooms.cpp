// The rooms of the story's buildings, and which handler draws which room.
#include "game/story/story_rooms.h"

#include "game/rooms/room_draw.h"
#include "game/story/people.h"
#include "game/story/room_handlers.h"
#include "game/story/story_places.h"

// A layout held by its own wall rule; nobody, or one person.
#define OWN_WALLS(layout) layout, WallRuleOf(layout)
#define NOBODY {kNobody, kNobody}
#define ONE(person) {person, kNobody}

// clang-format off
// Every door inward shows the next room by the day sheets even at night; every door
// back out by the sheets of the time of day.
const RoomPlan storyRooms[kStoryRoomCount] = {
  // layout, wall rule                     people                                     item          door       its tiles             closed doors        passage
  {OWN_WALLS(kLayoutWallTop),              NOBODY,                                    nullptr,      kDirUp,    kEntryTilesDay,       {},                 0},         // kRoomChurchEntrance
  {OWN_WALLS(kLayoutStoneOpenTop),         NOBODY,                                    nullptr,      kDirDown,  kEntryTilesTimeOfDay, {},                 kDirUp},    // kRoomNave
  {OWN_WALLS(kLayoutStoneOpenBottom),      ONE(kPersonBishop),                        nullptr,      0,         0,                    {},                 kDirDown},  // kRoomBishop
  {OWN_WALLS(kLayoutWallsTopLeft),         NOBODY,                                    nullptr,      kDirLeft,  kEntryTilesDay,       {},                 0},         // kRoomInnEntrance
  {OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonInnkeeper),                     nullptr,      kDirRight, kEntryTilesTimeOfDay, {kDirUp, kDirLeft}, 0},         // kRoomInn
  {OWN_WALLS(kLayoutRingHall),             NOBODY,                                    nullptr,      0,         0,                    {},                 0},         // kRoomRingHall
  {kLayoutRingHall, kNoWallRule,           NOBODY,                                    &spotHammer,  0,         0,                    {},                 0},         // kRoomRingHallHammer
  {kLayoutRingHall, kNoWallRule,           NOBODY,                                    nullptr,      0,         0,                    {},                 0},         // kRoomRingHallEmpty
  {OWN_WALLS(kLayoutWallBottom),           NOBODY,                                    &spotGlitter, 0,         0,                    {},                 0},         // kRoomGlitterSpot
  {OWN_WALLS(kLayoutWallsRightLeft),       {kPersonFirstPilgrim, kPersonHouseholder}, nullptr,      0,         0,                    {},                 0},         // kRoomFirstPilgrimHouse
  {OWN_WALLS(kLayoutWallsTopRight),        ONE(kPersonSecondPilgrim),                 nullptr,      0,         0,                    {},                 0},         // kRoomSecondPilgrimHouse
  {OWN_WALLS(kLayoutWallsRightLeft),       ONE(kPersonThirdPilgrim),                  nullptr,      0,         0,                    {},                 0},         // kRoomThirdPilgrimHouse
  // Each entrance has walls where its town neighbours block; its door leads to the resident's room.
  {OWN_WALLS(kLayoutWallsTopRight),        NOBODY,                                    nullptr,      kDirUp,    kEntryTilesDay,       {},                 0},         // kRoomBadgeEntrance1
  {OWN_WALLS(kLayoutWallsBottomRightLeft), NOBODY,                                    nullptr,      kDirRight, kEntryTilesDay,       {},                 0},         // kRoomBadgeEntrance2
  {OWN_WALLS(kLayoutWallsTopBottomRight),  NOBODY,                                    nullptr,      kDirDown,  kEntryTilesDay,       {},                 0},         // kRoomBadgeEntrance3
  {OWN_WALLS(kLayoutWallsTopRightLeft),    NOBODY,                                    nullptr,      kDirLeft,  kEntryTilesDay,       {},                 0},         // kRoomBadgeEntrance4
  {OWN_WALLS(kLayoutWallsTopBottomRight),  NOBODY,                                    nullptr,      kDirRight, kEntryTilesDay,       {},                 0},         // kRoomBadgeEntrance5
  {OWN_WALLS(kLayoutWallsTopBottomLeft),   NOBODY,                                    nullptr,      kDirUp,    kEntryTilesDay,       {},                 0},         // kRoomBadgeEntrance6
  {OWN_WALLS(kLayoutWallsTopRightLeft),    NOBODY,                                    nullptr,      kDirUp,    kEntryTilesDay,       {},                 0},         // kRoomBadgeEntrance7
  // Each resident's room is closed all round; its door leads back to the entrance.
  {OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident1),                nullptr,      kDirDown,  kEntryTilesTimeOfDay, {},                 0},         // kRoomBadgeResident1
  {OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident2),                nullptr,      kDirLeft,  kEntryTilesTimeOfDay, {},                 0},         // kRoomBadgeResident2
  {OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident3),                nullptr,      kDirUp,    kEntryTilesTimeOfDay, {},                 0},         // kRoomBadgeResident3
  {OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident4),                nullptr,      kDirRight, kEntryTilesTimeOfDay, {},                 0},         // kRoomBadgeResident4
  {OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident5),                nullptr,      kDirLeft,  kEntryTilesTimeOfDay, {},                 0},         // kRoomBadgeResident5
  {OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident6),                nullptr,      kDirDown,  kEntryTilesTimeOfDay, {},                 0},         // kRoomBadgeResident6
  {OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident7),                nullptr,      kDirDown,  kEntryTilesTimeOfDay, {},                 0},         // kRoomBadgeResident7
  {OWN_WALLS(kLayoutWallsTopBottomLeft),   ONE(kPersonMarkedHouseResident),           nullptr,      0,         0,                    {kDirUp, 0},        0},         // kRoomMarkedHouse
  {OWN_WALLS(kLayoutWallsTopBottomRight),  NOBODY,                                    nullptr,      kDirRight, kEntryTilesDay,       {},                 0},         // kRoomSmithyEntrance
  {OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonSmith),                         nullptr,      kDirLeft,  kEntryTilesTimeOfDay, {},                 0},         // kRoomSmith
  {OWN_WALLS(kLayoutWallsTopBottomLeft),   NOBODY,                                    nullptr,      kDirLeft,  kEntryTilesDay,       {},                 0},         // kRoomWitnessEntrance
  {OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonWitness),                       nullptr,      kDirRight, kEntryTilesTimeOfDay, {},                 0},         // kRoomWitness
  {OWN_WALLS(kLayoutWallsBottomRight),     ONE(kPersonRecluse),                       nullptr,      0,         0,                    {kDirDown, 0},      0},         // kRoomLockedHouse
};
// clang-format on
#undef OWN_WALLS
#undef NOBODY
#undef ONE

#define BADGE_HOUSE_ROOMS(house, entrance, resident) \
  {BadgeHouseEntrance<house>, entrance}, {BadgeHouseRoom<house>, resident}, {BadgeHouseDone<house>, resident}

// clang-format off
const HandlerRoom handlerRooms[kRoomHandlerCount] = {
    {ChurchEntranceRoom, kRoomChurchEntrance},
    {ChurchNaveRoom, kRoomNave},
    {BishopRoomPrologue, kRoomBishop},
    {BishopRoomPrologueEnd, kRoomBishop},
    {BishopRoomWaiting, kRoomBishop},
    {BishopRoomChapter1End, kRoomBishop},
    {BishopRoomChapter2Start, kRoomBishop},
    {BishopRoomChapter2End, kRoomBishop},
    {BishopRoomChapter3End, kRoomBishop},
    {BishopRoomEnding, kRoomBishop},
    {BishopRoomNight, kRoomBishop},
    {InnEntranceRoom, kRoomInnEntrance},
    {InnRoomDay, kRoomInn},
    {InnRoomNight, kRoomInn},
    {InnRoomRested, kRoomInn},
    {RingHallRoom, kRoomRingHall},
    {RingHallFirstVisit, kRoomRingHall},
    {RingHallHammerRoom, kRoomRingHallHammer},
    {RingHallEmptyRoom, kRoomRingHallEmpty},
    {GlitterRoom, kRoomGlitterSpot},
    {ErrandHouseFirst, kRoomFirstPilgrimHouse},
    {ErrandHouseSecond, kRoomFirstPilgrimHouse},
    {ErrandHouseDone, kRoomFirstPilgrimHouse},
    {ErrandHouseSecondPilgrim, kRoomSecondPilgrimHouse},
    {ErrandHouseSecondPilgrimDone, kRoomSecondPilgrimHouse},
    {ErrandHouseThirdPilgrim, kRoomThirdPilgrimHouse},
    {ErrandHouseThirdPilgrimDone, kRoomThirdPilgrimHouse},
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse1, kRoomBadgeEntrance1, kRoomBadgeResident1),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse2, kRoomBadgeEntrance2, kRoomBadgeResident2),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse3, kRoomBadgeEntrance3, kRoomBadgeResident3),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse4, kRoomBadgeEntrance4, kRoomBadgeResident4),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse5, kRoomBadgeEntrance5, kRoomBadgeResident5),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse6, kRoomBadgeEntrance6, kRoomBadgeResident6),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse7, kRoomBadgeEntrance7, kRoomBadgeResident7),
    {MarkedHouseRoom, kRoomMarkedHouse},
    {MarkedHouseDone, kRoomMarkedHouse},
    {ChapterThreeEntrance<kBuildingSmithy>, kRoomSmithyEntrance},
    {ChapterThreeRoom<kBuildingSmithy>, kRoomSmith},
    {ChapterThreeDone<kBuildingSmithy>, kRoomSmith},
    {ChapterThreeEntrance<kBuildingWitnessHouse>, kRoomWitnessEntrance},
    {ChapterThreeRoom<kBuildingWitnessHouse>, kRoomWitness},
    {ChapterThreeDone<kBuildingWitnessHouse>, kRoomWitness},
    {ChapterThreeRoom<kBuildingLockedHouse>, kRoomLockedHouse},
    {ChapterThreeDone<kBuildingLockedHouse>, kRoomLockedHouse},
};
// clang-format on
#undef BADGE_HOUSE_ROOMS
