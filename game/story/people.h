// The people of the story's buildings: the list of them with their start
// facings, one table of their places and picture sheets, and beside it the
// facing each keeps for the whole run. DrawNpc turns
// a facing with every push and nothing resets it, so a person keeps the way it
// last turned across handlers, visits and chapters.
#pragma once

#include "game/rooms/contacts.h"

// Every person, in the order of Person, with the facing it starts a game with
// (a direction code, 1 to 4). The enum, the start facings and what names the
// people (the state's differences) are all made from this one list.
// clang-format off
#define FOR_EACH_PERSON(apply)                                                                                 \
  apply(kPersonBishop,              kDirUp)     /* the church, under the bishop's room's top wall */           \
  apply(kPersonInnkeeper,           kDirLeft)                                                                  \
  apply(kPersonFirstPilgrim,        kDirRight)  /* the householder's house: the pilgrim who stays there */     \
  apply(kPersonHouseholder,         kDirDown)                                                                  \
  apply(kPersonSecondPilgrim,       kDirUp)                                                                    \
  apply(kPersonThirdPilgrim,        kDirLeft)                                                                  \
  apply(kPersonBadgeResident1,      kDirUp)     /* the badge houses, in the order of their building codes; */  \
  apply(kPersonBadgeResident2,      kDirRight)  /* each first faces the way the hero walks in from the door */ \
  apply(kPersonBadgeResident3,      kDirDown)                                                                  \
  apply(kPersonBadgeResident4,      kDirLeft)                                                                  \
  apply(kPersonBadgeResident5,      kDirRight)                                                                 \
  apply(kPersonBadgeResident6,      kDirUp)                                                                    \
  apply(kPersonBadgeResident7,      kDirUp)                                                                    \
  apply(kPersonMarkedHouseResident, kDirDown)                                                                  \
  apply(kPersonSmith,               kDirRight)                                                                 \
  apply(kPersonWitness,             kDirLeft)                                                                  \
  apply(kPersonRecluse,             kDirUp)     /* the locked house */
// clang-format on
#define PERSON_ENUMERATOR(person, facing) person,
enum Person : int {
  FOR_EACH_PERSON(PERSON_ENUMERATOR)
  kPersonCount,
};
#undef PERSON_ENUMERATOR
// Each person's name as the code writes it, by Person, for messages.
#define PERSON_NAME(person, facing) #person,
inline constexpr const char* personNames[kPersonCount] = {FOR_EACH_PERSON(PERSON_NAME)};
#undef PERSON_NAME

// ---- The people -----------------------------------------------------------
extern int personFacing[kPersonCount];        // direction code 1 to 4, by Person
extern const NpcRecord people[kPersonCount];  // by Person; each points at its facing
