// The town loop: one town frame per turn, the key poll, the prologue's
// scripted walk, building entry and the day/night switch.
#pragma once

constexpr int kTownWalkLength = 117;
extern const int townWalkScript[kTownWalkLength];  // the prologue's walk to the church door

// The day/night switch, by dayNightCounter before the frame's step.
constexpr int kNightFallsAfter = 999;    // old count of the frame night falls in
constexpr int kDayReturnsAfter = 1999;   // old count of the frame day returns in

void RunTownLoop();                     // until the key reading fails, then a dissolve
void TownWalkStep(const int* script);   // carries out the next entry of a walk script
int EnterEventIfAny();                  // 0 no event, 1 a building was visited, 2 no roll
void PlaceHeroAtEntry();                // hero at the entrance room's edge he walks in by
// Draws one town frame and presents it. askEventTable 0 draws the marker
// without asking the table (the first frame after start-up).
void DrawTownFrame(int askEventTable);
