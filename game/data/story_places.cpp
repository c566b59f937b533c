// The people and spots of the story's buildings. A facing belongs to its
// person alone and is never reset: it keeps the last push for the whole run.
#include "game/story/story_places.h"

#include "game/state.h"

// ---- Inn ---------------------------------------------------------------------
int innkeeperFacing = kDirLeft;
const NpcRecord npcInnkeeper = {304, 128, citizen1Pictures, &innkeeperFacing};  // map cell (4,4)

// ---- Ring hall and the glittering spot ---------------------------------------
const SpotRecord spotHammer = {288, 144};
const SpotRecord spotEvent4 = {304, 248};
int ringHallShown = 0;

// ---- Errand houses of chapter 1 ---------------------------------------------
int errandAFacing = kDirRight;
int errandBFacing = kDirDown;
int event7Facing = kDirUp;
int event8Facing = kDirLeft;
// clang-format off
//                              x    y    pictures          facing
const NpcRecord npcErrandA = {400,  80, pilPictures,      &errandAFacing};
const NpcRecord npcErrandB = {400, 144, citizen1Pictures, &errandBFacing};
const NpcRecord npcEvent7  = {288,  40, pilPictures,      &event7Facing};
const NpcRecord npcEvent8  = {208, 160, pilPictures,      &event8Facing};
// clang-format on
