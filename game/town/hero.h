// The hero's picture, in every scene.
#pragma once

// Draws the hero at (heroX, heroY); hurt this frame, with the hurt picture
// and the hit sound.
void DrawHero();

// The first of a facing's two walking pictures in a sheet of eight (the
// hero's and the assassins'): down, up, left, right; down for any other code.
int FirstPictureOfFacing(int facing);
