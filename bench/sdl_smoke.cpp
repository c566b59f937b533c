// A stand-in for the game's town loop over the real SDL device: 48 ms frames
// paced by spinning on the clock, a 9x9 map of coloured squares drawn and
// presented each frame, the keys read once per frame, and now and then a
// square-by-square black-out on the shown buffer. The benchmark runs it
// like the game to measure the device alone.
//   sdl_smoke [SECONDS]    (default 20; a close request ends it earlier)
#include <cstdio>
#include <cstdlib>

#include "kit/kit.h"

namespace {

constexpr int kFrameMs = 48;
constexpr int kMapLeft = 176;
constexpr int kCell = 32;
constexpr int kCells = 9;

int frameStamp = 0;

void SpinUntil(int ms) {
  while (GetClockMs(0) - frameStamp < ms) {
  }
  frameStamp = GetClockMs(0);
}

void DrawMap(int frame, const unsigned char* keys) {
  for (int row = 0; row < kCells; ++row) {
    for (int column = 0; column < kCells; ++column) {
      int shade = (row * 29 + column * 13 + frame * 4) % 256;
      int x = kMapLeft + column * kCell, y = row * kCell;
      DrawRect(x, y, x + kCell, y + kCell, PackColor(shade, 255 - shade, 96), 1);
    }
  }
  ColorValue white = PackColor(255, 255, 255);
  DrawTextFormatted(8, 420, white, "frame %d  clock %d ms", frame, GetClockMs(0));
  int x = 8;
  for (int code = 0; code < kKeyCount && x < 600; ++code) {
    if (!keys[code]) continue;
    DrawTextFormatted(x, 440, white, "%3d", code);
    x += 32;
  }
}

// Black squares on the shown buffer, 10 ms apart, as the game's dissolve.
void BlackOut() {
  SelectDrawTarget(kFrontBuffer);
  ColorValue black = PackColor(0, 0, 0);
  for (int i = 0; i < kCells * kCells; ++i) {
    int cell = (i * 37) % (kCells * kCells);
    int x = kMapLeft + (cell % kCells) * kCell, y = (cell / kCells) * kCell;
    frameStamp = GetClockMs(0);
    DrawRect(x, y, x + kCell, y + kCell, black, 1);
    int elapsed = GetClockMs(0) - frameStamp;
    if (elapsed < 10) SleepMs(10 - elapsed);
  }
  SelectDrawTarget(kBackBuffer);
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  if (ChangeWindowMode(0) != 0 || InitKit() == -1) {
    std::fprintf(stderr, "sdl_smoke: no display\n");
    return -1;
  }
  SelectDrawTarget(kBackBuffer);
  unsigned char keys[kKeyCount] = {};
  int start = GetClockMs(0);
  frameStamp = start;
  for (int frame = 0; GetClockMs(0) - start < seconds * 1000; ++frame) {
    if (ReadAllKeys(keys) != 0) break;
    SpinUntil(kFrameMs);
    ClearDrawTarget();
    DrawMap(frame, keys);
    PresentFrame();
    if (frame % 200 == 199) BlackOut();
  }
  EndKit();
  return 0;
}
