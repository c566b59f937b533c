// The script device: its virtual clock, scheduled keys, how runs end, the
// call log, key-script files and saved frames.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>

#include "kit/kit.h"
#include "kit/script/script_device.h"
#include "tests/kit/kit_test_support.h"

namespace {

constexpr int kReturn = 0x1C;
constexpr int kUp = 0xC8;

bool Held(int code) {
  unsigned char keys[kKeyCount];
  EXPECT_EQ(ReadAllKeys(keys), 0);
  return keys[code] == 1;
}

// Spins on the clock until it reads `ms`, as the game's waits do.
void SpinUntil(int ms) {
  while (GetClockMs(0) < ms) {
  }
}

class ScriptDeviceTest : public KitTest {};

TEST_F(ScriptDeviceTest, ClockAdvancesByOnePerReadAndBySleeps) {
  uint32_t start = script::NowMs();
  EXPECT_EQ(GetClockMs(0), static_cast<int>(start) + 1);
  EXPECT_EQ(GetClockMs(0), static_cast<int>(start) + 2);
  SleepMs(40);
  EXPECT_EQ(GetClockMs(0), static_cast<int>(start) + 43);
  SleepMs(-5);
  PresentFrame();
  EXPECT_EQ(script::NowMs(), start + 43) << "negative sleeps and presents take no time";
}

TEST_F(ScriptDeviceTest, KeysChangeWhenTheirTimeOrFrameComes) {
  script::PressAtMs(100, kReturn);
  script::ReleaseAtMs(150, kReturn);
  script::PressAtFrame(2, kUp);
  script::ReleaseAtFrame(3, kUp);
  EXPECT_FALSE(Held(kReturn));
  SpinUntil(99);
  EXPECT_FALSE(Held(kReturn));
  SpinUntil(100);
  EXPECT_TRUE(Held(kReturn));
  SpinUntil(150);
  EXPECT_FALSE(Held(kReturn));

  PresentFrame();
  EXPECT_FALSE(Held(kUp));
  PresentFrame();
  EXPECT_TRUE(Held(kUp));
  PresentFrame();
  EXPECT_FALSE(Held(kUp));
}

TEST_F(ScriptDeviceTest, ALoopPollingOnlyTheKeysStillSeesTimedChanges) {
  script::PressAtMs(200, kReturn);
  int reads = 0;
  while (!Held(kReturn)) ASSERT_LT(++reads, 1000) << "time must pass between key readings";
  EXPECT_GE(script::NowMs(), 200u);
  const uint32_t before = script::NowMs();
  GetClockMs(0);
  Held(kReturn);
  EXPECT_EQ(script::NowMs(), before + 1) << "one reading after the clock costs no extra time";
}

TEST_F(ScriptDeviceTest, WaitAnyKeyWantsAReleaseThenAPressOfAnyButton) {
  struct Case {
    const char* what;
    int code;
  };
  const Case cases[] = {{"key", kReturn}, {"mouse", script::kMouseLeft}, {"pad", script::kPadButton0 + 3}};
  for (const Case& c : cases) {
    script::Press(c.code);  // held when the wait begins: must go up first
    uint32_t start = script::NowMs();
    script::ReleaseAtMs(start + 100, c.code);
    script::PressAtMs(start + 300, c.code);
    EXPECT_EQ(script::RunUntilExit([] { WaitAnyKey(); }), script::kNoExit) << c.what;
    EXPECT_EQ(script::NowMs(), start + 300) << c.what;
    script::ReleaseAll();
  }
  script::Press(script::kMouseLeft);
  unsigned char keys[kKeyCount];
  ASSERT_EQ(ReadAllKeys(keys), 0);
  EXPECT_EQ(std::count(keys, keys + kKeyCount, 1), 0) << "buttons are not keys";
}

TEST_F(ScriptDeviceTest, RunEndsWhenTheScriptRunsDry) {
  // Nothing scheduled: the wait can never end.
  EXPECT_EQ(script::RunUntilExit([] { WaitAnyKey(); }), script::kScriptEnded);
  // Held and never released.
  script::Press(kReturn);
  EXPECT_EQ(script::RunUntilExit([] { WaitAnyKey(); }), script::kScriptEnded);
  // A press only by frame cannot come while nothing is presented.
  script::Release(kReturn);
  script::PressAtFrame(5, kReturn);
  EXPECT_EQ(script::RunUntilExit([] { WaitAnyKey(); }), script::kScriptEnded);
  // The virtual time limit.
  script::SetTimeLimitMs(script::NowMs() + 500);
  EXPECT_EQ(script::RunUntilExit([] { for (;;) GetClockMs(0); }), script::kScriptEnded);
  EXPECT_LE(script::NowMs(), 510u);
}

TEST_F(ScriptDeviceTest, ExitProgramEndsTheRunWithItsStatus) {
  int reached = 0;
  EXPECT_EQ(script::RunUntilExit([&] {
              ++reached;
              ExitProgram(7);
            }),
            7);
  EXPECT_EQ(script::RunUntilExit([&] { ++reached; }), script::kNoExit);
  EXPECT_EQ(reached, 2);
}

TEST_F(ScriptDeviceTest, LostKeyboardMakesReadAllKeysFail) {
  script::Press(kReturn);
  script::LoseKeyboardAtFrame(1);
  unsigned char keys[kKeyCount];
  EXPECT_EQ(ReadAllKeys(keys), 0);
  PresentFrame();
  EXPECT_NE(ReadAllKeys(keys), 0);
  EXPECT_EQ(keys[kReturn], 0);
}

TEST_F(ScriptDeviceTest, CallLogKeepsTheOrderAndLeavesOutDrawsUnlessAsked) {
  SetTransparentColor(0, 0, 255);
  GetClockMs(0);
  DrawRect(0, 0, 1, 1, 0, 1);
  PresentFrame();
  std::vector<std::string> log = script::CallLog();
  std::vector<std::string> tail(log.end() - 2, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"SetTransparentColor", "PresentFrame"}));
  EXPECT_EQ(log.front(), "InitKit");
  log = script::CallLog(true);
  tail.assign(log.end() - 4, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"SetTransparentColor", "GetClockMs", "DrawRect", "PresentFrame"}));
}

