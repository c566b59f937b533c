// The rooms of the story's buildings, and which handler draws which room.
#include "game/story/story_rooms.h"

#include "game/rooms/room_draw.h"
#include "game/story/people.h"
#include "game/story/room_handlers.h"
#include "game/story/story_places.h"

// A layout held by its own wall rule; nobody, or one person.
#define OWN_WALLS(layout) layout, WallRuleOf(layout)
// Fills a row's people with a braced pair, so it works only as an initializer. Both places are
// written out because a place left to zero-fill would hold 0, and 0 is the index of kPersonBishop,
// the first row of people.
#define NOBODY {kNobody, kNobody}
// The person takes the first place and kNobody closes the pair: ONE(kPersonSmith) becomes
// {kPersonSmith, kNobody}. A room with two people, as kRoomFirstPilgrimHouse, writes its pair out
// instead.
#define ONE(person) {person, kNobody}

// clang-format off
// Every door inward shows the next room by the day sheets even at night; every door
// back out by the sheets of the time of day.
constexpr RoomPlan storyRooms[kStoryRoomCount] = {
  // room                   layout, wall rule                     people                                     item          door       its tiles             closed doors        passage
  {kRoomChurchEntrance,     OWN_WALLS(kLayoutWallTop),              NOBODY,                                    nullptr,      kDirUp,    kEntryTilesDay,       {},                 0},
  {kRoomNave,               OWN_WALLS(kLayoutStoneOpenTop),         NOBODY,                                    nullptr,      kDirDown,  kEntryTilesTimeOfDay, {},                 kDirUp},
  {kRoomBishop,             OWN_WALLS(kLayoutStoneOpenBottom),      ONE(kPersonBishop),                        nullptr,      0,         0,                    {},                 kDirDown},
  {kRoomInnEntrance,        OWN_WALLS(kLayoutWallsTopLeft),         NOBODY,                                    nullptr,      kDirLeft,  kEntryTilesDay,       {},                 0},
  {kRoomInn,                OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonInnkeeper),                     nullptr,      kDirRight, kEntryTilesTimeOfDay, {kDirUp, kDirLeft}, 0},
  {kRoomRingHall,           OWN_WALLS(kLayoutRingHall),             NOBODY,                                    nullptr,      0,         0,                    {},                 0},
  {kRoomRingHallHammer,     kLayoutRingHall, kNoWallRule,           NOBODY,                                    &spotHammer,  0,         0,                    {},                 0},
  {kRoomRingHallEmpty,      kLayoutRingHall, kNoWallRule,           NOBODY,                                    nullptr,      0,         0,                    {},                 0},
  {kRoomGlitterSpot,        OWN_WALLS(kLayoutWallBottom),           NOBODY,                                    &spotGlitter, 0,         0,                    {},                 0},
  {kRoomFirstPilgrimHouse,  OWN_WALLS(kLayoutWallsRightLeft),       {kPersonFirstPilgrim, kPersonHouseholder}, nullptr,      0,         0,                    {},                 0},
  {kRoomSecondPilgrimHouse, OWN_WALLS(kLayoutWallsTopRight),        ONE(kPersonSecondPilgrim),                 nullptr,      0,         0,                    {},                 0},
  {kRoomThirdPilgrimHouse,  OWN_WALLS(kLayoutWallsRightLeft),       ONE(kPersonThirdPilgrim),                  nullptr,      0,         0,                    {},                 0},
  // Each entrance has walls where its town neighbours block; its door leads to the resident's room.
  {kRoomBadgeEntrance1,     OWN_WALLS(kLayoutWallsTopRight),        NOBODY,                                    nullptr,      kDirUp,    kEntryTilesDay,       {},                 0},
  {kRoomBadgeEntrance2,     OWN_WALLS(kLayoutWallsBottomRightLeft), NOBODY,                                    nullptr,      kDirRight, kEntryTilesDay,       {},                 0},
  {kRoomBadgeEntrance3,     OWN_WALLS(kLayoutWallsTopBottomRight),  NOBODY,                                    nullptr,      kDirDown,  kEntryTilesDay,       {},                 0},
  {kRoomBadgeEntrance4,     OWN_WALLS(kLayoutWallsTopRightLeft),    NOBODY,                                    nullptr,      kDirLeft,  kEntryTilesDay,       {},                 0},
  {kRoomBadgeEntrance5,     OWN_WALLS(kLayoutWallsTopBottomRight),  NOBODY,                                    nullptr,      kDirRight, kEntryTilesDay,       {},                 0},
  {kRoomBadgeEntrance6,     OWN_WALLS(kLayoutWallsTopBottomLeft),   NOBODY,                                    nullptr,      kDirUp,    kEntryTilesDay,       {},                 0},
  {kRoomBadgeEntrance7,     OWN_WALLS(kLayoutWallsTopRightLeft),    NOBODY,                                    nullptr,      kDirUp,    kEntryTilesDay,       {},                 0},
  // Each resident's room is closed all round; its door leads back to the entrance.
  {kRoomBadgeResident1,     OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident1),                nullptr,      kDirDown,  kEntryTilesTimeOfDay, {},                 0},
  {kRoomBadgeResident2,     OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident2),                nullptr,      kDirLeft,  kEntryTilesTimeOfDay, {},                 0},
  {kRoomBadgeResident3,     OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident3),                nullptr,      kDirUp,    kEntryTilesTimeOfDay, {},                 0},
  {kRoomBadgeResident4,     OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident4),                nullptr,      kDirRight, kEntryTilesTimeOfDay, {},                 0},
  {kRoomBadgeResident5,     OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident5),                nullptr,      kDirLeft,  kEntryTilesTimeOfDay, {},                 0},
  {kRoomBadgeResident6,     OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident6),                nullptr,      kDirDown,  kEntryTilesTimeOfDay, {},                 0},
  {kRoomBadgeResident7,     OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonBadgeResident7),                nullptr,      kDirDown,  kEntryTilesTimeOfDay, {},                 0},
  {kRoomMarkedHouse,        OWN_WALLS(kLayoutWallsTopBottomLeft),   ONE(kPersonMarkedHouseResident),           nullptr,      0,         0,                    {kDirUp, 0},        0},
  {kRoomSmithyEntrance,     OWN_WALLS(kLayoutWallsTopBottomRight),  NOBODY,                                    nullptr,      kDirRight, kEntryTilesDay,       {},                 0},
  {kRoomSmith,              OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonSmith),                         nullptr,      kDirLeft,  kEntryTilesTimeOfDay, {},                 0},
  {kRoomWitnessEntrance,    OWN_WALLS(kLayoutWallsTopBottomLeft),   NOBODY,                                    nullptr,      kDirLeft,  kEntryTilesDay,       {},                 0},
  {kRoomWitness,            OWN_WALLS(kLayoutStoneRoom),            ONE(kPersonWitness),                       nullptr,      kDirRight, kEntryTilesTimeOfDay, {},                 0},
  {kRoomLockedHouse,        OWN_WALLS(kLayoutWallsBottomRight),     ONE(kPersonRecluse),                       nullptr,      0,         0,                    {kDirDown, 0},      0},
};
// clang-format on
#undef OWN_WALLS
#undef NOBODY
#undef ONE

