// The residents of the badge houses, the marked house and the houses of
// chapter 3. Each facing is the resident's own int: DrawNpc turns it with
// every push and nothing resets it.
#pragma once

#include "game/rooms/contacts.h"

// ---- Badge houses (event codes 10-16) and the marked house (17) -------------
// Each badge resident first faces the way the hero walks in from the door.
extern int house10Facing;
extern int house11Facing;
extern int house12Facing;
extern int house13Facing;
extern int house14Facing;
extern int house15Facing;
extern int house16Facing;
extern int house17Facing;
extern const NpcRecord npcHouse10;
extern const NpcRecord npcHouse11;
extern const NpcRecord npcHouse12;
extern const NpcRecord npcHouse13;
extern const NpcRecord npcHouse14;
extern const NpcRecord npcHouse15;
extern const NpcRecord npcHouse16;
extern const NpcRecord npcHouse17;

// ---- Houses of chapter 3 (event codes 23, 24, 25) -----------------------------
extern int house23Facing;
extern int house24Facing;
extern int house25Facing;
extern const NpcRecord npcHouse23;
extern const NpcRecord npcHouse24;
extern const NpcRecord npcHouse25;
