// The asset generator: writes every picture sheet and sound of the game into
// the build's varnholt/ folder from the sources in assets/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// A refusal of a bad source: the file and line it names, and why.
struct SourceError {
  std::string file;
  int line = 0;
  std::string reason;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb kKeyBlue{0, 0, 255};  // the colour key: transparent wherever it stands

// A picture being made, 24 bits per pixel, row 0 at the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  Picture() = default;
  Picture(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  Rgb& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  const Rgb& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Writes a 24-bit bottom-up BMP; false (and errno set) on failure.
bool WriteBmp(const std::string& path, const Picture& picture);
// Reads a 24-bit BMP written by WriteBmp (for the contact sheet and tests).
bool ReadBmp(const std::string& path, Picture& picture);

// Each stage writes its files into outDir from the sources under assetsDir
// and answers false with `error` filled when a source is bad.
bool MakeSprites(const std::string& assetsDir, const std::string& outDir, SourceError& error);
bool MakePaintings(const std::string& assetsDir, const std::string& outDir, SourceError& error);
bool MakeSounds(const std::string& assetsDir, const std::string& outDir, SourceError& error);
bool MakeContactSheet(const std::string& outDir, const std::string& pngPath, SourceError& error);

}  // namespace assetgen
