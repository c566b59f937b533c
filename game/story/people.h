// The people of the story's buildings: one table of their places and picture
// sheets, and beside it the facing each keeps for the whole run. DrawNpc turns
// a facing with every push and nothing resets it, so a person keeps the way it
// last turned across handlers, visits and chapters.
#pragma once

#include "game/rooms/contacts.h"

enum Person : int {
  kPersonBishop,               // the church, under the bishop's room's top wall
  kPersonInnkeeper,
  kPersonFirstPilgrim,         // the householder's house: the pilgrim who stays there
  kPersonHouseholder,
  kPersonSecondPilgrim,
  kPersonThirdPilgrim,
  kPersonBadgeResident1,       // the badge houses, in the order of their building codes;
  kPersonBadgeResident2,       // each first faces the way the hero walks in from the door
  kPersonBadgeResident3,
  kPersonBadgeResident4,
  kPersonBadgeResident5,
  kPersonBadgeResident6,
  kPersonBadgeResident7,
  kPersonMarkedHouseResident,
  kPersonSmith,
  kPersonWitness,
  kPersonRecluse,              // the locked house
  kPersonCount,
};

// ---- The people -----------------------------------------------------------
extern int personFacing[kPersonCount];        // direction code 1 to 4, by Person
extern const NpcRecord people[kPersonCount];  // by Person; each points at its facing
