// The three assassins: their state, their drawing, who touches whom, the
// blows on both sides and their chase, one turn each per battle frame.
#pragma once

constexpr int kAssassinCount = 3;

// ---- The assassins, indexed by their number 0-2 ---------------------------
extern int assassinHealth[kAssassinCount];     // health points; 0 dead
extern int assassinX[kAssassinCount];          // top-left pixel, on the 8-px lattice
extern int assassinY[kAssassinCount];
extern int assassinFacing[kAssassinCount];     // direction code 1 to 4
extern int assassinStep[kAssassinCount];       // 0/1: the walking picture; never reset
extern int assassinHurt[kAssassinCount];       // 1 while the hero's blow against k is rolled
extern int assassinBlocked[kAssassinCount][4]; // up, down, right, left; one frame
extern int assassinTouchDir;                   // from this turn's assassin to the hero; 0 none
extern int assassinAxis[kAssassinCount];       // 0 chase along x first, 1 along y; never reset
extern int assassinRetried;                    // 1 once this turn has switched its axis

// ---- Fight skills: the upper bounds of the rolls (data/fight_data.cpp) -----
extern const int assassinFightSkill[kAssassinCount];
extern const int heroFightSkill;

void DrawAssassin(int k);         // by facing and step; a landed blow: hurt picture and sound
void AssassinTakeHit(int k);      // rolls the hero's blow against k
void HeroTakeHit(int k);          // rolls k's blow against the hero
void AssassinTouchTests(int k);   // k against the hero, then against the others
void AssassinMutualBlock(int k);  // blocks k towards the other living assassins
void HeroBlockByAssassin(int k);  // blocks the hero towards k
void MoveAssassins();             // one battle frame of the three, from a random first
