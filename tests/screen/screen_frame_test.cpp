// Pacing, the map-area black-outs, the screen frame and the counter patches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "game/screen/pacing.h"
#include "game/screen/screen_frame.h"
#include "game/state.h"
#include "tests/support/game_test.h"
#include "kit/script/script_device.h"

namespace {

using gametest::Packed;
using gametest::Rgb;

class ScreenTest : public gametest::GameTest {
 protected:
  void SetUp() override { gametest::StartKit(); }
  static int CallsOf(const std::string& name) {
    auto log = script::CallLog();
    return static_cast<int>(std::count(log.begin(), log.end(), name));
  }
  // Paints both buffers one colour, so that what a black-out leaves shows.
  static void PaintBothBuffers(Rgb colour) {
    for (int k = 0; k < 2; ++k) {
      DrawRect(0, 0, kScreenWidth, kScreenHeight, PackColor(colour.red, colour.green, colour.blue), 1);
      PresentFrame();
    }
  }
};

// ---- WaitFrame ------------------------------------------------------------------

struct WaitCase {
  std::string name;
  int stampAgeMs;  // how long before the call the stamp was taken; -1: the stamp holds 48
  int ms;
  bool sleeps;
};
void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }
class WaitFrameCase : public ScreenTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitFrameCase, SleepsOnlyTheRestThenStamps) {
  const WaitCase& c = GetParam();
  SleepMs(100000);  // a clock well past the step interval
  const int now = GetClockMs(0);
  frameStampMs = c.stampAgeMs < 0 ? stepIntervalMs : now - c.stampAgeMs;
  const int stampBefore = frameStampMs;
  const int sleepsBefore = CallsOf("SleepMs");
  WaitFrame(c.ms);
  EXPECT_EQ(CallsOf("SleepMs") - sleepsBefore, c.sleeps ? 1 : 0);
  // The fresh stamp is the clock after the wait, never the old stamp plus ms.
  EXPECT_GE(frameStampMs - stampBefore, c.ms);
  EXPECT_LE(frameStampMs - now, c.sleeps ? c.ms - c.stampAgeMs + 3 : 3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pacing, WaitFrameCase, ::testing::Values(
    WaitCase{"StampJustTaken", 0, 10, true},
    WaitCase{"PartlyElapsed", 6, 10, true},
    WaitCase{"ExactlyDue", 10, 10, false},
    WaitCase{"AlreadyLate", 30, 10, false},
    WaitCase{"StampHoldsTheStepInterval", -1, 48, false}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });
// clang-format on

// ---- Black-outs ------------------------------------------------------------------

bool MapAreaIs(bool front, uint16_t colour) {
  for (int y = 0; y < 288; ++y)
    for (int x = 176; x < 464; ++x)
      if (script::PixelAt(front, x, y) != colour) return false;
  return true;
}

TEST_F(ScreenTest, ClearMapAreaBlacksOutTheScreensMapAreaOnly) {
  const Rgb grey{150, 150, 150};
  PaintBothBuffers(grey);
  ClearMapArea();
  EXPECT_TRUE(MapAreaIs(true, 0));
  EXPECT_TRUE(MapAreaIs(false, Packed(grey)));  // the frame shown before
  EXPECT_EQ(script::PixelAt(true, 175, 0), Packed(grey));
  EXPECT_EQ(script::PixelAt(true, 464, 287), Packed(grey));
  EXPECT_EQ(script::PixelAt(true, 176, 288), Packed(grey));
}

TEST_F(ScreenTest, FirstDissolveFollowsTheRunTimeGenerator) {
  const Rgb grey{150, 150, 150};
  PaintBothBuffers(grey);
  const uint32_t before = script::NowMs();
  DissolveMapArea();

  // Nothing drew from random31 before: the keys are its first 81 values.
  const std::vector<int> values = gametest::Random31FromSeed(kDissolveCellCount);
  std::set<int> cellsSeen;
  for (int k = 0; k < kDissolveCellCount; ++k) {
    const DissolveCell& cell = dissolveCells[k];
    const int index = 9 * (cell.y / 32) + (cell.x - 176) / 32;
    ASSERT_EQ((cell.x - 176) % 32, 0);
    ASSERT_EQ(cell.y % 32, 0);
    EXPECT_EQ(cell.key, values[static_cast<size_t>(index)] % 1000) << "cell " << index;
    if (k > 0) {
      EXPECT_LE(dissolveCells[k - 1].key, cell.key) << "position " << k;
    }
    cellsSeen.insert(index);
  }
  EXPECT_EQ(cellsSeen.size(), static_cast<size_t>(kDissolveCellCount));
  EXPECT_GE(script::NowMs() - before, 810u);  // squares 10 ms apart

  EXPECT_TRUE(MapAreaIs(true, 0));
  EXPECT_TRUE(MapAreaIs(false, 0));
  EXPECT_EQ(script::PixelAt(true, 100, 100), Packed(grey));
  // The draw target is the back buffer again.
  DrawRect(0, 0, 8, 8, PackColor(255, 255, 255), 1);
  EXPECT_EQ(script::PixelAt(false, 0, 0), Packed(Rgb{255, 255, 255}));
  EXPECT_EQ(script::PixelAt(true, 0, 0), Packed(grey));
}

TEST_F(ScreenTest, DissolveBlacksOutTheSmallestKeysFirst) {
  const Rgb grey{150, 150, 150};
  PaintBothBuffers(grey);
  // Stopped part way, the squares already black on the screen are those of
  // the smallest keys (the order among equal keys is free).
  script::SetTimeLimitMs(script::NowMs() + 400);
  EXPECT_EQ(script::RunUntilExit(DissolveMapArea), script::kScriptEnded);
  const std::vector<int> values = gametest::Random31FromSeed(kDissolveCellCount);
  int black = 0, largestBlack = -1, smallestGrey = 1000;
  for (int index = 0; index < kDissolveCellCount; ++index) {
    const int x = 176 + 32 * (index % 9), y = 32 * (index / 9);
    const uint16_t shown = script::PixelAt(true, x + 31, y + 31);
    ASSERT_EQ(script::PixelAt(true, x, y), shown) << "square " << index << " drawn in part";
    const int key = values[static_cast<size_t>(index)] % 1000;
    if (shown == 0) {
      ++black;
      largestBlack = std::max(largestBlack, key);
    } else {
      ASSERT_EQ(shown, Packed(grey));
      smallestGrey = std::min(smallestGrey, key);
    }
  }
  EXPECT_GT(black, 10);
  EXPECT_LT(black, 70);
  EXPECT_LE(largestBlack, smallestGrey);
}

// ---- Screen frame --------------------------------------------------------------------

// Fixture pictures, each pixel telling where it came from.
Rgb FramePixel(int x, int y) {
  if (y == 5) return Rgb{0, 0, 255};  // the colour key: left out
  return x < 32 ? Rgb{240, 200, static_cast<uint8_t>(8 * y)} : Rgb{200, 240, static_cast<uint8_t>(8 * y)};
}
Rgb SidePanelPixel(int x, int y) {
  return Rgb{static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256), static_cast<uint8_t>(x < 144 ? 40 : 160)};
}
Rgb MessagePanelPixel(int x, int y) {
  return Rgb{static_cast<uint8_t>(x), 90, static_cast<uint8_t>(y)};
}

class ScreenFrameTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    gametest::WriteBmp(folder.DataFile("frame.bmp"), 64, 32, FramePixel);
    gametest::WriteBmp(folder.DataFile("window1e.bmp"), 288, 288, SidePanelPixel);
    gametest::WriteBmp(folder.DataFile("window2c.bmp"), 240, 224, MessagePanelPixel);
  }
};

// What the frame should show at (x, y) of the screen.
uint16_t ExpectedFramePixel(int x, int y) {
  if (y < 288) {
    if (x < 144) return Packed(SidePanelPixel(x, y));
    if (x < 176) return y % 32 == 5 ? 0 : Packed(FramePixel(x - 144, y % 32));
    if (x < 464) return 0;
    if (x < 496) return y % 32 == 5 ? 0 : Packed(FramePixel(x - 464 + 32, y % 32));
    return Packed(SidePanelPixel(x - 496 + 144, y));
  }
  if (y < 400 && x >= 80 && x < 560) {
    return Packed(MessagePanelPixel((x - 80) % 240, (y - 288) + (x >= 320 ? 112 : 0)));
  }
  return 0;
}

TEST_F(ScreenFrameTest, BothBuffersHoldTheSameFrame) {
  PaintBothBuffers(Rgb{90, 90, 90});
  SetUpScreenFrame();
  int mismatches = 0, wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint16_t back = script::PixelAt(false, x, y);
      if (back != script::PixelAt(true, x, y)) ++mismatches;
      if (back != ExpectedFramePixel(x, y) && wrong++ == 0)
        ADD_FAILURE() << "first wrong pixel at " << x << "," << y;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(wrong, 0);
}

TEST_F(ScreenFrameTest, CounterPatchesHoldThePanelsOwnPixels) {
  SetUpScreenFrame();
  CaptureCounterPatches();
  const int places[4][2] = {{80, 32}, {584, 32}, {584, 96}, {584, 160}};
  // Text over every counter, then the patches back over it.
  DrawRect(0, 0, kScreenWidth, kScreenHeight, PackColor(255, 255, 255), 1);
  for (int k = 0; k < 4; ++k) DrawImage(places[k][0], places[k][1], counterPatches[k], 1);
  for (int k = 0; k < 4; ++k) {
    int wrong = 0;
    for (int y = places[k][1]; y < places[k][1] + 16; ++y)
      for (int x = places[k][0]; x < places[k][0] + 48; ++x)
        if (script::PixelAt(false, x, y) != ExpectedFramePixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0) << "patch " << k;
    // Only the patch's own box was restored.
    EXPECT_EQ(script::PixelAt(false, places[k][0] + 48, places[k][1]), Packed(Rgb{255, 255, 255}));
  }
}

}  // namespace
