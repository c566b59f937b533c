// The room loop: the game inside a building.
#pragma once

constexpr int kRoomWalkLength = 79;
extern const int roomWalkScript[kRoomWalkLength];  // the prologue's walk through the church

void RunRoomLoop();  // returns when the hero has left the building
