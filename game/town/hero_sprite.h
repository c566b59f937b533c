// The hero's picture, in every scene.
#pragma once

// Draws the hero at (heroX, heroY); hurt this frame, with the hurt picture
// and the hit sound.
void DrawHero();
