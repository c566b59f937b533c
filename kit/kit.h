// The game kit: every screen, input, sound, clock and random-number operation
// the game uses, plus the few run-time pieces it reaches directly (files,
// sort, sleep, exit). Plain C++ types only: nothing here names SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

using ImageHandle = int;  // 0 is never a valid picture
using SoundHandle = int;  // kSoundLoadFailed when the sound could not be loaded
using ColorValue = int;   // a colour packed for the 16-bit screen (RGB565)

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kBackBuffer = -2;   // SelectDrawTarget arguments
constexpr int kFrontBuffer = -4;
constexpr SoundHandle kSoundLoadFailed = -1;
constexpr int kKeyCount = 256;    // keyState is indexed by DirectInput key code

// ---- Start and end ------------------------------------------------------
// The first thing main does. A write past the file-size limit, or into a pipe
// whose reader has gone, fails as any other write does; under the SDL device
// SIGINT, SIGTERM and SIGHUP (unless ignored when the program started, as
// under nohup) end the run as a window close does, whenever they come, also
// when they came before main while the launcher held them back. The script
// device leaves them as they are.
void HandleSignals();
int ChangeWindowMode(int windowed);  // 0 = full screen; 0 answered when done
int InitKit();                       // -1 when no display can be opened
int EndKit();
int ProcessMessage();                // handles pending window messages

// ---- Drawing ------------------------------------------------------------
// Pictures loaded or made afterwards keep this key as their transparent colour.
int SetTransparentColor(int red, int green, int blue);
int SelectDrawTarget(int target);    // kBackBuffer or kFrontBuffer
ColorValue PackColor(int red, int green, int blue);
int ClearDrawTarget();
// Shows the back buffer after the vertical retrace and exchanges the buffers.
int PresentFrame();
// Cuts the picture row by row from the top left into `tiles` tiles and
// stores their handles in order. Backslashes in `file` are folder separators.
int LoadImageTiles(const char* file, int tiles, int across, int down, int tileWidth,
                   int tileHeight, ImageHandle* handles, int flags);
ImageHandle CreateBlankImage(int width, int height, int flags);
// Copies the box (x1,y1)-(x2,y2) of the draw target, right and bottom edges
// excluded, into `image`.
int CopyTargetToImage(int x1, int y1, int x2, int y2, ImageHandle image, int flags);
// transparent 1 leaves out the pixels of the picture's colour key.
int DrawImage(int x, int y, ImageHandle image, int transparent);
int DrawRect(int x1, int y1, int x2, int y2, ColorValue colour, int filled);
// Shift-JIS text, 16 pixels high: 8 pixels per single-byte, 16 per
// double-byte character.
int DrawTextAt(int x, int y, const char* text, ColorValue colour, int edgeColour);
int DrawTextFormatted(int x, int y, ColorValue colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int SetDrawTint(int red, int green, int blue);  // 255 draws unchanged

// ---- Clock, random numbers, keys ------------------------------------------
int GetClockMs(int unused);          // milliseconds; only differences matter
int RandomUpTo(int n);               // 0 to n inclusive, each equally likely
// Fills 256 bytes by DirectInput key code, 1 held, 0 not; a key that went
// down since the last read reads 1 once even if already up again. Non-zero
// answer only when the keyboard is gone.
int ReadAllKeys(unsigned char* keyState);
// Waits until every key and button is released, then until one is pressed.
int WaitAnyKey();

// ---- Sound --------------------------------------------------------------
SoundHandle LoadSoundClip(const char* file, int playBuffers, int unused);
int PlaySoundClip(SoundHandle sound, int playType, int fromStart);
int StartMusic(const char* file, int mode);  // mode 3 loops for the whole run

// ---- Run-time pieces ------------------------------------------------------
// The run-time's generator: 64-bit linear congruential state, seeded the same
// way in every run, answering bits 32 to 62 of each new state.
int random31();

// The run-time's sort with a caller's comparison (negative, 0, positive).
template <typename Item>
void SortWithComparator(Item* items, std::size_t count,
                        int (*compare)(const Item*, const Item*)) {
  // Heap sort: in place, no allocation, and (like the run-time's) not stable.
  auto less = [compare](const Item& a, const Item& b) { return compare(&a, &b) < 0; };
  auto siftDown = [&](std::size_t root, std::size_t end) {
    while (2 * root + 1 < end) {
      std::size_t child = 2 * root + 1;
      if (child + 1 < end && less(items[child], items[child + 1])) ++child;
      if (!less(items[root], items[child])) return;
      std::swap(items[root], items[child]);
      root = child;
    }
  };
  for (std::size_t start = count / 2; start-- > 0;) siftDown(start, count);
  for (std::size_t end = count; end > 1; --end) {
    std::swap(items[0], items[end - 1]);
    siftDown(0, end - 1);
  }
}

// Files by handle: read-only, bytes as they are. FileOpenRead answers -1
// when the file cannot be opened; FileRead answers the bytes read.
constexpr int kSeekFromStart = 0;
constexpr int kSeekFromCurrent = 1;
int FileOpenRead(const char* name);
long FileSeek(int handle, long offset, int origin);
int FileRead(int handle, void* buffer, int count);
int FileClose(int handle);

void SleepMs(int ms);                 // the system's sleep
[[noreturn]] void ExitProgram(int status);

// The program's entry, written by the game; main() calls it and exits with
// its answer.
int GameMain(void* instance, void* previousInstance, char* commandLine, int showMode);
