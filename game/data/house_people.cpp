// The residents of the badge houses, the marked house and the houses of
// chapter 3.
#include "game/story/house_people.h"

#include "game/state.h"

// ---- Badge houses and the marked house ----------------------------------------
int house10Facing = kDirUp;
int house11Facing = kDirRight;
int house12Facing = kDirDown;
int house13Facing = kDirLeft;
int house14Facing = kDirRight;
int house15Facing = kDirUp;
int house16Facing = kDirUp;
int house17Facing = kDirDown;
// clang-format off
//                              x    y    pictures          facing
const NpcRecord npcHouse10 = {304, 128, citizen1Pictures, &house10Facing};
const NpcRecord npcHouse11 = {304, 128, citizen1Pictures, &house11Facing};
const NpcRecord npcHouse12 = {304, 128, citizen1Pictures, &house12Facing};
const NpcRecord npcHouse13 = {304, 128, citizen1Pictures, &house13Facing};
const NpcRecord npcHouse14 = {304, 128, citizen1Pictures, &house14Facing};
const NpcRecord npcHouse15 = {304, 128, citizen1Pictures, &house15Facing};
const NpcRecord npcHouse16 = {304, 128, citizen1Pictures, &house16Facing};
const NpcRecord npcHouse17 = {304, 192, citizen1Pictures, &house17Facing};
// clang-format on

// ---- Houses of chapter 3 ------------------------------------------------------------
int house23Facing = kDirRight;
int house24Facing = kDirLeft;
int house25Facing = kDirUp;
// clang-format off
//                              x    y    pictures          facing
const NpcRecord npcHouse23 = {304, 128, citizen1Pictures, &house23Facing};
const NpcRecord npcHouse24 = {304, 128, citizen2Pictures, &house24Facing};
const NpcRecord npcHouse25 = {256,  80, citizen2Pictures, &house25Facing};
// clang-format on
