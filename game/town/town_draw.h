// The town's three drawing passes over the 9 x 9 window around the hero, the
// blocked sides of his cell, and the choice of day or night sheets.
#pragma once

void DrawTownGround();      // ground of the window; advances the water
void DrawTownObjects();     // objects over the hero; advances the object animation
void DrawTownMarkers();     // the marker where due; flips its blink
void UpdateTownBlocking();  // heroBlocked from the ground around the hero
void SelectTileSets();      // tileSet from isNight

bool IsPassableGround(int code);  // the passable class of ground codes
