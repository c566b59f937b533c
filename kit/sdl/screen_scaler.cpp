/*
 * Finds the part of a 640x480 RGB565 frame that differs from an earlier one and paints it,
 * enlarged by a whole number, into 32-bit pixels. ScaleBox takes the box, the placement and the
 * colour table that the other functions make, so those come first. Nothing is kept between calls;
 * the caller owns the buffers.
 */
#include "kit/sdl/screen_scaler.h"

#include <algorithm>
#include <cstring>

#include "kit/kit.h"

namespace kitsdl {

FrameBox ChangedBox(const uint16_t* now, const uint16_t* before) {
  constexpr std::size_t kRowBytes = kScreenWidth * sizeof(uint16_t);
  int top = -1, bottom = -1, left = kScreenWidth, right = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint16_t* a = now + y * kScreenWidth;
    const uint16_t* b = before + y * kScreenWidth;
    if (std::memcmp(a, b, kRowBytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    // The rows are known to differ, so both scans stop inside the row without a bounds check.
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = kScreenWidth - 1;
    while (a[last] == b[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return FrameBox{0, 0, 0, 0};
  return FrameBox{left, top, right - left + 1, bottom - top + 1};
}

Placement PlaceFrame(int targetWidth, int targetHeight) {
  // Integer division rounds down: 1920x1080 gives min(3, 2) = 2, so a 1280x960 picture at left
  // 320, top 60.
  int scale = std::max(1, std::min(targetWidth / kScreenWidth, targetHeight / kScreenHeight));
  return Placement{scale, std::max(0, (targetWidth - kScreenWidth * scale) / 2),
                   std::max(0, (targetHeight - kScreenHeight * scale) / 2)};
}

void BuildColourTable(uint32_t table[65536], MapRgb map, void* context) {
  for (uint32_t value = 0; value < 65536; ++value) {
    uint32_t red = value >> 11, green = (value >> 5) & 63, blue = value & 31;
    // Repeating the top bits below keeps full intensity full: red 31 gives 248 | 7 = 255.
    table[value] = map(context, uint8_t(red << 3 | red >> 2), uint8_t(green << 2 | green >> 4),
                       uint8_t(blue << 3 | blue >> 2));
  }
}

void ScaleBox(const uint16_t* frame, FrameBox box, const uint32_t* colours, Placement placement,
              uint32_t* target, int pitch, int targetWidth, int targetHeight) {
  const int scale = placement.scale;
  // Columns and rows of the box that land inside the target.
  int columnEnd = std::min(box.x + box.width, (targetWidth - placement.left) / scale);
  int rowEnd = std::min(box.y + box.height, (targetHeight - placement.top) / scale);
  // A negative column count would turn into a huge unsigned rowBytes.
  if (columnEnd <= box.x) return;
  const std::size_t rowBytes = std::size_t(columnEnd - box.x) * scale * sizeof(uint32_t);
  for (int y = box.y; y < rowEnd; ++y) {
    const uint16_t* source = frame + y * kScreenWidth;
    uint32_t* first = target + std::size_t(placement.top + y * scale) * pitch + placement.left + box.x * scale;
    uint32_t* out = first;
    for (int x = box.x; x < columnEnd; ++x) {
      uint32_t colour = colours[source[x]];
      for (int k = 0; k < scale; ++k) *out++ = colour;
    }
    // The remaining scale - 1 rows of each square are copies of the first; at scale 1 there are
    // none.
    for (int k = 1; k < scale; ++k) std::memcpy(first + std::size_t(k) * pitch, first, rowBytes);
  }
}

}  // namespace kitsdl
