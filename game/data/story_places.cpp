// The people and spots of the story's buildings. A facing belongs to its
// person alone and is never reset: it keeps the last push for the whole run.
#include "game/story/story_places.h"

#include "game/state.h"

// ---- Inn ---------------------------------------------------------------------
int innkeeperFacing = kDirLeft;
const NpcRecord npcInnkeeper = {304, 128, citizen1Pictures, &innkeeperFacing};  // map cell (4,4)

// ---- Ring hall and the glittering spot ---------------------------------------
const SpotRecord spotHammer = {288, 144};
const SpotRecord spotGlitter = {304, 248};
int ringHallShown = 0;

// ---- Errand houses of chapter 1 ---------------------------------------------
int firstPilgrimFacing = kDirRight;
int householderFacing = kDirDown;
int secondPilgrimFacing = kDirUp;
int thirdPilgrimFacing = kDirLeft;
// clang-format off
//                                     x    y    pictures          facing
const NpcRecord npcFirstPilgrim  = {400,  80, pilPictures,      &firstPilgrimFacing};
const NpcRecord npcHouseholder   = {400, 144, citizen1Pictures, &householderFacing};
const NpcRecord npcSecondPilgrim = {288,  40, pilPictures,      &secondPilgrimFacing};
const NpcRecord npcThirdPilgrim  = {208, 160, pilPictures,      &thirdPilgrimFacing};
// clang-format on
