// The glittering spots of the story's buildings.
#pragma once

#include "game/rooms/contacts.h"

// ---- Ring hall and the glittering spot ---------------------------------------
extern const SpotRecord spotHammer;   // inside the ring
extern const SpotRecord spotGlitter;  // over the bottom wall
extern int ringHallShown;             // 1 once the first visit has shown itself twice
