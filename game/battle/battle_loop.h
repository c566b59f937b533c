// One battle against the three assassins, frame by frame.
#pragma once

#include "game/rooms/room_draw.h"

// ---- The battle's room, set up by SetUpBattle ------------------------------------
extern const RoomLayout* battleLayout;   // the battle's room while one runs; null in the town
extern int battleWallRule;               // its wall rule: the layout's own; kept after

// Returns when the hero has walked off the room, with the town cell moved
// that way, or when the key reading failed (battleLayout null again); ends the
// game at health 0.
void RunBattleLoop();
