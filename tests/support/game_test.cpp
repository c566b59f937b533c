/*
 * Brings the game to its start state for each test and makes fixtures whose content a test can
 * predict. MakeIndexedSheet paints each picture in its IndexColour, and IndexShownAt turns a pixel
 * on screen back into that index. StartKit has to come before the picture makers, which draw on
 * the current target.
 */
#include "tests/support/game_test.h"

#include <stdexcept>
#include <string>

#include "kit/script/script_device.h"
#include "replay/game_state.h"
#include "tests/support/game_reset.h"

namespace gametest {

GameTest::GameTest() {
  // The base class has already reset the script device and entered the scratch folder.
  ResetGameGlobals();
  replay::SetUpGameState();
}

static void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void WriteWav(const std::filesystem::path& path) {
  constexpr uint32_t kRate = 22050, kSamples = 2205;
  std::string file = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 of header less 8, plus 4410 of samples, is
  // 4446.
  PutLittleEndian(file, 36 + 2 * kSamples, 4);
  file += "WAVEfmt ";
  PutLittleEndian(file, 16, 4);
  PutLittleEndian(file, 1, 2);  // PCM
  PutLittleEndian(file, 1, 2);  // mono
  PutLittleEndian(file, kRate, 4);
  PutLittleEndian(file, 2 * kRate, 4);
  PutLittleEndian(file, 2, 2);
  PutLittleEndian(file, 16, 2);
  file += "data";
  PutLittleEndian(file, 2 * kSamples, 4);
  file.append(2 * kSamples, '\0');
  testsupport::WriteWholeFile(path, file);
}

void StartKit() {
  if (InitKit() == -1) throw std::runtime_error("InitKit failed");
  SetTransparentColor(0, 0, 255);
  SelectDrawTarget(kBackBuffer);
}

Rgb IndexColour(int index) {
  // Index 10 gives red 80 and green 48. Steps of 32 outlast the rounding to RGB565, so indexes 0
  // to 63 stay distinct.
  return Rgb{static_cast<uint8_t>(16 + 32 * (index % 8)), static_cast<uint8_t>(16 + 32 * (index / 8)),
             64};
}

ImageHandle MakeSolidPicture(Rgb colour) {
  // Overwrites the top left 32x32 of the draw target, which MakeIndexedSheet clears once it has
  // finished.
  DrawRect(0, 0, 32, 32, PackColor(colour.red, colour.green, colour.blue), 1);
  const ImageHandle picture = CreateBlankImage(32, 32, 0);
  CopyTargetToImage(0, 0, 32, 32, picture, 1);
  return picture;
}

void MakeIndexedSheet(ImageHandle* handles, int count) {
  for (int k = 0; k < count; ++k) handles[k] = MakeSolidPicture(IndexColour(k));
  ClearDrawTarget();
}

int IndexShownAt(int x, int y, int count, bool front) {
  const uint16_t shown = script::PixelAt(front, x, y);
  for (int k = 0; k < count; ++k)
    if (Packed(IndexColour(k)) == shown) return k;
  return -1;
}

void TapKeyRepeatedly(int code, uint32_t periodMs, uint32_t untilMs) {
  // periodMs must be above zero or t never advances. With 100 and 300, presses fall at 100 and
  // 200, releases at 150 and 250.
  for (uint32_t t = periodMs; t < untilMs; t += periodMs) {
    script::PressAtMs(t, code);
    script::ReleaseAtMs(t + periodMs / 2, code);
  }
}

std::vector<int> Random31FromSeed(int n) {
  uint64_t state = 1u * 22695477u + 1u;
  const uint64_t multiplier = (uint64_t{346} << 32) + 20021u;
  std::vector<int> values;
  for (int i = 0; i < n; ++i) {
    // Relies on unsigned arithmetic wrapping at 64 bits; bits 32 to 62 are taken, so no value is
    // negative.
    state = state * multiplier + 1u;
    values.push_back(static_cast<int>((state >> 32) & 0x7fffffffu));
  }
  return values;
}

}  // namespace gametest
