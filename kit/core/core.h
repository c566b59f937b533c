// What the kit core offers its own modules and the two devices beyond
// internal.h: the screen buffers, the path rule, and a cheap note of every
// kit operation for the script device's call log. Not for the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_calls.h"

namespace kitcore {

// ---- Screen buffers ------------------------------------------------------
constexpr int kPixelCount = kScreenWidth * kScreenHeight;
const uint16_t* FrontBuffer();  // the buffer the device shows
const uint16_t* BackBuffer();
void StartScreen();             // both black; drawing goes to the front buffer

// ---- Drawing state shared by the core's modules --------------------------------
uint16_t* DrawTarget();       // the buffer drawing goes to now
void DrawnOnTarget();         // after each draw: the device shows front-buffer changes
bool TintIsFull();            // 255, 255, 255: draw unchanged
uint16_t TintPixel(uint16_t pixel);
struct ColourKey {
  uint8_t red, green, blue;
};
ColourKey CurrentKey();
uint16_t Pack565(int red, int green, int blue);  // channels clamped to 0..255

// "varnholt\title.bmp" -> "varnholt/title.bmp"
std::string MapPath(const char* file);

// ---- Data files ----------------------------------------------------------------
// Opens a regular file read-only without blocking on the open; -1 with `why`
// (file not found, not a regular file, ...) otherwise.
int OpenDataFile(const std::string& path, std::string& why);
// The whole of a regular file of 1 to maxBytes bytes; false with `why` otherwise.
bool ReadDataFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                  std::string& why);
// The `size`-byte little-endian number at `at` of a file's bytes (the caller
// checked that they are there), as BMP and WAV headers store them.
inline uint64_t LittleEndian(std::span<const uint8_t> bytes, std::size_t at, int size) {
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// ---- Pictures ----------------------------------------------------------------
void ReleaseImages();  // every picture; their handles draw nothing afterwards

// ---- A fresh start -----------------------------------------------------------
// For the script device's reset between tests: each part as at program start.
void ResetScreen();   // buffers black, no tint, key black, drawing on the back buffer
void ResetImages();   // no pictures; handles count from 1 again
void ResetRunTime();  // both generators at their seeds; files left open closed

// ---- Call notes ----------------------------------------------------------------
// One note per kit operation (kit/kit_calls.h names them).
constexpr KitCall kFirstFrequent = KitCall::DrawImage;
const char* CallName(KitCall call);

// `detail` is the file for the loads and StartMusic, else nullptr.
using CallObserver = void (*)(KitCall call, const char* detail);
extern CallObserver callObserver;  // set by the script device; nullptr in the game
inline void NoteCall(KitCall call, const char* detail = nullptr) {
  if (callObserver) callObserver(call, detail);
}

// Files as the game opens, positions and closes them, for the script device's
// record of scenario reads. nullptr in the game.
enum class FileEvent : uint8_t { Opened, SeekFromStart, Closed };
using FileObserver = void (*)(FileEvent event, int handle, long offset, const char* path);
extern FileObserver fileObserver;

// Sees every RandomUpTo answer and may replace it (the script device's seam
// for tests). nullptr in the game.
using RandomObserver = int (*)(int n, int answer);
extern RandomObserver randomObserver;

}  // namespace kitcore
