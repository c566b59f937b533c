// The people of the story's buildings: their places and sheets, and the facing each keeps.
#include "game/story/people.h"

#include "game/state.h"

// Sized by the people and filled from their list, so no person lacks a facing.
#define START_FACING(person, facing) facing,
int personFacing[kPersonCount] = {FOR_EACH_PERSON(START_FACING)};
constexpr int startFacings[] = {FOR_EACH_PERSON(START_FACING)};
#undef START_FACING
// A facing outside 1-4 would draw a picture outside the person's sheet.
static constexpr bool EveryStartFacingIsADirection() {
  for (int facing : startFacings) {
    if (facing < kDirUp || facing > kDirLeft) return false;
  }
  return true;
}
static_assert(EveryStartFacingIsADirection());

// clang-format off
constexpr NpcRecord people[kPersonCount] = {
    //  x    y   pictures          facing
    {304,  96, bishopPictures,   &personFacing[kPersonBishop]},
    {304, 128, citizen1Pictures, &personFacing[kPersonInnkeeper]},
    {400,  80, pilPictures,      &personFacing[kPersonFirstPilgrim]},
    {400, 144, citizen1Pictures, &personFacing[kPersonHouseholder]},
    {288,  40, pilPictures,      &personFacing[kPersonSecondPilgrim]},
    {208, 160, pilPictures,      &personFacing[kPersonThirdPilgrim]},
    {304, 128, citizen1Pictures, &personFacing[kPersonBadgeResident1]},
    {304, 128, citizen1Pictures, &personFacing[kPersonBadgeResident2]},
    {304, 128, citizen1Pictures, &personFacing[kPersonBadgeResident3]},
    {304, 128, citizen1Pictures, &personFacing[kPersonBadgeResident4]},
    {304, 128, citizen1Pictures, &personFacing[kPersonBadgeResident5]},
    {304, 128, citizen1Pictures, &personFacing[kPersonBadgeResident6]},
    {304, 128, citizen1Pictures, &personFacing[kPersonBadgeResident7]},
    {304, 192, citizen1Pictures, &personFacing[kPersonMarkedHouseResident]},
    {304, 128, citizen1Pictures, &personFacing[kPersonSmith]},
    {304, 128, citizen2Pictures, &personFacing[kPersonWitness]},
    {256,  80, citizen2Pictures, &personFacing[kPersonRecluse]},
};
// clang-format on

// Every row in the order of Person: each points at its own facing.
static constexpr bool EachPointsAtItsOwnFacing() {
  for (int person = 0; person < kPersonCount; ++person) {
    if (people[person].facing != &personFacing[person]) return false;
  }
  return true;
}
static_assert(EachPointsAtItsOwnFacing());
