// The residents of the badge houses, the marked house and the houses of
// chapter 3. Each facing is the resident's own int: DrawNpc turns it with
// every push and nothing resets it.
#pragma once

#include "game/rooms/contacts.h"

// ---- Badge houses and the marked house ----------------------------------------
// Each badge resident first faces the way the hero walks in from the door.
extern int badgeResident1Facing;
extern int badgeResident2Facing;
extern int badgeResident3Facing;
extern int badgeResident4Facing;
extern int badgeResident5Facing;
extern int badgeResident6Facing;
extern int badgeResident7Facing;
extern int markedHouseResidentFacing;
extern const NpcRecord npcBadgeResident1;
extern const NpcRecord npcBadgeResident2;
extern const NpcRecord npcBadgeResident3;
extern const NpcRecord npcBadgeResident4;
extern const NpcRecord npcBadgeResident5;
extern const NpcRecord npcBadgeResident6;
extern const NpcRecord npcBadgeResident7;
extern const NpcRecord npcMarkedHouseResident;

// ---- Houses of chapter 3: the smithy, the witness's house, the locked house ----
extern int smithFacing;
extern int witnessFacing;
extern int recluseFacing;
extern const NpcRecord npcSmith;
extern const NpcRecord npcWitness;
extern const NpcRecord npcRecluse;
