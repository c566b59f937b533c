#include "game/rooms/room_loop.h"

#include "game/state.h"

// Placeholder until the room loop is built: the hero leaves the building at
// once and stands in the town again.
void RunRoomLoop() {
  heroX = kHeroTownX;
  heroY = kHeroTownY;
}