TEST_F(ScriptDeviceTest, MusicIsRecordedAsTheGamePassedIt) {
  EXPECT_EQ(script::MusicStarted(), "");
  StartMusic("varnholt\\timidi95.mp3", 3);  // missing here: still asked for
  EXPECT_EQ(script::MusicStarted(), "varnholt\\timidi95.mp3");
}

TEST_F(ScriptDeviceTest, SavedPngHoldsTheBufferPixels) {
  SelectDrawTarget(kBackBuffer);
  DrawRect(0, 0, 2, 1, PackColor(255, 0, 0), 1);
  DrawRect(639, 479, 640, 480, PackColor(0, 0, 255), 1);
  ASSERT_TRUE(script::SavePng("shots/back.png", false));
  SDL_Surface* loaded = IMG_Load("shots/back.png");
  ASSERT_NE(loaded, nullptr) << SDL_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(rgb->w, kScreenWidth);
  ASSERT_EQ(rgb->h, kScreenHeight);
  auto pixel = [rgb](int x, int y) {
    const auto* at = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
    return Rgb{at[0], at[1], at[2]};
  };
  auto same = [](Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; };
  EXPECT_TRUE(same(pixel(1, 0), {255, 0, 0}));
  EXPECT_TRUE(same(pixel(2, 0), {0, 0, 0}));
  EXPECT_TRUE(same(pixel(639, 479), {0, 0, 255}));
  SDL_FreeSurface(rgb);
}