// Every row names its own room, so a row missing or out of place fails here;
// the failing comparison shows the first such row.
static constexpr int FirstRowNotItsOwnRoom() {
  // Counts the matching rows from the top and stops at the first that differs. The bound is tested
  // before the row is read, since reading past the table would not be a constant expression. Were
  // the kRoomInn row dropped, index 4 would hold kRoomRingHall, which is 5, and the count would
  // stop at 4.
  int row = 0;
  while (row < kStoryRoomCount && storyRooms[row].room == row) ++row;
  // Equals kStoryRoomCount only when the loop passed the whole table. A row missing at the end is
  // caught too: the table keeps its 32 places, the last is zero-filled, and its room 0 does not
  // match index 31.
  return row;
}
// Keeps storyRooms[n].room equal to n, so a room's number is also the index of its plan. A new
// room therefore needs the same position in StoryRoom and in the table.
static_assert(FirstRowNotItsOwnRoom() == kStoryRoomCount, "a storyRooms row out of the order of StoryRoom");

// The handlers look their people up in the people table.
static constexpr bool EveryPersonIsNobodyOrOfThePeople() {
  // Runs at compile time over the finished table, so a bad person stops the build and costs the
  // game nothing.
  for (const RoomPlan& room : storyRooms) {
    // Both places are tested, the second as well: kRoomFirstPilgrimHouse has kPersonHouseholder
    // there, while the other rows hold kNobody in it.
    for (int person : room.people) {
      // kNobody is let through before the range test because it marks an empty place and is never
      // used as an index. Any other value must be a row of people: with 17 people, kPersonRecluse
      // at 16 passes and 17 is refused.
      if (person != kNobody && (person < 0 || person >= kPersonCount)) return false;
    }
  }
  // Reached once no place has failed. Only the range is proved here; which person belongs in which
  // room rests on the row itself.
  return true;
}
// kPersonCount is also the size of people and personFacing, so a value that passes and is not
// kNobody can index both. A new person has to be in that count before a room can name them.
static_assert(EveryPersonIsNobodyOrOfThePeople());

// A row of handlerRooms, named by the handler's own name.
#define HANDLER(handler, room) {handler, room, #handler}
// One use gives three rows, so the seven badge houses make 21 of the table's 58. The entrance
// handler draws the entrance, while the room and done handlers share the resident's room. The
// house number is put in before HANDLER turns its argument into text, so the name reads
// BadgeHouseEntrance<kBuildingBadgeHouse1>. A handler with two template arguments would not fit,
// as the preprocessor would split it at the comma. The last line has no comma because the table
// adds it after each use.
#define BADGE_HOUSE_ROOMS(house, entrance, resident) \
  HANDLER(BadgeHouseEntrance<house>, entrance),      \
  HANDLER(BadgeHouseRoom<house>, resident),          \
  HANDLER(BadgeHouseDone<house>, resident)

