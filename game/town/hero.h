// The hero in every scene: his picture, the key polls of the town, room and
// battle frames, and his steps. Below the three loops, which all use it.
#pragma once

// Draws the hero at (heroX, heroY); hurt this frame, with the hurt picture
// and the hit sound.
void DrawHero();

// The first of a facing's two walking pictures in a sheet of eight (the
// hero's and the assassins'): down, up, left, right; down for any other code.
int FirstPictureOfFacing(int facing);

// The key poll of town and room frames: passes over this frame's key states
// until a direction other than lastDir is taken (answered, with lastDir and
// heroFacing set) or the step time is over (0). The keys are not read again.
int PollDirection();

// The battle frame's key poll: the same pass, but a blocked direction turns
// the hero and still flips his walking picture, and is still this frame's move.
void PollBattleKeys();

// One town cell in direction 1-4 and the next walking picture.
void StepHero(int direction);

// One room or battle move: 8 px in direction 1-4; the walking picture stays.
void StepHeroInRoom(int direction);
