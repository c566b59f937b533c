// Every room handler of every building, grouped by building. The event
// tables put them into roomGrid; each is a plain RoomHandler.
#pragma once

#include "game/state.h"
#include "game/town/town_layers.h"

// ---- Church: entrance, nave, and the bishop's room -------------------------
void ChurchEntranceRoom();
void ChurchNaveRoom();
void BishopRoomPrologue();
void BishopRoomPrologueEnd();
void BishopRoomWaiting();
void BishopRoomChapter1End();
void BishopRoomChapter2Start();
void BishopRoomChapter2End();
void BishopRoomChapter3End();
void BishopRoomEnding();
void BishopRoomNight();

// ---- Inn ---------------------------------------------------------------------
void InnEntranceRoom();
void InnRoomDay();
void InnRoomNight();
void InnRoomRested();
constexpr int kInnDayPrice = 1;    // money for a rest by day
constexpr int kInnNightPrice = 5;  // and at night

// ---- Ring hall and the glittering spot ---------------------------------------
void RingHallRoom();
void RingHallFirstVisit();
void RingHallHammerRoom();
void RingHallEmptyRoom();
void GlitterRoom();

// ---- Errand houses of chapter 1 ---------------------------------------------
// The householder's house, where the first pilgrim stays, then the houses of
// the second and the third pilgrim.
void ErrandHouseFirst();
void ErrandHouseSecond();
void ErrandHouseDone();
void ErrandHouseSecondPilgrim();
void ErrandHouseSecondPilgrimDone();
void ErrandHouseThirdPilgrim();
void ErrandHouseThirdPilgrimDone();

// ---- Badge houses and the marked house ---------------------------------------
// One instance per house; the template argument is the house's building code.
template <int kHouse> void BadgeHouseEntrance();
template <int kHouse> void BadgeHouseRoom();
template <int kHouse> void BadgeHouseDone();
// Applies `apply` to the building code of each badge house.
#define FOR_EACH_BADGE_HOUSE(apply)                                                      \
  apply(kBuildingBadgeHouse1) apply(kBuildingBadgeHouse2) apply(kBuildingBadgeHouse3) \
  apply(kBuildingBadgeHouse4) apply(kBuildingBadgeHouse5) apply(kBuildingBadgeHouse6) \
  apply(kBuildingBadgeHouse7)
#define DECLARE_BADGE_HOUSE(house)                  \
  extern template void BadgeHouseEntrance<house>(); \
  extern template void BadgeHouseRoom<house>();     \
  extern template void BadgeHouseDone<house>();
FOR_EACH_BADGE_HOUSE(DECLARE_BADGE_HOUSE)
#undef DECLARE_BADGE_HOUSE
void MarkedHouseRoom();
void MarkedHouseDone();

// The story variable of a badge house (storyVars index).
constexpr int BadgeHouseVariable(int house) { return kStoryBadgeHouses + house - kBuildingBadgeHouse1; }
static_assert(kBuildingBadgeHouse7 - kBuildingBadgeHouse1 + 1 == kBadgeHouseCount);

// ---- Houses of chapter 3 -----------------------------------------------------
// One instance per house; the locked house is a single room and has no entrance.
template <int kHouse> void ChapterThreeEntrance();
template <int kHouse> void ChapterThreeRoom();
template <int kHouse> void ChapterThreeDone();
extern template void ChapterThreeEntrance<kBuildingSmithy>();
extern template void ChapterThreeEntrance<kBuildingWitnessHouse>();
extern template void ChapterThreeRoom<kBuildingSmithy>();
extern template void ChapterThreeRoom<kBuildingWitnessHouse>();
extern template void ChapterThreeRoom<kBuildingLockedHouse>();
extern template void ChapterThreeDone<kBuildingSmithy>();
extern template void ChapterThreeDone<kBuildingWitnessHouse>();
extern template void ChapterThreeDone<kBuildingLockedHouse>();

// The story variable of a house of chapter 3 (storyVars index).
constexpr int Chapter3HouseVariable(int house) { return kStoryChapter3Houses + house - kBuildingSmithy; }
static_assert(kBuildingLockedHouse - kBuildingSmithy + 1 == kChapter3HouseCount);
