// Frame pacing against the shared stamp, and the two black-outs of the map area.
#pragma once

// One square of the dissolve.
struct DissolveCell {
  int x;    // left edge, screen pixels
  int y;    // top edge
  int key;  // random sort key 0-999
};

constexpr int kDissolveCellCount = 81;
extern DissolveCell dissolveCells[kDissolveCellCount];  // the last dissolve, sorted

void WaitFrame(int ms);   // sleeps until ms have passed since the stamp, then stamps
void BeginDraw();         // called before every frame is drawn; does nothing
void ClearMapArea();      // blacks out the map area on the screen
void DissolveMapArea();   // blacks it out square by square in random order
int CompareDissolveKeys(const DissolveCell* a, const DissolveCell* b);
int FlipReturnZero();     // PresentFrame, then 0

// The spinning form of the wait, for the frame loops and the short pauses
// after a scene change: reads the clock until ms have passed since the
// stamp, never sleeping. Does not stamp.
constexpr int kSceneChangePauseMs = 4;  // the pause after a scene change
int MsSinceStamp();       // clock minus stamp, as a wrapping 32-bit difference
void SpinUntilSinceStamp(int ms);
