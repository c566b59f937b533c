// The people records of the buildings.
#include "game/state.h"
#include "game/story/people.h"

// ---- Church ---------------------------------------------------------------
int bishopFacing = 1;
const NpcRecord npcBishop = {304, 96, bishopPictures, &bishopFacing};
