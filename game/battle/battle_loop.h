// One battle against the three assassins, frame by frame.
#pragma once

#include "game/rooms/room_draw.h"

// ---- The battle's room, set up by SetUpBattle ------------------------------------
extern const RoomLayout* battleLayout;   // the latest battle's room; null before the first
extern int battleWallRule;               // its wall rule: the layout's own

// Returns when the hero has walked off the room, with the town cell moved
// that way, or when the key reading failed; ends the game at health 0.
void RunBattleLoop();
