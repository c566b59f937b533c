#include "game_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "kit/script/script_device.h"

namespace gametest {

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "game-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  std::filesystem::create_directory(root_ / "varnholt");
  std::filesystem::current_path(root_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path ScratchFolder::DataFile(const std::string& name) const {
  return root_ / "varnholt" / name;
}

static void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void WriteBmp(const std::filesystem::path& path, int width, int height,
              const std::function<Rgb(int x, int y)>& colourAt) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes * height);
  std::string file;
  file += "BM";
  PutLittleEndian(file, 54 + pixelBytes, 4);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, 54, 4);
  PutLittleEndian(file, 40, 4);
  PutLittleEndian(file, static_cast<uint32_t>(width), 4);
  PutLittleEndian(file, static_cast<uint32_t>(height), 4);
  PutLittleEndian(file, 1, 2);
  PutLittleEndian(file, 24, 2);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, pixelBytes, 4);
  PutLittleEndian(file, 2835, 4);
  PutLittleEndian(file, 2835, 4);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const Rgb c = colourAt(x, y);
      row.push_back(static_cast<char>(c.blue));
      row.push_back(static_cast<char>(c.green));
      row.push_back(static_cast<char>(c.red));
    }
    row.resize(static_cast<size_t>(rowBytes), '\0');
    file += row;
  }
  std::ofstream(path, std::ios::binary) << file;
}

void WriteWav(const std::filesystem::path& path) {
  constexpr uint32_t kRate = 22050, kSamples = 2205;
  std::string file = "RIFF";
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
  std::ofstream(path, std::ios::binary) << file;
}

void StartKit() {
  if (InitKit() == -1) throw std::runtime_error("InitKit failed");
  SetTransparentColor(0, 0, 255);
  SelectDrawTarget(kBackBuffer);
}

Rgb IndexColour(int index) {
  return Rgb{static_cast<uint8_t>(16 + 32 * (index % 8)), static_cast<uint8_t>(16 + 32 * (index / 8)),
             64};
}

uint16_t Packed(Rgb colour) {
  return static_cast<uint16_t>(PackColor(colour.red, colour.green, colour.blue));
}

ImageHandle MakeSolidPicture(Rgb colour) {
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
    state = state * multiplier + 1u;
    values.push_back(static_cast<int>((state >> 32) & 0x7fffffffu));
  }
  return values;
}

}  // namespace gametest
