// The two screen buffers: boxes, clears, presents and the draw target, and
// the start-up calls.
#include <climits>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/script/script_device.h"
#include "tests/kit/kit_test_support.h"

namespace {

constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGreen = {0, 255, 0};

class ScreenTest : public KitTest {
 protected:
  static uint16_t At(bool front, int x, int y) { return script::PixelAt(front, x, y); }
  static ColorValue Colour(Rgb c) { return PackColor(c.red, c.green, c.blue); }
};

TEST_F(ScreenTest, PackColorIsRgb565) {
  EXPECT_EQ(PackColor(255, 255, 255), 0xFFFF);
  EXPECT_EQ(PackColor(0, 0, 0), 0);
  EXPECT_EQ(PackColor(255, 0, 0), 0xF800);
  EXPECT_EQ(PackColor(0, 255, 0), 0x07E0);
  EXPECT_EQ(PackColor(0, 0, 255), 0x001F);
  // The smallest values that leave a 1 in each field: red and blue drop their low three bits and
  // green its low two, so 8 >> 3, 4 >> 2 and 8 >> 3 each give 1.
  EXPECT_EQ(PackColor(8, 4, 8), (1 << 11) | (1 << 5) | 1);
}

TEST_F(ScreenTest, FilledBoxLeavesOutItsRightAndBottomEdges) {
  SelectDrawTarget(kBackBuffer);
  ASSERT_EQ(DrawRect(176, 0, 464, 288, Colour(kRed), 1), 0);
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {176, 0, true}, {463, 287, true}, {464, 0, false}, {176, 288, false},
      {175, 10, false}, {463, 288, false}, {300, 100, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(At(false, c.x, c.y), c.inside ? Colour(kRed) : 0) << "(" << c.x << "," << c.y << ")";
}

TEST_F(ScreenTest, BoxesAreClippedToTheBuffer) {
  SelectDrawTarget(kBackBuffer);
  DrawRect(-10, -10, 2, 2, Colour(kGreen), 1);
  DrawRect(kScreenWidth - 1, kScreenHeight - 1, INT_MAX, INT_MAX, Colour(kRed), 1);
  DrawRect(INT_MIN, INT_MIN, -5, -5, Colour(kRed), 1);
  DrawRect(50, 50, 40, 60, Colour(kRed), 1);  // right of left: nothing
  EXPECT_EQ(At(false, 0, 0), Colour(kGreen));
  EXPECT_EQ(At(false, 1, 1), Colour(kGreen));
  EXPECT_EQ(At(false, 2, 2), 0);
  EXPECT_EQ(At(false, kScreenWidth - 1, kScreenHeight - 1), Colour(kRed));
  // This point would be inside the reversed box if its left and right were swapped, so it shows
  // that they are not.
  EXPECT_EQ(At(false, 45, 55), 0);
}

TEST_F(ScreenTest, PresentShowsTheBackBufferAndExchangesTheTwo) {
  SelectDrawTarget(kBackBuffer);
  DrawRect(0, 0, 1, 1, Colour(kRed), 1);
  ASSERT_EQ(PresentFrame(), 0);
  EXPECT_EQ(script::FramesPresented(), 1);
  EXPECT_EQ(At(true, 0, 0), Colour(kRed));
  EXPECT_EQ(At(false, 0, 0), 0) << "the back buffer holds the frame shown before";

  DrawRect(0, 0, 1, 1, Colour(kGreen), 1);  // still the back buffer, now the other one
  EXPECT_EQ(At(true, 0, 0), Colour(kRed));
  // Presenting exchanges the buffers, so the red frame shown until now becomes the back buffer. A
  // caller that redraws just part of a frame would be adding to that older one.
  PresentFrame();
  EXPECT_EQ(At(true, 0, 0), Colour(kGreen));
  EXPECT_EQ(At(false, 0, 0), Colour(kRed));
}

TEST_F(ScreenTest, DrawingOnTheFrontBufferShowsWithoutAPresent) {
  // InitKit leaves the front buffer as the draw target.
  DrawRect(0, 0, 1, 1, Colour(kRed), 1);
  EXPECT_EQ(At(true, 0, 0), Colour(kRed));
  EXPECT_EQ(At(false, 0, 0), 0);

  EXPECT_EQ(script::FrontBufferDraws(), 1) << "the screen was told";

  SelectDrawTarget(kBackBuffer);
  DrawRect(0, 0, 2, 2, Colour(kGreen), 1);
  DrawTextAt(0, 0, "A", 0xFFFF, 0);
  EXPECT_EQ(script::FrontBufferDraws(), 1) << "back-buffer draws reached the screen";
  SelectDrawTarget(kFrontBuffer);
  ClearDrawTarget();
  DrawTextAt(100, 100, "A", 0xFFFF, 0);
  // One for the box at the start, one for the clear and one for the text; the two back-buffer
  // draws between them add none.
  EXPECT_EQ(script::FrontBufferDraws(), 3);
  EXPECT_EQ(At(true, 0, 0), 0) << "clear reaches the front buffer";
  EXPECT_EQ(At(false, 1, 1), Colour(kGreen)) << "clear left the back buffer alone";
  EXPECT_EQ(script::FramesPresented(), 0);
}

TEST_F(ScreenTest, UnknownDrawTargetIsRefusedAndTheTargetStays) {
  SelectDrawTarget(kBackBuffer);
  EXPECT_NE(SelectDrawTarget(-3), 0);
  DrawRect(0, 0, 1, 1, Colour(kRed), 1);
  EXPECT_EQ(At(false, 0, 0), Colour(kRed));
}

TEST_F(ScreenTest, FormattedTextDrawsLikeTheSameTextGivenWhole) {
  // Copies the 16 rows of the front buffer from y down, which is where the text goes because this
  // test selects no other target. The bands at 0 and 20 do not overlap.
  auto drawnRow = [](int y) {
    std::vector<uint16_t> row(script::FrontPixels() + y * kScreenWidth,
                              script::FrontPixels() + (y + 16) * kScreenWidth);
    return row;
  };
  DrawTextAt(0, 0, "HP:007 ok", 0xFFFF, 0);
  DrawTextFormatted(0, 20, 0xFFFF, "HP:%03d %s", 7, "ok");
  EXPECT_EQ(drawnRow(0), drawnRow(20));
  // Two blank bands would be equal too, so this rules out a match in which neither call drew.
  EXPECT_NE(drawnRow(0), std::vector<uint16_t>(16 * kScreenWidth, 0)) << "nothing was drawn";

  // Longer than any line the screen can hold: cut, never overrun.
  std::string wide(5000, 'W');
  EXPECT_EQ(DrawTextFormatted(0, 40, 0xFFFF, "%s%s", wide.c_str(), wide.c_str()), 0);
  EXPECT_NE(DrawTextAt(0, 60, nullptr, 0xFFFF, 0), 0);
}

TEST_F(ScreenTest, LogStartsWithTheKitVersion) {
  // rfind with position 0 can match at the very start alone, so the same words further down the
  // log do not count.
  EXPECT_EQ(LogText().rfind("Varnholt kit", 0), 0u) << LogText();
}

TEST_F(ScreenTest, RefusedWindowModeAndFailedInitAnswerFailure) {
  // The kit is ended first so that the window mode and init calls below meet it stopped. Each
  // failure is switched on, checked and switched off again, which also shows that a failed InitKit
  // does not stop a later one from succeeding.
  EndKit();
  script::FailWindowMode(true);
  EXPECT_NE(ChangeWindowMode(0), 0);
  script::FailWindowMode(false);
  EXPECT_EQ(ChangeWindowMode(0), 0);

  script::FailInit(true);
  EXPECT_EQ(InitKit(), -1);
  script::FailInit(false);
  EXPECT_EQ(InitKit(), 0);
  EXPECT_EQ(EndKit(), 0);
  EXPECT_EQ(EndKit(), 0) << "a second EndKit is harmless";
}

}  // namespace
