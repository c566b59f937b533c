// The people of the buildings, by building. Each facing is the person's own
// int: DrawNpc turns it with every push and nothing resets it.
#pragma once

#include "game/rooms/contacts.h"

// ---- Church ---------------------------------------------------------------
extern int bishopFacing;            // 1 at start
extern const NpcRecord npcBishop;   // (304,96), under the bishop's room's top wall
