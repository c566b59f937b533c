#include "game/screen/pacing.h"

#include "game/state.h"

DissolveCell dissolveCells[kDissolveCellCount] = {};

// What the last WaitFrame measured; only WaitFrame uses it.
static int frameElapsedMs = 0;

int MsSinceStamp() {
  // The clock may wrap; the difference is taken modulo 2^32 like the kit's own.
  return static_cast<int>(static_cast<unsigned>(GetClockMs(0)) -
                          static_cast<unsigned>(frameStampMs));
}

void SpinUntilSinceStamp(int ms) {
  while (MsSinceStamp() < ms) {
  }
}

void WaitFrame(int ms) {
  frameElapsedMs = MsSinceStamp();
  if (ms - frameElapsedMs > 0) SleepMs(ms - frameElapsedMs);
  // A fresh reading, not the old stamp plus ms: a late step is not made up.
  frameStampMs = GetClockMs(0);
}

void BeginDraw() {}

void ClearMapArea() {
  frameStampMs = GetClockMs(0);
  BeginDraw();
  DrawRect(kMapLeft, kMapTop, kMapRight, kMapBottom, PackColor(0, 0, 0), 1);
  PresentFrame();
  WaitFrame(kSceneChangePauseMs);
}

int CompareDissolveKeys(const DissolveCell* a, const DissolveCell* b) { return a->key - b->key; }

void DissolveMapArea() {
  // The front buffer shows every square the moment it is drawn.
  SelectDrawTarget(kFrontBuffer);
  for (int i = 0; i < kViewCells; ++i) {
    for (int j = 0; j < kViewCells; ++j) {
      DissolveCell& cell = dissolveCells[kViewCells * i + j];
      cell.x = kMapLeft + kCellSize * j;
      cell.y = kMapTop + kCellSize * i;
    }
  }
  for (DissolveCell& cell : dissolveCells) cell.key = random31() % 1000;
  SortWithComparator(dissolveCells, kDissolveCellCount, CompareDissolveKeys);
  for (const DissolveCell& cell : dissolveCells) {
    frameStampMs = GetClockMs(0);
    DrawRect(cell.x, cell.y, cell.x + kCellSize, cell.y + kCellSize, PackColor(0, 0, 0), 1);
    WaitFrame(10);
  }
  SelectDrawTarget(kBackBuffer);
  ClearMapArea();
}

int FlipReturnZero() {
  PresentFrame();
  return 0;
}
