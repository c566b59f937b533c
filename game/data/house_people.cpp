// The residents of the badge houses, the marked house and the houses of
// chapter 3.
#include "game/story/house_people.h"

#include "game/state.h"

// ---- Badge houses and the marked house ----------------------------------------
int badgeResident1Facing = kDirUp;
int badgeResident2Facing = kDirRight;
int badgeResident3Facing = kDirDown;
int badgeResident4Facing = kDirLeft;
int badgeResident5Facing = kDirRight;
int badgeResident6Facing = kDirUp;
int badgeResident7Facing = kDirUp;
int markedHouseResidentFacing = kDirDown;
// clang-format off
//                              x    y    pictures          facing
const NpcRecord npcBadgeResident1 = {304, 128, citizen1Pictures, &badgeResident1Facing};
const NpcRecord npcBadgeResident2 = {304, 128, citizen1Pictures, &badgeResident2Facing};
const NpcRecord npcBadgeResident3 = {304, 128, citizen1Pictures, &badgeResident3Facing};
const NpcRecord npcBadgeResident4 = {304, 128, citizen1Pictures, &badgeResident4Facing};
const NpcRecord npcBadgeResident5 = {304, 128, citizen1Pictures, &badgeResident5Facing};
const NpcRecord npcBadgeResident6 = {304, 128, citizen1Pictures, &badgeResident6Facing};
const NpcRecord npcBadgeResident7 = {304, 128, citizen1Pictures, &badgeResident7Facing};
const NpcRecord npcMarkedHouseResident = {304, 192, citizen1Pictures, &markedHouseResidentFacing};
// clang-format on

// ---- Houses of chapter 3 ------------------------------------------------------------
int smithFacing = kDirRight;
int witnessFacing = kDirLeft;
int recluseFacing = kDirUp;
// clang-format off
//                              x    y    pictures          facing
const NpcRecord npcSmith = {304, 128, citizen1Pictures, &smithFacing};
const NpcRecord npcWitness = {304, 128, citizen2Pictures, &witnessFacing};
const NpcRecord npcRecluse = {256,  80, citizen2Pictures, &recluseFacing};
// clang-format on
