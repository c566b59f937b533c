#include "game/town/town_draw.h"

#include "game/state.h"
#include "game/town/town_layers.h"

constexpr int kWindowReach = 4;     // cells shown on each side of the hero

constexpr int kWaterCode = 33;      // ground that shows pictures 33 and 34 in turn
constexpr int kWaterHold = 4;       // calls each water picture stays
constexpr int kAnimatedObject = 3;  // object that shows pictures 3 and 4 in turn
constexpr int kObjectHold = 21;     // calls each object picture stays
constexpr int kMarkerCode = 21;

// Animations: they run on across buildings and battles and are never reset.
static int waterFrame = 0;
static int waterTimer = 0;
static int objectFrame = 0;
static int objectTimer = 0;
static int markerFrame = 0;

bool IsPassableGround(int code) {
  switch (code) {
    case -1: case 1: case 2: case 3: case 4: case 5: case 6:
    case 24: case 33: case 35: case 36: case 47: case 48: case 49:
      return true;
    default:
      return false;
  }
}

// The picture one layer shows for a code, or nullptr where nothing is drawn.
using PictureForCode = const ImageHandle* (*)(int code);

// Draws one layer over the window.
static void DrawWindowLayer(const signed char (*layer)[kTownSize], PictureForCode pictureFor) {
  for (int i = 0; i < kViewCells; ++i) {
    for (int j = 0; j < kViewCells; ++j) {
      const int code = layer[heroTownRow - kWindowReach + i][heroTownCol - kWindowReach + j];
      if (const ImageHandle* picture = pictureFor(code)) {
        DrawImage(kMapLeft + kCellSize * j, kMapTop + kCellSize * i, *picture, 1);
      }
    }
  }
}

// Counts one call of a two-picture animation: flips the frame once the
// timer had reached hold - 1, so each picture stays for `hold` calls.
static void AdvanceAnimation(int& timer, int& frame, int hold) {
  const int old = timer++;
  if (old >= hold - 1) {
    timer = 0;
    frame ^= 1;
  }
}

static const ImageHandle* GroundPicture(int code) {
  if (code == -1) return nullptr;
  return &tileSet[kTileSetGround][code == kWaterCode ? kWaterCode + waterFrame : code];
}

static const ImageHandle* ObjectPicture(int code) {
  if (code == 0) return nullptr;
  return &tileSet[kTileSetObjects][code == kAnimatedObject ? kAnimatedObject + objectFrame : code];
}

static const ImageHandle* MarkerPicture(int code) {
  if (code != kMarkerCode || storyVars[kStoryMarkerShown] == 0) return nullptr;
  return &markerPictures[markerFrame];
}

void DrawTownGround() {
  DrawWindowLayer(townGround, GroundPicture);
  AdvanceAnimation(waterTimer, waterFrame, kWaterHold);
}

void DrawTownObjects() {
  DrawWindowLayer(townObjects, ObjectPicture);
  AdvanceAnimation(objectTimer, objectFrame, kObjectHold);
}

void DrawTownMarkers() {
  DrawWindowLayer(townMarkers, MarkerPicture);
  // The blink advances whether or not the marker is shown.
  markerFrame ^= 1;
}

void UpdateTownBlocking() {
  const int neighbours[4] = {
      townGround[heroTownRow - 1][heroTownCol],  // up
      townGround[heroTownRow + 1][heroTownCol],  // down
      townGround[heroTownRow][heroTownCol + 1],  // right
      townGround[heroTownRow][heroTownCol - 1],  // left
  };
  for (int k = 0; k < 4; ++k) heroBlocked[k] = IsPassableGround(neighbours[k]) ? 0 : 1;
}

void SelectTileSets() {
  if (isNight == 0) {
    tileSet[kTileSetGround] = townTilesDay;
    tileSet[kTileSetObjects] = objectTilesDay;
    tileSet[kTileSetRoom] = roomTilesDay;
    tileSet[kTileSetDoors] = doorTilesDay;
  } else if (isNight == 1) {
    tileSet[kTileSetGround] = townTilesNight;
    tileSet[kTileSetObjects] = objectTilesNight;
    tileSet[kTileSetRoom] = roomTilesNight;
    tileSet[kTileSetDoors] = doorTilesNight;
  }
}
