// The glittering spots of the story's buildings.
#include "game/story/story_places.h"

// ---- Ring hall and the glittering spot ---------------------------------------
const SpotRecord spotHammer = {288, 144};
const SpotRecord spotGlitter = {304, 248};
int ringHallShown = 0;
