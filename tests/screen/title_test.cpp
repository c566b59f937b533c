// The title's fades and the typed intro.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/screen/title.h"
#include "game/state.h"
#include "kit/script/script_device.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/screen/screen_fixture.h"

namespace {

constexpr int kSpace = kKeySpace;
constexpr int kFadeInFrames = 24;
constexpr int kFadeOutFrames = 32;

// What one present showed of title piece 0 (drawn at 136,100).
struct Shown {
  uint32_t ms;
  uint16_t white;  // a white pixel of the piece
  uint16_t blue;   // a pure-blue (colour key) pixel of the piece
};

struct TitleKeys {
  const char* name;
  bool heldAtStart;
  std::vector<std::pair<uint32_t, bool>> changes;  // ms, pressed
  uint32_t answeredAtMs;                           // the press that ends the wait
};
void PrintTo(const TitleKeys& c, std::ostream* out) { *out << c.name; }

class TitleFades : public SceneTest, public ::testing::WithParamInterface<TitleKeys> {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    gametest::WriteBmp(folder.DataFile("title.bmp"), 288, 288, [](int x, int y) {
      return x < 8 && y < 8 ? gametest::Rgb{0, 0, 255} : gametest::Rgb{255, 255, 255};
    });
    script::OnPresent([this](int) {
      shown.push_back(
          {script::NowMs(), script::PixelAt(true, 184, 148), script::PixelAt(true, 136, 100)});
    });
  }
  std::vector<Shown> shown;
};

uint16_t Grey(int brightness) {
  return static_cast<uint16_t>(PackColor(brightness, brightness, brightness));
}

