#include "game/screen/screen_frame.h"

#include "game/screen/pacing.h"
#include "game/state.h"

// Where each counter background is copied from: right and bottom edges excluded.
struct PatchBox {
  int x1, y1, x2, y2;
};
constexpr int kCounterPatchCount = 4;
// clang-format off
static const PatchBox counterPatchBoxes[kCounterPatchCount] = {
    // x1,  y1,  x2,  y2     lies behind
    {  80,  32, 128,  48},  // the hero's health, left panel
    { 584,  32, 632,  48},  // first assassin's health, right panel
    { 584,  96, 632, 112},  // second assassin's health
    { 584, 160, 632, 176},  // third assassin's health
};
// clang-format on
static_assert(sizeof counterPatchBoxes / sizeof counterPatchBoxes[0] ==
              sizeof counterPatches / sizeof counterPatches[0]);

// The frame columns and all four panels on the current draw target.
static void DrawFrameAndPanels() {
  for (int i = 0; i < kViewCells; ++i) DrawImage(kMapLeft - kCellSize, kCellSize * i, frameTiles[0], 1);
  for (int i = 0; i < kViewCells; ++i) DrawImage(kMapRight, kCellSize * i, frameTiles[1], 1);
  DrawLeftPanel();
  DrawRightPanel();
  DrawMessagePanels();
}

void SetUpScreenFrame() {
  LoadImageTiles("varnholt\\frame.bmp", 2, 2, 1, 32, 32, frameTiles, 0);
  LoadImageTiles("varnholt\\window1e.bmp", 2, 2, 1, 144, 288, sidePanels, 0);
  LoadImageTiles("varnholt\\window2c.bmp", 2, 1, 2, 240, 112, messagePanels, 0);
  BeginDraw();
  ClearDrawTarget();
  DrawFrameAndPanels();
  PresentFrame();
  // No present after the second drawing: the back buffer keeps the frame
  // for the next scene to draw on.
  ClearDrawTarget();
  DrawFrameAndPanels();
}

void DrawLeftPanel() { DrawImage(0, 0, sidePanels[0], 1); }

void DrawRightPanel() { DrawImage(496, 0, sidePanels[1], 1); }

void DrawMessagePanels() {
  DrawImage(80, 288, messagePanels[0], 1);
  DrawImage(320, 288, messagePanels[1], 1);
}

void CaptureCounterPatches() {
  for (ImageHandle& patch : counterPatches) patch = CreateBlankImage(48, 16, 0);
  for (int k = 0; k < kCounterPatchCount; ++k) {
    const PatchBox& box = counterPatchBoxes[k];
    CopyTargetToImage(box.x1, box.y1, box.x2, box.y2, counterPatches[k], 1);
  }
}
