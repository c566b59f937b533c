// The battle loop: the hero's key poll, leaving the room, the counters,
// defeat, and a battle that the keyboard ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "battle_test_support.h"
#include "game/battle/assassins.h"
#include "game/battle/battle_loop.h"
#include "game/battle/encounter.h"
#include "game/rooms/room_draw.h"
#include "game/state.h"
#include "kit/script/script_device.h"

namespace {

using battletest::BattleTest;
using battletest::Place;

constexpr int kUp = 200, kDown = 208, kRight = 205, kLeft = 203, kPad8 = 72;

class BattleLoopTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    textColour = PackColor(255, 255, 255);
    KillAll();  // nobody in the way unless a test places them
    heroTownRow = 20;
    heroTownCol = 20;
  }
  void InRoom(int number) {
    battleLayout = &roomLayouts[number];
    battleWallRule = number;
  }
};

struct Frame {
  Place hero;
  int facing, step, moveDir;
  bool operator==(const Frame&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Frame& f) {
  return out << "{(" << f.hero.x << "," << f.hero.y << ") facing " << f.facing << " step " << f.step
             << " move " << f.moveDir << "}";
}

struct PollCase {
  std::string name;
  int room;
  std::vector<int> held;
  int lastDirBefore;
  std::array<int, 4> townBlocked;
  Place start;
  std::vector<Frame> frames;  // as each frame was presented
};
void PrintTo(const PollCase& c, std::ostream* out) { *out << c.name; }
class BattlePoll : public BattleLoopTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(BattlePoll, TakesOneHeldDirectionEveryFrame) {
  const PollCase& c = GetParam();
  InRoom(c.room);
  lastDir = c.lastDirBefore;
  for (int side = 0; side < 4; ++side) heroBlocked[side] = c.townBlocked[static_cast<size_t>(side)];
  heroX = c.start.x;
  heroY = c.start.y;
  for (int key : c.held) script::Press(key);
  std::vector<Frame> frames;
  script::OnPresent([&frames](int) { frames.push_back({{heroX, heroY}, heroFacing, heroStep, heroMoveDir}); });
  script::LoseKeyboardAtFrame(script::FramesPresented() + static_cast<int>(c.frames.size()));
  frameStampMs = GetClockMs(0);
  RunBattleLoop();
  EXPECT_EQ(frames, c.frames);
  EXPECT_EQ(lastDir, kDirNone);
  EXPECT_EQ((Place{heroX, heroY}), (Place{304, 128}));  // back in the town's middle
  EXPECT_EQ(heroTownRow * 100 + heroTownCol, 2020);     // a failed key read moves no cell
}

constexpr int U = kDirUp, D = kDirDown, R = kDirRight, L = kDirLeft;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Battle, BattlePoll, ::testing::Values(
    PollCase{"OneHeldKeyMovesEveryFrame", 0, {kRight}, kDirNone, {}, {304, 128},
             {{{312, 128}, R, 1, R}, {{320, 128}, R, 0, R}, {{328, 128}, R, 1, R}}},
    PollCase{"KeypadCountsLikeTheCursorKey", 0, {kPad8}, kDirNone, {}, {304, 128},
             {{{304, 120}, U, 1, U}, {{304, 112}, U, 0, U}}},
    PollCase{"OfTwoKeysTheFirstInOrderEveryFrame", 0, {kRight, kUp}, kDirNone, {}, {304, 128},
             {{{304, 120}, U, 1, U}, {{304, 112}, U, 0, U}, {{304, 104}, U, 1, U}}},
    // Deliberate: the town's last direction is not taken in the first frame...
    PollCase{"TownKeyStillHeldWaitsAFrame", 0, {kDown}, D, {}, {304, 128},
             {{{304, 128}, D, 0, 0}, {{304, 136}, D, 1, D}}},
    PollCase{"TownKeyHeldWithAnotherTakesTheOther", 0, {kDown, kLeft}, D, {}, {304, 128},
             {{{296, 128}, L, 1, L}, {{296, 136}, D, 0, D}}},
    // ...and the town cell's blocked sides refuse the first step.
    PollCase{"TownBlockedSideRefusesTheFirstStep", 0, {kLeft}, kDirNone, {0, 0, 0, 1}, {304, 128},
             {{{304, 128}, L, 1, L}, {{296, 128}, L, 0, L}}},
    PollCase{"WallLineTurnsAndFlipsEveryFrame", 1, {kUp}, kDirNone, {}, {304, 32},
             {{{304, 24}, U, 1, U}, {{304, 24}, U, 0, U}, {{304, 24}, U, 1, U}}},
    PollCase{"WallLinesOfACorner", 7, {kDown, kRight}, kDirNone, {}, {400, 208},
             {{{400, 216}, D, 1, D}, {{400, 216}, D, 0, D}}},
    PollCase{"NoKeyNoMove", 0, {}, kDirNone, {}, {304, 128},
             {{{304, 128}, D, 0, 0}, {{304, 128}, D, 0, 0}}}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return info.param.name; });
// clang-format on

