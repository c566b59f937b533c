// The script device: its virtual clock, scheduled keys, how runs end, the
// call log and hook, key-script files and saved frames.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "kit/key_codes.h"
#include "kit/kit.h"
#include "kit/script/script_device.h"
#include "tests/kit/kit_test_support.h"

namespace {

constexpr int kReturn = kKeyReturn;
constexpr int kUp = kKeyUp;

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

// Changes scheduled in any order, before and while the clock runs, some
// already due, come by their time and, at equal times, in the order they were
// scheduled: a random schedule against a multimap of the same changes.
TEST_F(ScriptDeviceTest, ChangesComeByTimeAndEqualTimesInScheduleOrder) {
  std::mt19937 random(19);
  auto upTo = [&random](int n) { return std::uniform_int_distribution<int>(0, n)(random); };
  constexpr int kCodes[] = {kKeyA, kKeyB, kKeyC};
  struct Change {
    int code;
    bool press;
  };
  std::multimap<uint32_t, Change> model;
  auto schedule = [&](uint32_t at) {
    const Change change{kCodes[upTo(2)], upTo(1) == 1};
    model.emplace(at, change);
    if (change.press)
      script::PressAtMs(at, change.code);
    else
      script::ReleaseAtMs(at, change.code);
  };
  for (int i = 0; i < 300; ++i) schedule(static_cast<uint32_t>(upTo(600)));
  bool held[kKeyCount] = {};
  for (int step = 0; step < 400; ++step) {
    // Some soon, some at once, some already past.
    for (int k = upTo(3); k > 0; --k) schedule(std::max(script::NowMs() + upTo(40), 5u) - 5);
    if (upTo(4) == 0) SleepMs(upTo(30));
    const uint32_t now = static_cast<uint32_t>(GetClockMs(0));
    for (auto due = model.begin(); due != model.end() && due->first <= now; due = model.erase(due))
      held[due->second.code] = due->second.press;
    unsigned char keys[kKeyCount];
    ASSERT_EQ(ReadAllKeys(keys), 0);  // one reading: a second would move the clock
    for (int code : kCodes) ASSERT_EQ(keys[code] == 1, held[code]) << "code " << code << " at " << now << " ms";
  }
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

// As replay runs: no record of the calls or draws unless asked, the hook sees
// every call after the device has noted it.
TEST_F(ScriptDeviceTest, CallsAreKeptOnlyWhenAskedAndTheHookSeesEveryOne) {
  script::Reset();
  std::vector<KitCall> seen;
  std::string musicWhenSeen;
  script::OnKitCall([&](KitCall call) {
    seen.push_back(call);
    if (call == KitCall::StartMusic) musicWhenSeen = script::MusicStarted();
  });
  ASSERT_EQ(InitKit(), 0);
  GetClockMs(0);
  DrawRect(0, 0, 1, 1, 0, 1);
  StartMusic("town.mp3", 3);
  PresentFrame();
  RandomUpTo(3);
  EXPECT_TRUE(script::CallLog(true).empty());
  EXPECT_TRUE(script::RandomDraws().empty());
  EXPECT_EQ(seen, (std::vector<KitCall>{KitCall::InitKit, KitCall::GetClockMs, KitCall::DrawRect,
                                        KitCall::StartMusic, KitCall::PresentFrame, KitCall::RandomUpTo}));
  EXPECT_EQ(musicWhenSeen, "town.mp3");

  script::RecordCalls();
  unsigned char keys[kKeyCount];
  ReadAllKeys(keys);
  script::ChooseRandom([](int) { return 2; });
  RandomUpTo(3);
  EXPECT_EQ(script::CallLog(true), (std::vector<std::string>{"ReadAllKeys", "RandomUpTo"}));
  EXPECT_EQ(script::RandomDraws(), (std::vector<script::RandomDraw>{{3, 2}}));
  EXPECT_EQ(seen.back(), KitCall::RandomUpTo);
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

// A full disk and a folder that is a file: refused, and a scheduled picture
// or state that fails is counted for replay (no state writer is linked here).
TEST_F(ScriptDeviceTest, PicturesAndStatesThatCannotBeWrittenAreCounted) {
  WriteBytes("file", "x");
  EXPECT_FALSE(script::SavePng("/dev/full", true)) << "a full disk";
  EXPECT_FALSE(script::SavePng("file/shot.png", true));
  script::SavePngAtFrame(1, "/dev/full");
  script::SavePngAtFrame(1, "shots/f1.png");
  script::WriteStateAtFrame(2, "state.txt");
  EXPECT_EQ(script::FailedWrites(), 0);
  PresentFrame();
  EXPECT_EQ(script::FailedWrites(), 1);
  EXPECT_TRUE(std::filesystem::exists("shots/f1.png"));
  PresentFrame();
  EXPECT_EQ(script::FailedWrites(), 2);
}

// Everything a test can set or leave behind, then a reset: the device and
// the kit core are as a fresh process has them.
TEST_F(ScriptDeviceTest, ResetLeavesNothingOfTheTestBefore) {
  std::vector<int> freshDraws;
  for (int i = 0; i < 5; ++i) freshDraws.push_back(RandomUpTo(1000000));
  const int freshRandom31 = random31();
  const ImageHandle firstPicture = CreateBlankImage(1, 1, 0);
  int hookCalls = 0;
  script::OnPresent([&hookCalls](int) { ++hookCalls; });
  int kitCallsSeen = 0;
  script::OnKitCall([&kitCallsSeen](KitCall) { ++kitCallsSeen; });
  script::SavePngAtFrame(1, "/dev/full");
  script::ChooseRandom([](int) { return 0; });
  script::Press(kUp);
  script::PressAtMs(5000, kReturn);
  script::PressAtFrame(3, kReturn);
  script::LoseKeyboardAtFrame(1);
  script::SetTimeLimitMs(10);
  SetDrawTint(10, 10, 10);
  SetTransparentColor(1, 2, 3);
  SelectDrawTarget(kFrontBuffer);
  DrawRect(0, 0, 1, 1, PackColor(255, 255, 255), 1);
  StartMusic("x.mp3", 3);
  GetClockMs(0);
  PresentFrame();
  WriteBytes("records.bin", std::string(40, 'r'));
  script::CountRecordReads("records.bin", 10);
  const int counted = FileOpenRead("records.bin");
  FileSeek(counted, 20, kSeekFromStart);
  ASSERT_EQ(script::RecordsRead(), std::vector<int>{2});
  script::FailInit(true);
  script::FailWindowMode(true);

  script::Reset();
  const int kitCallsBeforeReset = kitCallsSeen;
  EXPECT_EQ(script::FailedWrites(), 0);
  EXPECT_EQ(script::NowMs(), 0u);
  EXPECT_EQ(script::FramesPresented(), 0);
  EXPECT_EQ(script::FrontBufferDraws(), 0);
  EXPECT_TRUE(script::CallLog(true).empty());
  EXPECT_TRUE(script::SoundsPlayed().empty());
  EXPECT_EQ(script::MusicStarted(), "");
  EXPECT_TRUE(script::RandomDraws().empty());
  EXPECT_EQ(script::PixelAt(true, 0, 0), 0) << "both buffers black again";
  EXPECT_EQ(ChangeWindowMode(0), 0);
  ASSERT_EQ(InitKit(), 0);
  EXPECT_FALSE(Held(kUp));
  for (int k = 0; k < 4; ++k) PresentFrame();
  EXPECT_EQ(hookCalls, 1) << "the hook went with the reset";
  EXPECT_EQ(kitCallsSeen, kitCallsBeforeReset) << "so did the call hook";
  EXPECT_TRUE(script::CallLog(true).empty()) << "nothing is recorded until asked again";
  EXPECT_FALSE(Held(kReturn)) << "no schedule by frame is left";
  EXPECT_EQ(script::RunUntilExit([] { WaitAnyKey(); }), script::kScriptEnded) << "nor by time";
  EXPECT_EQ(script::RunUntilExit([] { SpinUntil(100); }), script::kNoExit) << "the limit is the default again";

  std::vector<int> draws;
  for (int i = 0; i < 5; ++i) draws.push_back(RandomUpTo(1000000));
  EXPECT_EQ(draws, freshDraws) << "RandomUpTo from its seed again";
  EXPECT_EQ(random31(), freshRandom31);
  EXPECT_EQ(CreateBlankImage(1, 1, 0), firstPicture) << "picture handles count from 1 again";
  SelectDrawTarget(kBackBuffer);
  DrawRect(0, 0, 1, 1, PackColor(255, 255, 255), 1);
  EXPECT_EQ(script::PixelAt(false, 0, 0), 0xFFFF) << "no tint left";
  EXPECT_TRUE(script::RecordsRead().empty());
  const int again = FileOpenRead("records.bin");
  FileSeek(again, 30, kSeekFromStart);
  EXPECT_TRUE(script::RecordsRead().empty()) << "no file is counted until named again";
}

TEST_F(ScriptDeviceTest, ChosenRandomAnswersAreClampedAndEveryDrawIsRecorded) {
  script::ChooseRandom([](int n) { return n == 5 ? 9 : n == 7 ? -2 : n / 2; });
  EXPECT_EQ(RandomUpTo(5), 5);
  EXPECT_EQ(RandomUpTo(7), 0);
  EXPECT_EQ(RandomUpTo(10), 5);
  EXPECT_EQ(RandomUpTo(0), 0);
  EXPECT_EQ(RandomUpTo(-3), 0);
  script::ChooseRandom(nullptr);
  const int drawn = RandomUpTo(1000000);
  EXPECT_EQ(script::RandomDraws(), (std::vector<script::RandomDraw>{
                                       {5, 5}, {7, 0}, {10, 5}, {0, 0}, {-3, 0}, {1000000, drawn}}));
}

// Records by the offset read from the start of the file the device was told
// to count, whatever folder or case it is named with, and nothing from other
// files or from seeks between records.
TEST_F(ScriptDeviceTest, RecordsReadAreTheSeeksByRecordInTheFileNamed) {
  constexpr long kSize = 100;
  WriteBytes("LOG.DAT", std::string(kSize * 4, 'x'));
  WriteBytes("other.bin", std::string(1000, 'y'));
  auto read = [](const char* name, long offset) {
    const int file = FileOpenRead(name);
    ASSERT_GE(file, 0) << name;
    FileSeek(file, offset, kSeekFromStart);
    FileSeek(file, 50, kSeekFromCurrent);
    char bytes[4];
    FileRead(file, bytes, 4);
    FileClose(file);
  };
  read("LOG.DAT", 300);
  EXPECT_TRUE(script::RecordsRead().empty()) << "no file is counted until one is named";
  script::CountRecordReads("log.dat", kSize);  // a name in any case
  read("LOG.DAT", 300);
  read("other.bin", 100);  // likely the same descriptor as the file before
  read(".\\LOG.DAT", 0);
  read("LOG.DAT", 150);  // between two records
  read("LOG.DAT", 100);
  EXPECT_EQ(script::RecordsRead(), (std::vector<int>{3, 0, 1}));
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
      {"255", 255},     {"256", -1},     {"257", -1},      {"260", -1},      {"MOUSERIGHT", script::kMouseRight},
  };
  for (const Case& c : cases) EXPECT_EQ(script::InputCode(c.name), c.code) << "'" << c.name << "'";
}

class ScriptFileTest : public KitTest {
 protected:
  std::string Write(const std::string& text) {
    testsupport::WriteWholeFile("keys.txt", text);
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
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"at 10 press UP\njump 10 UP\n", "keys.txt:2: unknown command 'jump'"},
      {"at ten press UP\n", "keys.txt:1: expected: at NUMBER"},
      {"at -5 press UP\n", "keys.txt:1: expected: at NUMBER"},
      {"frame 99999999999 press UP\n", "keys.txt:1: number too large: '99999999999' (at most 1073741824)"},
      {"limit 2000000000\n", "keys.txt:1: number too large: '2000000000' (at most 1073741824)"},
      {"at 1073741825 tap UP\n", "keys.txt:1: number too large: '1073741825'"},
      {"at 10 press 256\n", "keys.txt:1: unknown key '256'"},
      {"at 10 press 257\n", "keys.txt:1: unknown key '257'"},
      {"\xEF\xBB\xBFjump 10 UP\n", "keys.txt:1: unknown command 'jump'"},
      {"at 10 press UP\n\xEF\xBB\xBF" "at 20 press UP\n", "keys.txt:2: unknown command '\xEF\xBB\xBF" "at'"},
      {"#" + std::string(4096, 'x') + "\n", "keys.txt:1: line too long (more than 4096 bytes)"},
      {"\n\nat 10 press HOME\n", "keys.txt:3: unknown key 'HOME'"},
      {"at 10 press\n", "keys.txt:1: press needs one key"},
      {"at 10 press UP DOWN\n", "keys.txt:1: press needs one key"},
      {"at 10 png x.png\n", "keys.txt:1: unknown action 'png' for at"},
      {"frame 10 shout\n", "keys.txt:1: unknown action 'shout'"},
      {"limit\n", "keys.txt:1: expected: limit MS"},
      {"frame 1 lose-keyboard now\n", "keys.txt:1: lose-keyboard takes nothing more"},
      {"frame 1 state\n", "keys.txt:1: state needs one file name"},
      {"at 10 state s.txt\n", "keys.txt:1: unknown action 'state' for at"},
      {"at 10 press UP\rjump\r", "keys.txt:2: unknown command 'jump'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(script::LoadScriptFile(Write(c.text), error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got '" << error << "' for:\n" << c.text;
  }
  std::string error;
  EXPECT_FALSE(script::LoadScriptFile("no-such-file.txt", error));
  EXPECT_NE(error.find("no-such-file.txt"), std::string::npos);

  std::filesystem::create_directory("folder.txt");
  EXPECT_FALSE(script::LoadScriptFile("folder.txt", error));
  EXPECT_EQ(error, "folder.txt: cannot be read") << "a folder is refused like a missing file";

  // The first case's good line was not applied either.
  SpinUntil(20);
  EXPECT_FALSE(Held(kUp));
}

TEST_F(ScriptFileTest, RefusalsQuoteAtMostSixtyBytesOfTheWord) {
  std::string error;
  EXPECT_FALSE(script::LoadScriptFile(Write("at 10 press " + std::string(4000, 'Q') + "\n"), error));
  EXPECT_EQ(error, "keys.txt:1: unknown key '" + std::string(60, 'Q') + "...'");
  EXPECT_FALSE(script::LoadScriptFile(Write(std::string(61, 'j') + " 1\n"), error));
  EXPECT_EQ(error, "keys.txt:1: unknown command '" + std::string(60, 'j') + "...' (at, frame, limit)");
}

// A line far longer than the bound (a sparse file, so the test writes little)
// is refused at its first bytes past it, comment or not.
TEST_F(ScriptFileTest, AVeryLongLineIsRefusedWithoutReadingItWhole) {
  struct Case {
    const char* start;
    const char* error;
  };
  const Case cases[] = {
      {"# a comment ", "keys.txt:1: line too long"},
      {"at 10 press UP\nat 20 press ", "keys.txt:2: line too long"},
      {"", "keys.txt:1: line too long"},
  };
  constexpr std::uintmax_t kLineBytes = 64u << 20;
  for (const Case& c : cases) {
    const std::string path = Write(c.start);
    std::filesystem::resize_file(path, std::strlen(c.start) + kLineBytes);  // zero bytes, no line end
    std::string error;
    EXPECT_FALSE(script::LoadScriptFile(path, error)) << c.start;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got '" << error << "' for: " << c.start;
  }
}

// The edges that still load: the largest number, key code 255, a line of
// exactly the bound, and a UTF-8 byte-order mark at the start.
TEST_F(ScriptFileTest, EdgesOfTheFormatAreAccepted) {
  const std::string accepted[] = {
      "limit 1073741824\nat 1073741824 press 0\nframe 1073741824 tap 255\n",
      "#" + std::string(4095, 'x') + "\nat 10 press UP\n",
      "at 10 press UP " + std::string(4096 - 15, ' '),
      "\xEF\xBB\xBF" "# keys\r\nat 10 press UP\r\n",
      "\tat\v10 press\fUP\t\n",
  };
  for (const std::string& text : accepted) {
    SCOPED_TRACE(text.substr(0, 40));
    script::Reset();
    std::string error;
    EXPECT_TRUE(script::LoadScriptFile(Write(text), error)) << error;
  }
  // The mark is not part of the first command.
  script::Reset();
  std::string error;
  ASSERT_TRUE(script::LoadScriptFile(Write("\xEF\xBB\xBF" "at 10 press UP\n"), error)) << error;
  SpinUntil(10);
  EXPECT_TRUE(Held(kUp));
}

// CR LF, LF and CR alone each end a line, and a last line needs no end.
TEST_F(ScriptFileTest, EveryLineEndEndsALine) {
  for (const char* end : {"\n", "\r", "\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    script::Reset();
    std::string error;
    const std::string text = std::string("# keys") + end + "at 10 press UP" + end + end + "at 20 press RETURN";
    ASSERT_TRUE(script::LoadScriptFile(Write(text), error)) << error;
    SpinUntil(20);
    EXPECT_TRUE(Held(kUp));
    EXPECT_TRUE(Held(kReturn));
  }
}

// Lines apply by their time or frame; changes due at the same time or frame
// apply in file order, a tap's release among them.
TEST_F(ScriptFileTest, ChangesDueTogetherApplyInFileOrder) {
  struct Case {
    const char* text;
    bool held;
  };
  const Case cases[] = {
      {"at 200 press UP\nat 100 tap UP\n", false},  // at 200 the press, then the tap's release
      {"at 100 tap UP\nat 200 press UP\n", true},
      {"at 50 press UP\nat 50 release UP\n", false},
      {"at 50 release UP\nat 50 press UP\n", true},
      {"frame 3 press UP\nframe 2 tap UP\n", false},
      {"frame 2 tap UP\nframe 3 press UP\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    script::Reset();
    std::string error;
    ASSERT_TRUE(script::LoadScriptFile(Write(c.text), error)) << error;
    SpinUntil(250);
    for (int k = 0; k < 3; ++k) PresentFrame();
    EXPECT_EQ(Held(kUp), c.held);
  }
}

// CR LF is one line end wherever it falls in the file, also where one read
// of the file ends between the two bytes.
TEST_F(ScriptFileTest, ACrLfIsOneLineEndAtEveryOffset) {
  const std::string line = "#" + std::string(62, 'x') + "\r\n";
  constexpr int kLines = 400;  // about 25 KB, past where a first read ends
  std::string lines;
  for (int i = 0; i < kLines; ++i) lines += line;
  for (std::size_t shift = 0; shift < line.size(); ++shift) {
    std::string error;
    EXPECT_FALSE(script::LoadScriptFile(Write("#" + std::string(shift, 'x') + "\r\n" + lines + "jump\r\n"), error));
    EXPECT_EQ(error, "keys.txt:" + std::to_string(kLines + 2) + ": unknown command 'jump' (at, frame, limit)")
        << "shifted by " << shift;
  }
}

// A script of 4 MiB is taken; one more byte, wherever it falls, and the
// whole file is refused, as is one whose reading fails. Nothing applies.
TEST_F(ScriptFileTest, AScriptPastFourMiBOrThatCannotBeReadIsRefusedWhole) {
  constexpr std::size_t kLargest = 4u << 20;
  const std::string comment = "#" + std::string(4094, 'x') + "\n";
  std::string text;
  text.reserve(kLargest + 1);
  while (text.size() + comment.size() < kLargest) text += comment;
  const std::string last = "at 10 press UP";
  text += std::string(kLargest - text.size() - last.size(), ' ') + last;
  ASSERT_EQ(text.size(), kLargest);
  std::string error;
  ASSERT_TRUE(script::LoadScriptFile(Write(text), error)) << error;
  SpinUntil(10);
  EXPECT_TRUE(Held(kUp)) << "the last line of the largest script applies";

  const std::string tooLarge = "keys.txt: too large (more than 4194304 bytes)";
  for (const char* more : {"P", "\n", "\nat 20 press UP\n"}) {
    SCOPED_TRACE(testing::PrintToString(more));
    script::Reset();
    EXPECT_FALSE(script::LoadScriptFile(Write(text + more), error));
    EXPECT_EQ(error, tooLarge);
    SpinUntil(30);
    EXPECT_FALSE(Held(kUp));
  }
  // A bad line before the bound is named first.
  EXPECT_FALSE(script::LoadScriptFile(Write("jump\n" + text + "\n"), error));
  EXPECT_EQ(error.rfind("keys.txt:1: unknown command", 0), 0u) << error;

  // A regular file whose first read fails.
  EXPECT_FALSE(script::LoadScriptFile("/proc/self/mem", error));
  EXPECT_EQ(error, "/proc/self/mem: cannot be read");
}

}  // namespace
