// The SDL device's own scaler: what changed, where the frame lands, and the
// whole-number scaling itself, checked on plain buffers without a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/kit.h"
#include "kit/sdl/screen_scaler.h"

namespace {

using kitsdl::FrameBox;
using kitsdl::Placement;

constexpr int kPixels = kScreenWidth * kScreenHeight;

struct Dot {
  int x, y;
};

TEST(ScreenScaler, ChangedBoxHoldsExactlyTheChangedPixels) {
  struct Case {
    const char* name;
    std::vector<Dot> changed;
    FrameBox box;
  };
  // Width and height count both end pixels: columns 10 to 600 give 600 - 10 + 1 = 591, rows 5 to
  // 300 give 296.
  const Case cases[] = {
      {"nothing", {}, {0, 0, 0, 0}},
      {"top left", {{0, 0}}, {0, 0, 1, 1}},
      {"bottom right", {{639, 479}}, {639, 479, 1, 1}},
      {"two corners of a box", {{600, 5}, {10, 300}}, {10, 5, 591, 296}},
      {"one map square", {{176, 32}, {207, 63}}, {176, 32, 32, 32}},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> before(kPixels, 0x1234), now(kPixels, 0x1234);
    for (Dot dot : c.changed) now[dot.y * kScreenWidth + dot.x] = 0xFFFF;
    FrameBox box = kitsdl::ChangedBox(now.data(), before.data());
    EXPECT_EQ(box.Empty(), c.changed.empty()) << c.name;
    // An empty box is judged by Empty() alone; its position is not compared.
    if (c.changed.empty()) continue;
    EXPECT_EQ(box.x, c.box.x) << c.name;
    EXPECT_EQ(box.y, c.box.y) << c.name;
    EXPECT_EQ(box.width, c.box.width) << c.name;
    EXPECT_EQ(box.height, c.box.height) << c.name;
  }
}

TEST(ScreenScaler, LargestWholeScaleThatFitsCentred) {
  struct Case {
    int width, height;
    Placement expected;
  };
  // The scale is the smaller of width / 640 and height / 480, rounded down but at least 1, and the
  // spare space is halved: 2560x1440 allows 4 across and 3 down, so 3, with (2560 - 1920) / 2 =
  // 320 on the left. Odd remainders round down, as 639 / 2 = 319.
  const Case cases[] = {
      {1920, 1080, {2, 320, 60}},  // 1080 rows allow only 2 x 480
      {640, 480, {1, 0, 0}},
      {1279, 959, {1, 319, 239}},  // one pixel short of scale 2
      {1280, 1024, {2, 0, 32}},
      {2560, 1440, {3, 320, 0}},
      {3840, 2160, {4, 640, 120}},
      {320, 200, {1, 0, 0}},       // smaller than the frame: top left, cut off
  };
  for (const Case& c : cases) {
    Placement at = kitsdl::PlaceFrame(c.width, c.height);
    EXPECT_EQ(at.scale, c.expected.scale) << c.width << "x" << c.height;
    EXPECT_EQ(at.left, c.expected.left) << c.width << "x" << c.height;
    EXPECT_EQ(at.top, c.expected.top) << c.width << "x" << c.height;
  }
}

uint32_t PackRgb(void*, uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

TEST(ScreenScaler, ColourTableSpreadsEachChannelToFullRange) {
  std::vector<uint32_t> table(65536);
  kitsdl::BuildColourTable(table.data(), PackRgb, nullptr);
  EXPECT_EQ(table[0x0000], 0x000000u);
  EXPECT_EQ(table[0xFFFF], 0xFFFFFFu);
  EXPECT_EQ(table[0xF800], 0xFF0000u);
  EXPECT_EQ(table[0x07E0], 0x00FF00u);
  EXPECT_EQ(table[0x001F], 0x0000FFu);
  // Red 16 of 5 bits becomes 16 << 3 | 16 >> 2 = 132 (0x84), green 32 of 6 bits becomes 32 << 2 |
  // 32 >> 4 = 130 (0x82). Shifting alone would give 0x80 and leave white short of 0xFF.
  EXPECT_EQ(table[0x8410], 0x848284u);  // 16/32, 32/64, 16/32
}

// Every target pixel of the box shows its source pixel, nothing around the
// box is touched, and nothing is written outside a target too small for it.
TEST(ScreenScaler, EachPixelBecomesAWholeSquareWithoutSmoothing) {
  std::vector<uint16_t> frame(kPixels);
  // The unsigned product wraps, and its upper half scatters the colours, so neighbouring pixels
  // differ and a read from the wrong source pixel shows.
  for (int i = 0; i < kPixels; ++i) frame[i] = uint16_t(i * 2654435761u >> 16);
  std::vector<uint32_t> table(65536);
  kitsdl::BuildColourTable(table.data(), PackRgb, nullptr);
  // PackRgb leaves the top byte 0, so no colour in the table can equal this marker.
  constexpr uint32_t kUntouched = 0xDEADBEEF;

  struct Case {
    int width, height;
    FrameBox box;
  };
  const Case cases[] = {
      {1920, 1080, {0, 0, kScreenWidth, kScreenHeight}},
      {1920, 1080, {176, 0, 288, 288}},
      {2000, 1500, {630, 470, 10, 10}},
      {600, 400, {0, 0, kScreenWidth, kScreenHeight}},
  };
  for (const Case& c : cases) {
    Placement at = kitsdl::PlaceFrame(c.width, c.height);
    // Counted in pixels, not bytes. The seven extra columns must keep the marker.
    const int pitch = c.width + 7;  // rows padded, as window surfaces may be
    std::vector<uint32_t> target(std::size_t(pitch) * c.height, kUntouched);
    kitsdl::ScaleBox(frame.data(), c.box, table.data(), at, target.data(), pitch, c.width, c.height);
    // Mismatches are counted and checked once per case, since a target holds up to some three
    // million pixels.
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < pitch; ++x) {
        // Division rounds towards zero, so a pixel just left of the frame also gives sx = 0: with
        // left 320 and scale 2, x = 319 yields -1 / 2 = 0. That is why `inside` tests x and y
        // against the frame's corner as well.
        int sx = (x - at.left) / at.scale, sy = (y - at.top) / at.scale;
        bool inside = x < c.width && x >= at.left && y >= at.top && sx >= c.box.x && sx < c.box.x + c.box.width &&
                      sy >= c.box.y && sy < c.box.y + c.box.height;
        // The frame is indexed only when `inside` holds, as sx and sy may lie outside it
        // otherwise.
        uint32_t expected = inside ? table[frame[sy * kScreenWidth + sx]] : kUntouched;
        if (target[std::size_t(y) * pitch + x] != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << c.width << "x" << c.height << " box at " << c.box.x << "," << c.box.y;
  }
}

}  // namespace
