// Picture files written by the tests themselves, and colours worked out here
// rather than by the kit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace testsupport {

struct Rgb {
  uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// RGB565 as the screen holds it.
uint16_t Packed(Rgb colour);

// A 24-bit bottom-up BMP whose pixel (x, y) is colourAt(x, y).
void WriteBmp(const std::filesystem::path& path, int width, int height,
              const std::function<Rgb(int x, int y)>& colourAt);
// The same from pixels row-major from the top left.
void WriteBmp(const std::filesystem::path& path, int width, int height, const std::vector<Rgb>& pixels);

}  // namespace testsupport
