// The two opening scenes: the title's fades and the typed intro.
#include "game/screen/title.h"

#include "game/screen/message_window.h"
#include "game/screen/pacing.h"
#include "game/screen/scenario_format.h"
#include "game/state.h"

constexpr int kTitlePieces = 9;

// Top-left corners of the nine title pieces: a line of four over a line of five.
// clang-format off
static const int titlePieceX[kTitlePieces] = {136, 224, 312, 408,  88, 168, 264, 352, 456};
static const int titlePieceY[kTitlePieces] = {100, 100, 100, 100, 204, 196, 204, 196, 196};
// clang-format on

static char introChar[3];  // the cell being typed, then a 0

static void DrawTitlePieces(int transparent) {
  for (int piece = 0; piece < kTitlePieces; ++piece) {
    DrawImage(titlePieceX[piece], titlePieceY[piece], titlePictures[piece], transparent);
  }
}

void ShowTitle() {
  ClearDrawTarget();
  LoadImageTiles("varnholt\\title.bmp", kTitlePieces, 3, 3, 96, 96, titlePictures, 0);
  frameStampMs = GetClockMs(0);
  WaitFrame(114);
  SetDrawTint(0, 0, 0);
  // 24 frames: brightness n(n-1)/2 for frame n, until it would pass 255.
  for (int brightness = 0, step = 0; brightness <= 255; brightness += step, ++step) {
    WaitFrame(100);
    SetDrawTint(brightness, brightness, brightness);
    DrawTitlePieces(0);
    PresentFrame();
  }
  WaitAnyKey();
  // 32 frames; each draws under the tint set by the frame before, so the
  // first is drawn at the fade-in's 253 and the last value set is never used.
  for (int brightness = 255; brightness > 0; brightness -= 8) {
    DrawTitlePieces(1);
    SetDrawTint(brightness, brightness, brightness);
    WaitFrame(2);
    PresentFrame();
  }
  ClearDrawTarget();
  PresentFrame();
  ClearDrawTarget();
  SetDrawTint(255, 255, 255);
}

// Types record 1 straight onto the shown buffer, one cell every 40 ms, up to
// its end or its first "$ " cell. No key is read meanwhile.
static void TypeIntroText() {
  introChar[2] = 0;
  for (int line = 0; line < kMessageLineCount; ++line) {
    for (int b = 0; b < kScenarioTextBytes && messageLines[line][b] != 0; b += 2) {
      if (messageLines[line][b] == '$' && messageLines[line][b + 1] == ' ') return;
      introChar[0] = static_cast<char>(messageLines[line][b]);
      introChar[1] = static_cast<char>(messageLines[line][b + 1]);
      DrawTextFormatted(kMessageTextX + 8 * b, kMessageTextY + kMessageLineHeight * line, textColour, "%s", introChar);
      WaitFrame(40);
    }
  }
}

void ShowIntro() {
  LoadImageTiles("varnholt\\image.bmp", 1, 1, 1, 288, 288, &introPicture, 0);
  BeginDraw();
  DrawImage(kMapLeft, kMapTop, introPicture, 1);
  PresentFrame();
  frameStampMs = GetClockMs(0);
  BeginDraw();
  DrawImage(kMapLeft, kMapTop, introPicture, 1);  // now on the other buffer
  BeginDraw();
  WaitFrame(4);
  LoadScenarioRecord(kRecordIntro);
  SelectDrawTarget(kFrontBuffer);
  TypeIntroText();
  SelectDrawTarget(kBackBuffer);
  WaitAnyKey();
  EraseMessage();
  ClearMapArea();
}
