// The base of every game test fixture, and small picture and sound fixtures
// and key taps for the scenes that wait for a key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "kit/kit.h"
#include "tests/support/bmp.h"
#include "tests/support/device_test.h"
#include "tests/support/files.h"

namespace gametest {

using testsupport::Packed;
using testsupport::Rgb;
using testsupport::ScratchFolder;
using testsupport::WriteBmp;

// A DeviceTest whose game globals are back at their start values
// (ResetGameGlobals), set up for the game's state (replay::SetUpGameState:
// the key script's `frame N state` writes it, the scenario's records are
// counted). Every game test fixture derives from it.
class GameTest : public testsupport::DeviceTest {
 protected:
  GameTest();
};

// A short silent 16-bit PCM WAV (it loads whatever the file's name ends in).
void WriteWav(const std::filesystem::path& path);

// Starts the kit as the game does, drawing on the back buffer.
void StartKit();
// A distinct opaque colour per index (0-63), never the colour key.
Rgb IndexColour(int index);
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