TEST_F(BattleLoopTest, WalkingOffASideEndsTheBattleOnTheNextCellThatWay) {
  struct Case {
    int key;
    int rowStep, colStep;
    Place last;  // the last position drawn
  };
  const Case cases[] = {
      {kUp, -1, 0, {304, 0}}, {kDown, 1, 0, {304, 256}}, {kRight, 0, 1, {432, 128}}, {kLeft, 0, -1, {176, 128}}};
  script::LoseKeyboardAtFrame(script::FramesPresented() + 4 * 16 + 10);  // a guard only
  for (const Case& c : cases) {
    InRoom(0);
    heroTownRow = heroTownCol = 20;
    std::vector<Place> drawn;
    script::OnPresent([&drawn](int) { drawn.push_back({heroX, heroY}); });
    script::ReleaseAll();
    script::Press(c.key);
    const int presents = script::FramesPresented();
    frameStampMs = GetClockMs(0);
    RunBattleLoop();
    script::OnPresent(nullptr);
    EXPECT_EQ(script::FramesPresented() - presents, 16);  // the 17th move leaves before drawing
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), c.last);
    EXPECT_EQ(heroTownRow, 20 + c.rowStep);
    EXPECT_EQ(heroTownCol, 20 + c.colStep);
    EXPECT_EQ((Place{heroX, heroY}), (Place{304, 128}));
    EXPECT_EQ(battleLayout, nullptr) << "the town again: no battle room";
  }
}

TEST_F(BattleLoopTest, WithAllThreeDeadOneDrawAFrameUntilHeWalksOut) {
  InRoom(9);  // walls right and left: out by the top
  script::Press(kUp);
  script::LoseKeyboardAtFrame(script::FramesPresented() + 40);
  frameStampMs = GetClockMs(0);
  RunBattleLoop();
  EXPECT_EQ(DrawnRanges(), std::vector<int>(16, 2));
  EXPECT_EQ(heroTownRow, 19);
}

struct Counter {
  int x, y;
  const char* text;
};
// The 48 x 16 box at (x, y) of `pixels` is the back buffer's.
bool SameBox(const std::vector<uint16_t>& pixels, int x, int y) {
  for (int row = y; row < y + 16; ++row) {
    for (int column = x; column < x + 48; ++column) {
      if (pixels[static_cast<size_t>(row * 640 + column)] != script::PixelAt(false, column, row)) return false;
    }
  }
  return true;
}

TEST_F(BattleLoopTest, CountersShowThreeDigits) {
  InRoom(0);
  heroHealth = 7;
  assassinHealth[1] = 25;  // far off, alone
  assassinX[1] = 176;
  assassinY[1] = 0;
  script::LoseKeyboardAtFrame(script::FramesPresented() + 1);
  frameStampMs = GetClockMs(0);
  RunBattleLoop();
  // The shown frame against the same texts drawn fresh on black.
  const std::vector<uint16_t> shown(script::FrontPixels(), script::FrontPixels() + 640 * 480);
  DrawRect(0, 0, 640, 480, 0, 1);
  const Counter counters[] = {{80, 32, "007"}, {584, 32, "000"}, {584, 96, "025"}, {584, 160, "000"}};
  for (const Counter& c : counters) {
    DrawTextFormatted(c.x, c.y, textColour, "%s", c.text);
    EXPECT_TRUE(SameBox(shown, c.x, c.y)) << c.text;
  }
}

TEST_F(BattleLoopTest, DefeatShowsTheStatusOverTheLastFrameAndEndsWithOne) {
  InRoom(0);
  heroHealth = 1;
  storyVars[kStoryStage] = 1;  // the status window shows health
  PlaceAssassin(0, 272, 128);  // strikes at once
  assassinFacing[0] = kDirRight;
  // The hero's roll 0, the assassin's 15: the blow lands.
  script::ChooseRandom([](int n) { return n == 15 ? 15 : 0; });
  std::vector<uint16_t> lastShown;
  script::OnPresent([&lastShown](int) {
    if (heroHealth == 0 && lastShown.empty()) lastShown.assign(script::FrontPixels(), script::FrontPixels() + 640 * 480);
  });
  const size_t callsBefore = script::CallLog().size();
  frameStampMs = GetClockMs(0);
  EXPECT_EQ(script::RunUntilExit([] { RunBattleLoop(); }), 1);
  script::OnPresent(nullptr);
  EXPECT_EQ(heroHealth, 0);

  // After the last key read: the status window's present, then the dissolve's.
  std::vector<std::string> calls = script::CallLog();
  calls.erase(calls.begin(), calls.begin() + static_cast<long>(callsBefore));
  const auto lastRead = std::find(calls.rbegin(), calls.rend(), "ReadAllKeys").base();
  const std::vector<std::string> tail(lastRead, calls.end());
  EXPECT_EQ(std::count(tail.begin(), tail.end(), "PresentFrame"), 2);
  ASSERT_FALSE(tail.empty());
  const auto firstPresent = std::find(tail.begin(), tail.end(), "PresentFrame");
  ASSERT_NE(firstPresent + 1, tail.end());
  EXPECT_EQ(*(firstPresent + 1), "ProcessMessage");  // ShowStatus's own present

  // That present shows "000" as health, the battle room behind the status window.
  ASSERT_FALSE(lastShown.empty());
  gametest::StartKit();
  DrawTextFormatted(80, 32, PackColor(255, 255, 255), "000");
  EXPECT_TRUE(SameBox(lastShown, 80, 32));
  EXPECT_EQ(lastShown[static_cast<size_t>(48 * 640 + 224)], gametest::Packed(gametest::IndexColour(battletest::kRoomTileBase)));
}

