// The people of the story's buildings: one table of their places and picture
// sheets, and beside it the facing each keeps for the whole run. DrawNpc turns
// a facing with every push and nothing resets it, so a person keeps the way it
// last turned across handlers, visits and chapters.
#pragma once

#include "game/rooms/contacts.h"

// One list makes Person and personNames.
#define FOR_EACH_PERSON(apply)                                                                  \
  apply(kPersonBishop)               /* the church, under the bishop's room's top wall */       \
  apply(kPersonInnkeeper)                                                                       \
  apply(kPersonFirstPilgrim)         /* the householder's house: the pilgrim who stays there */ \
  apply(kPersonHouseholder)                                                                     \
  apply(kPersonSecondPilgrim)                                                                   \
  apply(kPersonThirdPilgrim)                                                                    \
  /* The badge houses' residents, in the order of their building codes; each */                 \
  /* first faces the way the hero walks in from the door. */                                    \
  apply(kPersonBadgeResident1)                                                                  \
  apply(kPersonBadgeResident2)                                                                  \
  apply(kPersonBadgeResident3)                                                                  \
  apply(kPersonBadgeResident4)                                                                  \
  apply(kPersonBadgeResident5)                                                                  \
  apply(kPersonBadgeResident6)                                                                  \
  apply(kPersonBadgeResident7)                                                                  \
  apply(kPersonMarkedHouseResident)                                                             \
  apply(kPersonSmith)                                                                           \
  apply(kPersonWitness)                                                                         \
  apply(kPersonRecluse)              /* the locked house */

enum Person : int {
#define PERSON_ENUM(person) person,
  FOR_EACH_PERSON(PERSON_ENUM)
#undef PERSON_ENUM
  kPersonCount,
};
// Each person's name as the code writes it, by Person, for messages.
#define PERSON_NAME(person) #person,
inline constexpr const char* personNames[kPersonCount] = {FOR_EACH_PERSON(PERSON_NAME)};
#undef PERSON_NAME

// ---- The people -----------------------------------------------------------
extern int personFacing[kPersonCount];        // direction code 1 to 4, by Person
extern const NpcRecord people[kPersonCount];  // by Person; each points at its facing