TEST(InputCode, NamesAndNumbers) {
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"RETURN", 0x1C}, {"SPACE", 0x39}, {"ESCAPE", 0x01}, {"UP", 0xC8},     {"DOWN", 0xD0},
      {"LEFT", 0xCB},   {"RIGHT", 0xCD}, {"KP8", 0x48},    {"KP2", 0x50},    {"KP6", 0x4D},
      {"KP4", 0x4B},    {"KP0", 0x52},   {"KP1", 0x4F},    {"0", 0x0B},      {"1", 0x02},
      {"A", 0x1E},      {"Z", 0x2C},     {"F1", 0x3B},     {"F12", 0x58},    {"200", 200},
      {"MOUSELEFT", script::kMouseLeft}, {"PAD0", script::kPadButton0},     {"PAD31", script::kPadButton0 + 31},
      {"PAD32", -1},    {"return", -1},  {"", -1},         {"292", -1},      {"-1", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(script::InputCode(c.name), c.code) << "'" << c.name << "'";
}

class ScriptFileTest : public KitTest {
 protected:
  std::string Write(const std::string& text) {
    std::ofstream("keys.txt") << text;
    return "keys.txt";
  }
};

TEST_F(ScriptFileTest, LinesScheduleKeysFramesPicturesAndTheLimit) {
  std::string error;
  ASSERT_TRUE(script::LoadScriptFile(Write("# walk up, then answer\n"
                                           "limit 5000\n"
                                           "\n"
                                           "at 100 press UP   # held\n"
                                           "at 200 release UP\n"
                                           "at 300 tap RETURN\n"
                                           "frame 2 tap 1\n"
                                           "frame 1 png out/f1.png\n"
                                           "frame 3 lose-keyboard\n"),
                                     error))
      << error;
  SpinUntil(100);
  EXPECT_TRUE(Held(kUp));
  SpinUntil(200);
  EXPECT_FALSE(Held(kUp));
  SpinUntil(300);
  EXPECT_TRUE(Held(kReturn));
  SpinUntil(400);
  EXPECT_FALSE(Held(kReturn)) << "a timed tap lasts 100 ms";

  PresentFrame();
  EXPECT_TRUE(std::filesystem::exists("out/f1.png"));
  PresentFrame();
  EXPECT_TRUE(Held(0x02));
  PresentFrame();
  unsigned char keys[kKeyCount];
  EXPECT_NE(ReadAllKeys(keys), 0);

  EXPECT_EQ(script::RunUntilExit([] { for (;;) GetClockMs(0); }), script::kScriptEnded);
  EXPECT_LE(script::NowMs(), 5001u);
}

TEST_F(ScriptFileTest, BadLinesAreRefusedByNumberAndNothingIsApplied) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"at 10 press UP\njump 10 UP\n", "keys.txt:2: unknown command 'jump'"},
      {"at ten press UP\n", "keys.txt:1: expected: at NUMBER"},
      {"at -5 press UP\n", "keys.txt:1: expected: at NUMBER"},
      {"frame 99999999999 press UP\n", "keys.txt:1: expected: frame NUMBER"},
      {"\n\nat 10 press HOME\n", "keys.txt:3: unknown key 'HOME'"},
      {"at 10 press\n", "keys.txt:1: press needs one key"},
      {"at 10 press UP DOWN\n", "keys.txt:1: press needs one key"},
      {"at 10 png x.png\n", "keys.txt:1: unknown action 'png' for at"},
      {"frame 10 shout\n", "keys.txt:1: unknown action 'shout'"},
      {"limit\n", "keys.txt:1: expected: limit MS"},
      {"frame 1 lose-keyboard now\n", "keys.txt:1: lose-keyboard takes nothing more"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(script::LoadScriptFile(Write(c.text), error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got '" << error << "' for:\n" << c.text;
  }
  std::string error;
  EXPECT_FALSE(script::LoadScriptFile("no-such-file.txt", error));
  EXPECT_NE(error.find("no-such-file.txt"), std::string::npos);

  // The first case's good line was not applied either.
  SpinUntil(20);
  EXPECT_FALSE(Held(kUp));
}

}  // namespace
