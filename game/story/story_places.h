// The people and the glittering spots of the story's buildings (the church's
// bishop aside), with the facing each person keeps for the whole run.
#pragma once

#include "game/rooms/contacts.h"

// ---- Inn ---------------------------------------------------------------------
extern int innkeeperFacing;          // 1 to 4; rewritten by every push
extern const NpcRecord npcInnkeeper;

// ---- Ring hall and the glittering spot ---------------------------------------
extern const SpotRecord spotHammer;   // inside the ring
extern const SpotRecord spotGlitter;  // over the bottom wall
extern int ringHallShown;             // 1 once the first visit has shown itself twice

// ---- Errand houses of chapter 1 ---------------------------------------------
extern int firstPilgrimFacing;
extern int householderFacing;
extern int secondPilgrimFacing;
extern int thirdPilgrimFacing;
extern const NpcRecord npcFirstPilgrim;  // the householder's house, first person
extern const NpcRecord npcHouseholder;   // the householder's house, second person
extern const NpcRecord npcSecondPilgrim;
extern const NpcRecord npcThirdPilgrim;
