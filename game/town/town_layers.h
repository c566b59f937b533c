// The four layers of the 50 x 50 town, [row][column]; fixed for the whole run.
#pragma once

#include "game/state.h"

extern const signed char townGround[kTownSize][kTownSize];   // ground picture, -1 none
extern const signed char townObjects[kTownSize][kTownSize];  // object picture, 0 none
extern const signed char townEvents[kTownSize][kTownSize];   // building code, 0 none
extern const signed char townMarkers[kTownSize][kTownSize];  // 21 marker cell, 0 none