TEST_F(BattleLoopTest, AFailedKeyReadRedrawsTheHeroCounterWithoutAPresent) {
  InRoom(0);
  script::Press(kRight);
  const int presents = script::FramesPresented();
  script::LoseKeyboardAtFrame(presents + 3);
  frameStampMs = GetClockMs(0);
  RunBattleLoop();
  EXPECT_EQ(script::FramesPresented(), presents + 3);
  EXPECT_EQ(heroTownRow * 100 + heroTownCol, 2020);
  EXPECT_EQ((Place{heroX, heroY}), (Place{304, 128}));
  std::vector<std::string> calls = script::CallLog(true);
  calls.erase(std::remove(calls.begin(), calls.end(), "GetClockMs"), calls.end());
  const auto lastRead = std::find(calls.rbegin(), calls.rend(), "ReadAllKeys").base();
  EXPECT_EQ(std::vector<std::string>(lastRead, calls.end()),
            (std::vector<std::string>{"DrawImage", "DrawTextFormatted"}));
  EXPECT_GE(static_cast<int>(script::NowMs()) - frameStampMs, 4);
}

TEST_F(BattleLoopTest, BothBlowsLandingInOneTurnStartTheHitSoundTwice) {
  InRoom(0);
  PlaceAssassin(0, 272, 128);
  heroBlocked[kDirLeft - 1] = 1;  // as its contact left it in the frame before
  script::Press(kLeft);             // towards it
  // The first assassin; the hero's blow (0 < 20); the assassin's (0 < 15).
  AnswerInTurn({0, 0, 20, 0, 15});
  script::LoseKeyboardAtFrame(script::FramesPresented() + 1);
  frameStampMs = GetClockMs(0);
  RunBattleLoop();
  EXPECT_EQ(HitSounds(), 2);
  EXPECT_EQ(assassinHealth[0], 24);
  EXPECT_EQ(heroHealth, 99);
}

// Random keys and random draws in every battle room: nobody overlaps anybody,
// everyone stays in the room on the 8-px lattice, and no flag of a blow
// outlives its frame.
TEST_F(BattleLoopTest, RandomBattlesKeepEveryoneApartInsideTheRoomOnTheLattice) {
  std::mt19937 dice(7);
  script::ChooseRandom([&dice](int n) { return std::uniform_int_distribution<int>(0, n)(dice); });
  auto overlap = [](int ax, int ay, int bx, int by) {
    return ax - bx < 32 && bx - ax < 32 && ay - by < 32 && by - ay < 32;
  };
  auto inRoom = [](int x, int y) {
    return x >= kRoomLeft && x <= kRoomRight && y >= kRoomTop && y <= kRoomBottom && x % 8 == 0 && y % 8 == 0;
  };
  const int keys[] = {kUp, kDown, kRight, kLeft};
  int frames = 0;
  std::string fault;
  script::OnPresent([&](int) {
    ++frames;
    script::ReleaseAll();
    const int pick = std::uniform_int_distribution<int>(0, 5)(dice);
    if (pick < 4) script::Press(keys[pick]);
    if (!inRoom(heroX, heroY)) fault = "the hero off the lattice";
    for (int k = 0; k < kAssassinCount; ++k) {
      if (assassinHurt[k] != 0 || heroHurtBy[k] != 0) fault = "a blow's flag left set";
      if (assassinHealth[k] == 0) continue;
      if (!inRoom(assassinX[k], assassinY[k])) fault = "an assassin off the lattice";
      if (overlap(assassinX[k], assassinY[k], heroX, heroY)) fault = "an assassin on the hero";
      for (int i = k + 1; i < kAssassinCount; ++i) {
        if (assassinHealth[i] != 0 && overlap(assassinX[k], assassinY[k], assassinX[i], assassinY[i]))
          fault = "two assassins on one another";
      }
    }
    if (assassinRetried != 0) fault = "a retry left over";
  });
  script::SetTimeLimitMs(24 * 3600 * 1000);
  int allFrames = 0;
  for (int battle = 0; battle < 30 && fault.empty(); ++battle) {
    for (int side = 0; side < 4; ++side) heroBlocked[side] = battleRooms[battle % kBattleRoomCount].blocked[side];
    SetUpBattle();
    heroHealth = 1000000;  // never defeated
    frames = 0;
    frameStampMs = GetClockMs(0);
    // Ends when he walks out.
    RunBattleLoop();
    allFrames += frames;
    EXPECT_TRUE(fault.empty()) << fault << " in battle " << battle << ", frame " << frames;
  }
  EXPECT_GT(allFrames, 3000);  // long enough to mean something
}

}  // namespace
