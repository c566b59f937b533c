// The encounter roll in the town, and the set-up of a battle: its room and
// where the three assassins stand.
#pragma once

#include "game/battle/assassins.h"

// ---- The latest encounter ------------------------------------------------------
extern int encounterRange;               // N of the latest roll; by day the square

// ---- Battle rooms by blocked sides (data/fight_data.cpp) -------------------------
// Room n has walls on exactly the blocked sides of its row: the plain walls of
// layout n, held by that layout's own wall rule. The draw picks one of its
// placements.
constexpr int kBattleRoomCount = 15;
constexpr int BattleRoomLayout(int number) { return number; }
constexpr int kMostPlacements = 4;
struct AssassinPlace {
  int x, y;    // top-left pixel, on an edge cell
  int facing;  // into the room
};
struct BattleRoom {
  int blocked[4];         // up, down, right, left, as heroBlocked
  int placementDraw;      // the N drawn to choose a placement; 0 draws nothing
  AssassinPlace places[kMostPlacements][kAssassinCount];  // by the draw, assassins 0-2
};
extern const BattleRoom battleRooms[kBattleRoomCount];

constexpr int kBattleStartHealth = 25;

// Once per town frame in which the event table offered nothing: 1 when a
// battle was fought, 0 when the roll failed.
int TryEncounter();
void SetUpBattle();  // the battle room and the places and health of the three