// clang-format off
constexpr HandlerRoom handlerRooms[kRoomHandlerCount] = {
    HANDLER(ChurchEntranceRoom, kRoomChurchEntrance),
    HANDLER(ChurchNaveRoom, kRoomNave),
    HANDLER(BishopRoomPrologue, kRoomBishop),
    HANDLER(BishopRoomPrologueEnd, kRoomBishop),
    HANDLER(BishopRoomWaiting, kRoomBishop),
    HANDLER(BishopRoomChapter1End, kRoomBishop),
    HANDLER(BishopRoomChapter2Start, kRoomBishop),
    HANDLER(BishopRoomChapter2End, kRoomBishop),
    HANDLER(BishopRoomChapter3End, kRoomBishop),
    HANDLER(BishopRoomEnding, kRoomBishop),
    HANDLER(BishopRoomNight, kRoomBishop),
    HANDLER(InnEntranceRoom, kRoomInnEntrance),
    HANDLER(InnRoomDay, kRoomInn),
    HANDLER(InnRoomNight, kRoomInn),
    HANDLER(InnRoomRested, kRoomInn),
    HANDLER(RingHallRoom, kRoomRingHall),
    HANDLER(RingHallFirstVisit, kRoomRingHall),
    HANDLER(RingHallHammerRoom, kRoomRingHallHammer),
    HANDLER(RingHallEmptyRoom, kRoomRingHallEmpty),
    HANDLER(GlitterRoom, kRoomGlitterSpot),
    HANDLER(ErrandHouseFirst, kRoomFirstPilgrimHouse),
    HANDLER(ErrandHouseSecond, kRoomFirstPilgrimHouse),
    HANDLER(ErrandHouseDone, kRoomFirstPilgrimHouse),
    HANDLER(ErrandHouseSecondPilgrim, kRoomSecondPilgrimHouse),
    HANDLER(ErrandHouseSecondPilgrimDone, kRoomSecondPilgrimHouse),
    HANDLER(ErrandHouseThirdPilgrim, kRoomThirdPilgrimHouse),
    HANDLER(ErrandHouseThirdPilgrimDone, kRoomThirdPilgrimHouse),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse1, kRoomBadgeEntrance1, kRoomBadgeResident1),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse2, kRoomBadgeEntrance2, kRoomBadgeResident2),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse3, kRoomBadgeEntrance3, kRoomBadgeResident3),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse4, kRoomBadgeEntrance4, kRoomBadgeResident4),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse5, kRoomBadgeEntrance5, kRoomBadgeResident5),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse6, kRoomBadgeEntrance6, kRoomBadgeResident6),
    BADGE_HOUSE_ROOMS(kBuildingBadgeHouse7, kRoomBadgeEntrance7, kRoomBadgeResident7),
    HANDLER(MarkedHouseRoom, kRoomMarkedHouse),
    HANDLER(MarkedHouseDone, kRoomMarkedHouse),
    HANDLER(ChapterThreeEntrance<kBuildingSmithy>, kRoomSmithyEntrance),
    HANDLER(ChapterThreeRoom<kBuildingSmithy>, kRoomSmith),
    HANDLER(ChapterThreeDone<kBuildingSmithy>, kRoomSmith),
    HANDLER(ChapterThreeEntrance<kBuildingWitnessHouse>, kRoomWitnessEntrance),
    HANDLER(ChapterThreeRoom<kBuildingWitnessHouse>, kRoomWitness),
    HANDLER(ChapterThreeDone<kBuildingWitnessHouse>, kRoomWitness),
    HANDLER(ChapterThreeRoom<kBuildingLockedHouse>, kRoomLockedHouse),
    HANDLER(ChapterThreeDone<kBuildingLockedHouse>, kRoomLockedHouse),
};
// clang-format on
#undef BADGE_HOUSE_ROOMS
#undef HANDLER

// No row left empty (a row too few for the count: every HANDLER row has its
// name), none drawing a room the room table lacks.
static constexpr bool EveryHandlerHasItsRoom() {
  // Goes over all kRoomHandlerCount places, not just the rows written out. A row too many already
  // fails to compile as an excess initializer, so only a row too few is left to find.
  for (const HandlerRoom& row : handlerRooms) {
    // The name has to be tested as well as the room: a zero-filled row has room 0, which is
    // kRoomChurchEntrance and would pass the range test. Its null name is what gives it away. With
    // 32 rooms the accepted numbers are 0 to 31, kRoomLockedHouse being the last.
    if (row.name == nullptr || row.room < 0 || row.room >= kStoryRoomCount) return false;
  }
  // Neither order nor repeats are checked, since several handlers may draw one room: nine rows
  // name kRoomBishop.
  return true;
}
// Together with the checks above, this keeps the whole chain of lookups inside its tables: a
// handler's row gives a room number, that number is the index of the room's plan, and the plan's
// people are kNobody or rows of people. A change to one table is thus checked against the others
// when this file is built.
static_assert(EveryHandlerHasItsRoom());
