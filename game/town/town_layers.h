// The four layers of the 50 x 50 town, [row][column]; fixed for the whole run.
#pragma once

#include "game/state.h"

extern const signed char townGround[kTownSize][kTownSize];   // ground picture, -1 none
extern const signed char townObjects[kTownSize][kTownSize];  // object picture, 0 none
extern const signed char townEvents[kTownSize][kTownSize];   // building code, 0 none
extern const signed char townMarkers[kTownSize][kTownSize];  // 21 marker cell, 0 none

// The building codes of townEvents: the doorstep of each building the event
// tables open.
enum BuildingCode : int {
  kBuildingChurch = -1,
  kBuildingNone = 0,
  kBuildingInn = 1,
  kBuildingRingHall = 2,           // the square below the church door
  kBuildingGlitterSpot = 4,
  // The errand houses of chapter 1, visited in this order.
  kBuildingFirstPilgrimHouse = 6,  // the householder and the first pilgrim
  kBuildingSecondPilgrimHouse = 7,
  kBuildingThirdPilgrimHouse = 8,
  // The seven badge houses of chapter 2, and the house their badges mark.
  kBuildingBadgeHouse1 = 10,
  kBuildingBadgeHouse2 = 11,
  kBuildingBadgeHouse3 = 12,
  kBuildingBadgeHouse4 = 13,
  kBuildingBadgeHouse5 = 14,
  kBuildingBadgeHouse6 = 15,
  kBuildingBadgeHouse7 = 16,
  kBuildingMarkedHouse = 17,
  // The houses that the hammer opens in chapter 3.
  kBuildingSmithy = 23,
  kBuildingWitnessHouse = 24,      // who knows where the assassins hide
  kBuildingLockedHouse = 25,       // a townsman locked in, his back door shut
};
