// One battle against the three assassins, frame by frame.
#pragma once

// Returns when the hero has walked off the room, with the town cell moved
// that way, or when the key reading failed; ends the game at health 0.
void RunBattleLoop();
