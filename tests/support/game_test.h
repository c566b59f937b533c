// Shared pieces of the game tests: a scratch folder to run in, small picture
// and sound fixtures, and key taps for the scenes that wait for a key.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace gametest {

// A fresh folder with an empty varnholt/ inside; the working folder while it
// lives, so Log.txt and the game's relative paths land there.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path DataFile(const std::string& name) const;  // varnholt/<name>

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

struct Rgb {
  uint8_t red, green, blue;
};
// A 24-bit bottom-up BMP whose pixel (x, y) is colourAt(x, y).
void WriteBmp(const std::filesystem::path& path, int width, int height,
              const std::function<Rgb(int x, int y)>& colourAt);

// A short silent 16-bit PCM WAV (it loads whatever the file's name ends in).
void WriteWav(const std::filesystem::path& path);

// Starts the kit as the game does, drawing on the back buffer.
void StartKit();
// A distinct opaque colour per index (0-63), never the colour key.
Rgb IndexColour(int index);
uint16_t Packed(Rgb colour);
// A 32x32 picture of one colour, made through the back buffer.
ImageHandle MakeSolidPicture(Rgb colour);
// Fills `handles` with solid pictures of IndexColour(0..count-1).
void MakeIndexedSheet(ImageHandle* handles, int count);
// The index whose colour a buffer (the back one unless `front`) shows at
// (x, y); -1 for none.
int IndexShownAt(int x, int y, int count, bool front = false);

// Presses and releases `code` every periodMs until untilMs of virtual time:
// enough for every wait for a key on the way to the town.
void TapKeyRepeatedly(int code, uint32_t periodMs, uint32_t untilMs);

// The first n values of random31 from its fixed seed, by the formula.
std::vector<int> Random31FromSeed(int n);

}  // namespace gametest
