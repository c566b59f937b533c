// The four layers of the 50 x 50 town, [row][column]; fixed for the whole run.
#pragma once

#include "game/state.h"

extern const signed char townGround[kTownSize][kTownSize];   // ground picture, -1 none
extern const signed char townObjects[kTownSize][kTownSize];  // object picture, 0 none
extern const signed char townEvents[kTownSize][kTownSize];   // building code, 0 none
extern const signed char townMarkers[kTownSize][kTownSize];  // 21 marker cell, 0 none

// The building codes of townEvents: the doorstep of each building the event
// tables open. One list makes BuildingCode and BuildingName.
#define FOR_EACH_BUILDING_CODE(apply)                                                   \
  apply(kBuildingChurch, -1)                                                            \
  apply(kBuildingNone, 0)                                                               \
  apply(kBuildingInn, 1)                                                                \
  apply(kBuildingRingHall, 2)            /* the square below the church door */         \
  apply(kBuildingGlitterSpot, 4)                                                        \
  /* The errand houses of chapter 1, visited in this order. */                          \
  apply(kBuildingFirstPilgrimHouse, 6)   /* the householder and the first pilgrim */    \
  apply(kBuildingSecondPilgrimHouse, 7)                                                 \
  apply(kBuildingThirdPilgrimHouse, 8)                                                  \
  /* The seven badge houses of chapter 2, and the house their badges mark. */           \
  apply(kBuildingBadgeHouse1, 10)                                                       \
  apply(kBuildingBadgeHouse2, 11)                                                       \
  apply(kBuildingBadgeHouse3, 12)                                                       \
  apply(kBuildingBadgeHouse4, 13)                                                       \
  apply(kBuildingBadgeHouse5, 14)                                                       \
  apply(kBuildingBadgeHouse6, 15)                                                       \
  apply(kBuildingBadgeHouse7, 16)                                                       \
  apply(kBuildingMarkedHouse, 17)                                                       \
  /* The houses that the hammer opens in chapter 3. */                                  \
  apply(kBuildingSmithy, 23)                                                            \
  apply(kBuildingWitnessHouse, 24)       /* who knows where the assassins hide */       \
  apply(kBuildingLockedHouse, 25)        /* a townsman locked in, his back door shut */

enum BuildingCode : int {
#define BUILDING_CODE_ENUM(name, code) name = code,
  FOR_EACH_BUILDING_CODE(BUILDING_CODE_ENUM)
#undef BUILDING_CODE_ENUM
};

// A building code's name as the code writes it, for messages; nullptr for a
// code that names no building.
constexpr const char* BuildingName(int code) {
#define BUILDING_CODE_NAME(name, value) if (code == (value)) return #name;
  FOR_EACH_BUILDING_CODE(BUILDING_CODE_NAME)
#undef BUILDING_CODE_NAME
  return nullptr;
}
