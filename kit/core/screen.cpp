// The two screen buffers, the draw target, the tint and the colour key, and
// the drawing that is not pictures: boxes, clears and text.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "kit/core/core.h"
#include "kit/core/device.h"
#include "kit/core/internal.h"

namespace kitcore {

static uint16_t screenBuffers[2][kPixelCount];
static int frontIndex = 0;
static bool drawOnFront = false;
static ColourKey colourKey = {0, 0, 0};

static uint8_t Channel(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Only read while the tint is not full, so they need no start values.
// The tint per channel, kept as the finished RGB565 bits of every input value.
static uint16_t tintRed[32];
static uint16_t tintGreen[64];
static uint16_t tintBlue[32];
static bool tintFull = true;

// A channel of `bits` bits widened to 0..255, scaled, and narrowed again, so
// that white under tint t is exactly PackColor(t, t, t).
static uint16_t TintChannel(int value, int bits, int tint) {
  int wide = value << (8 - bits) | value >> (2 * bits - 8);
  return static_cast<uint16_t>(wide * tint / 255 >> (8 - bits));
}

static void SetTint(int red, int green, int blue) {
  red = Channel(red);
  green = Channel(green);
  blue = Channel(blue);
  for (int v = 0; v < 32; ++v) {
    tintRed[v] = static_cast<uint16_t>(TintChannel(v, 5, red) << 11);
    tintBlue[v] = TintChannel(v, 5, blue);
  }
  for (int v = 0; v < 64; ++v) tintGreen[v] = static_cast<uint16_t>(TintChannel(v, 6, green) << 5);
  tintFull = red == 255 && green == 255 && blue == 255;
}

const uint16_t* FrontBuffer() { return screenBuffers[frontIndex]; }
const uint16_t* BackBuffer() { return screenBuffers[1 - frontIndex]; }

void ResetScreen() {
  std::fill(&screenBuffers[0][0], &screenBuffers[0][0] + 2 * kPixelCount, uint16_t{0});
  frontIndex = 0;
  drawOnFront = false;
  colourKey = {0, 0, 0};
  tintFull = true;
}

void StartScreen() {
  std::fill(&screenBuffers[0][0], &screenBuffers[0][0] + 2 * kPixelCount, uint16_t{0});
  drawOnFront = true;
}

uint16_t* DrawTarget() { return screenBuffers[drawOnFront ? frontIndex : 1 - frontIndex]; }

void DrawnOnTarget() {
  if (drawOnFront) kitdevice::FrontBufferChanged(screenBuffers[frontIndex]);
}

bool TintIsFull() { return tintFull; }

uint16_t TintPixel(uint16_t pixel) {
  return tintRed[pixel >> 11] | tintGreen[(pixel >> 5) & 63] | tintBlue[pixel & 31];
}

ColourKey CurrentKey() { return colourKey; }

uint16_t Pack565(int red, int green, int blue) {
  return static_cast<uint16_t>((Channel(red) >> 3) << 11 | (Channel(green) >> 2) << 5 | Channel(blue) >> 3);
}

std::string MapPath(const char* file) {
  std::string path = file ? file : "";
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Text is drawn in the tinted colour, like everything else.
static int DrawText(int x, int y, const char* text, ColorValue colour) {
  kitdevice::WaitUntilActive();
  if (!text) return -1;
  uint16_t packed = static_cast<uint16_t>(colour);
  if (!TintIsFull()) packed = TintPixel(packed);
  kittext::DrawSjis(DrawTarget(), x, y, text, packed);
  DrawnOnTarget();
  return 0;
}

}  // namespace kitcore

using namespace kitcore;

int SetTransparentColor(int red, int green, int blue) {
  NoteCall(KitCall::SetTransparentColor);
  colourKey = {Channel(red), Channel(green), Channel(blue)};
  return 0;
}

int SelectDrawTarget(int target) {
  NoteCall(KitCall::SelectDrawTarget);
  if (target != kBackBuffer && target != kFrontBuffer) return -1;
  drawOnFront = target == kFrontBuffer;
  return 0;
}

ColorValue PackColor(int red, int green, int blue) {
  NoteCall(KitCall::PackColor);
  return Pack565(red, green, blue);
}

int ClearDrawTarget() {
  NoteCall(KitCall::ClearDrawTarget);
  kitdevice::WaitUntilActive();
  uint16_t* target = DrawTarget();
  std::fill(target, target + kPixelCount, uint16_t{0});
  DrawnOnTarget();
  return 0;
}

int PresentFrame() {
  NoteCall(KitCall::PresentFrame);
  kitdevice::WaitUntilActive();
  frontIndex = 1 - frontIndex;
  kitdevice::ShowFrame(screenBuffers[frontIndex]);
  return 0;
}

int DrawRect(int x1, int y1, int x2, int y2, ColorValue colour, int filled) {
  NoteCall(KitCall::DrawRect);
  kitdevice::WaitUntilActive();
  // The game only fills; an outline would need its own edge rule.
  if (!filled) return -1;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth);
  y2 = std::min(y2, kScreenHeight);
  if (x1 >= x2 || y1 >= y2) return 0;
  uint16_t packed = static_cast<uint16_t>(colour);
  if (!TintIsFull()) packed = TintPixel(packed);
  uint16_t* target = DrawTarget();
  for (int y = y1; y < y2; ++y) std::fill(target + y * kScreenWidth + x1, target + y * kScreenWidth + x2, packed);
  DrawnOnTarget();
  return 0;
}

int DrawTextAt(int x, int y, const char* text, ColorValue colour, int /*edgeColour*/) {
  NoteCall(KitCall::DrawTextAt);
  return DrawText(x, y, text, colour);
}

int DrawTextFormatted(int x, int y, ColorValue colour, const char* format, ...) {
  NoteCall(KitCall::DrawTextFormatted);
  if (!format) return -1;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return DrawText(x, y, text, colour);
}

int SetDrawTint(int red, int green, int blue) {
  NoteCall(KitCall::SetDrawTint);
  SetTint(red, green, blue);
  return 0;
}