TEST_P(TitleFades, KeepTheirFramesAndBrightnessWhateverTheKeys) {
  const TitleKeys& keys = GetParam();
  if (keys.heldAtStart) script::Press(kSpace);
  for (auto [ms, pressed] : keys.changes) {
    pressed ? script::PressAtMs(ms, kSpace) : script::ReleaseAtMs(ms, kSpace);
  }
  const uint32_t startMs = script::NowMs();
  ShowTitle();

  // 24 fade-in frames, 32 fade-out frames, then the black screen.
  ASSERT_EQ(shown.size(), static_cast<size_t>(kFadeInFrames + kFadeOutFrames + 1));
  std::vector<int> brightness;
  for (int n = 0; n < kFadeInFrames; ++n) brightness.push_back(n * (n - 1) / 2);
  brightness.push_back(253);  // the fade-out draws under the tint set one frame before
  for (int n = 255; n > 8; n -= 8) brightness.push_back(n);
  for (size_t k = 0; k < brightness.size(); ++k) {
    EXPECT_EQ(shown[k].white, Grey(brightness[k])) << "frame " << k;
  }
  EXPECT_EQ(shown.back().white, 0);

  // The fade-in draws the key colour, dimmed; the fade-out leaves it out, so
  // each buffer keeps what it held two presents before.
  for (int k = 0; k < kFadeInFrames; ++k) {
    EXPECT_EQ(shown[k].blue, PackColor(0, 0, brightness[k])) << "frame " << k;
  }
  for (int k = kFadeInFrames; k < kFadeInFrames + kFadeOutFrames; ++k) {
    EXPECT_EQ(shown[k].blue, shown[k - 2].blue) << "frame " << k;
  }

  EXPECT_GE(shown[0].ms - startMs, 214u);
  for (int k = 1; k < kFadeInFrames; ++k) EXPECT_GE(shown[k].ms - shown[k - 1].ms, 100u);
  EXPECT_GE(shown[kFadeInFrames].ms, keys.answeredAtMs);
  for (int k = kFadeInFrames + 1; k < kFadeInFrames + kFadeOutFrames; ++k) {
    EXPECT_GE(shown[k].ms - shown[k - 1].ms, 2u);
  }

  // Both buffers end black, and drawing is at full brightness again.
  EXPECT_FALSE(AnyLit(true, {0, 0, kScreenWidth, kScreenHeight}));
  EXPECT_FALSE(AnyLit(false, {0, 0, kScreenWidth, kScreenHeight}));
  DrawRect(0, 0, 1, 1, PackColor(255, 255, 255), 1);
  EXPECT_EQ(script::PixelAt(false, 0, 0), Grey(255));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Title, TitleFades, ::testing::Values(
    TitleKeys{"pressed_after_the_fade_in", false, {{5000, true}}, 5000},
    TitleKeys{"held_from_the_start", true, {{4000, false}, {6000, true}}, 6000},
    TitleKeys{"tapped_during_the_fade_in", false, {{500, true}, {600, false}, {5000, true}}, 5000}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(SceneTest, TitleWaitsForANewPressAfterItsFadeIn) {
  script::PressAtMs(500, kSpace);
  script::ReleaseAtMs(600, kSpace);
  EXPECT_EQ(script::RunUntilExit([] { ShowTitle(); }), script::kScriptEnded);
}

// ---- The intro ------------------------------------------------------------

struct IntroCase {
  const char* name;
  fixture::RawRecord record;
  std::vector<std::pair<int, int>> typed;  // line, byte offset of each typed cell
};
void PrintTo(const IntroCase& c, std::ostream* out) { *out << c.name; }

class IntroTyping : public SceneTest, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(IntroTyping, TypesUpToTheEndMarkOnTheFrontBuffer) {
  const IntroCase& c = GetParam();
  fixture::WriteRawScenario({{}, c.record});
  gametest::WriteBmp(folder.DataFile("image.bmp"), 288, 288,
                     [](int, int) { return gametest::Rgb{200, 40, 40}; });
  // A key held all through the typing cannot cut it short.
  script::Press(kSpace);
  script::ReleaseAtMs(200000, kSpace);
  script::PressAtMs(210000, kSpace);
  MarkCalls();
  ShowIntro();

  std::vector<std::string> calls = CallsSinceMark();
  auto front = std::find(calls.begin(), calls.end(), "SelectDrawTarget");
  ASSERT_NE(front, calls.end());
  auto back = std::find(front + 1, calls.end(), "SelectDrawTarget");
  std::vector<std::string> typing(front, back);
  EXPECT_EQ(CountOf(typing, "DrawTextFormatted"), static_cast<int>(c.typed.size()));
  EXPECT_EQ(CountOf(typing, "SleepMs"), static_cast<int>(c.typed.size())) << "40 ms per cell";
  EXPECT_EQ(CountOf(typing, "ReadAllKeys") + CountOf(typing, "WaitAnyKey"), 0);
  EXPECT_GE(script::NowMs(), 210000u);

  // Typed on the shown buffer: the other one holds the intro picture and no text.
  for (int line = 0; line < 4; ++line) {
    for (int b = 0; b < 48; b += 2) {
      bool typed = std::find(c.typed.begin(), c.typed.end(), std::pair{line, b}) != c.typed.end();
      Box cell{128 + 8 * b, 304 + 16 * line, 16, 16};
      EXPECT_EQ(AnyLit(true, cell), typed) << "line " << line << " byte " << b;
      EXPECT_FALSE(AnyLit(false, cell));
    }
  }
  EXPECT_FALSE(AnyLit(true, {176, 0, 288, 288})) << "the map area ends black";
  EXPECT_EQ(script::PixelAt(false, 300, 150), PackColor(200, 40, 40));

  // Each cell shows its own two bytes as text, glyph for glyph.
  constexpr Box kTextLines = {128, 304, 384, 64};
  const std::vector<uint16_t> shownText = Pixels(true, kTextLines);
  ClearDrawTarget();
  for (auto [line, b] : c.typed) {
    DrawTextAt(128 + 8 * b, 304 + 16 * line, c.record[line].substr(b, 2).c_str(), textColour, 0);
  }
  EXPECT_TRUE(Pixels(false, kTextLines) == shownText);
}

std::vector<std::pair<int, int>> Cells(int line, int count) {
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < count; ++i) cells.emplace_back(line, 2 * i);
  return cells;
}

std::vector<std::pair<int, int>> Join(std::vector<std::pair<int, int>> a,
                                      const std::vector<std::pair<int, int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Intro, IntroTyping, ::testing::Values(
    IntroCase{"ends_at_the_mark", {fixture::Cp932("あいう"), fixture::Cp932("えお$ かき"), fixture::Cp932("く")},
              Join(Cells(0, 3), Cells(1, 2))},
    IntroCase{"mark_first_types_nothing", {"$ ", fixture::Cp932("あ")}, {}},
    IntroCase{"mark_at_odd_byte_is_text", {"a$ b"}, Cells(0, 2)},
    IntroCase{"dollar_without_space_is_text", {"$x$ zz"}, Cells(0, 1)},
    IntroCase{"percent_signs_are_text", {"%%%%"}, Cells(0, 2)},
    IntroCase{"no_mark_types_every_line", {fixture::Cp932("あいうえおかきくけこさしすせそたちつてとなにぬね"),
                                           "", fixture::Cp932("の"), "ab"},
              Join(Join(Cells(0, 24), Cells(2, 1)), Cells(3, 1))}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
