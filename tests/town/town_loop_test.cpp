// The town loop under the script device: the key poll, the skipped move,
// building entry, and day and night.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/screen/pacing.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/town/town_draw.h"
#include "game/town_loop.h"
#include "tests/support/game_test.h"
#include "kit/script/script_device.h"

namespace {

constexpr int kUp = kKeyUp, kDown = kKeyDown, kRight = kKeyRight, kPad8 = kKeyPad8, kPad2 = kKeyPad2;

int NoBuildingAnywhere() { return 2; }
int NoEventHere() { return 0; }

struct TownFrame {
  int row, col, facing, step, lastDir;
  bool operator==(const TownFrame&) const = default;
};

struct Cell {
  int row, col;
  bool operator==(const Cell&) const = default;
};

class TownLoopTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    gametest::StartKit();
    SelectTileSets();
    eventTable = NoBuildingAnywhere;
  }

  // Draws the first frame at the cell, as start-up does, so heroBlocked
  // describes it before the first poll.
  void StandAt(int row, int col) {
    heroTownRow = row;
    heroTownCol = col;
    frameStampMs = GetClockMs(0);
    DrawTownFrame(0);
  }

  // Runs exactly n town frames (none of them night fall or dawn) and gives
  // the hero's state as each one was presented.
  std::vector<TownFrame> RunTownFrames(int n) {
    std::vector<TownFrame> frames;
    script::OnPresent([&frames](int) {
      frames.push_back({heroTownRow, heroTownCol, heroFacing, heroStep, lastDir});
    });
    script::LoseKeyboardAtFrame(script::FramesPresented() + n);
    RunTownLoop();
    script::OnPresent(nullptr);
    frames.resize(static_cast<size_t>(n));
    return frames;
  }
};

struct PollCase {
  std::string name;
  Cell start;
  std::vector<int> held;
  int armed;            // townInputArmed before the first frame
  int stampAgeMs;       // how long before the loop the last stamp was taken
  std::vector<Cell> cells;  // the hero's cell in each frame
  int facing, step;     // after the last frame
};
void PrintTo(const PollCase& c, std::ostream* out) { *out << c.name; }

class KeyPoll : public TownLoopTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(KeyPoll, MovesTheHeroAsTheKeysSay) {
  const PollCase& c = GetParam();
  StandAt(c.start.row, c.start.col);
  townInputArmed = c.armed;
  frameStampMs = GetClockMs(0) - c.stampAgeMs;
  for (int key : c.held) script::Press(key);

  std::vector<TownFrame> frames = RunTownFrames(static_cast<int>(c.cells.size()));
  std::vector<Cell> cells;
  for (const TownFrame& f : frames) cells.push_back({f.row, f.col});
  EXPECT_EQ(cells, c.cells);
  EXPECT_EQ(frames.back().facing, c.facing);
  EXPECT_EQ(frames.back().step, c.step);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TownLoop, KeyPoll, ::testing::Values(
    // One held direction steps every frame; the wall below (7,24) only turns him.
    PollCase{"OneKeyHeld", {4, 24}, {kDown}, 1, 0,
             {{5, 24}, {6, 24}, {6, 24}, {6, 24}}, 2, 0},
    PollCase{"KeypadCountsLikeCursorKey", {4, 24}, {kPad2}, 1, 0,
             {{5, 24}, {6, 24}}, 2, 0},
    PollCase{"UpAndRightAlternate", {30, 28}, {kUp, kRight}, 1, 0,
             {{29, 28}, {29, 29}, {28, 29}, {28, 30}}, 3, 0},
    PollCase{"UpAndDownStepBackAndForth", {5, 24}, {kPad8, kDown}, 1, 0,
             {{4, 24}, {5, 24}, {4, 24}, {5, 24}}, 2, 0},
    PollCase{"ThirdHeldDirectionIsNeverTaken", {5, 24}, {kUp, kDown, kRight}, 1, 0,
             {{4, 24}, {5, 24}, {4, 24}}, 1, 1},
    // The church is above its door: facing up, never moving, step unchanged.
    PollCase{"BlockedSideTurnsTheHero", {29, 26}, {kUp}, 1, 0,
             {{29, 26}, {29, 26}, {29, 26}}, 1, 0},
    PollCase{"DisarmedFrameSkipsItsMove", {4, 24}, {kDown}, 0, 0,
             {{4, 24}, {5, 24}, {6, 24}}, 2, 0},
    PollCase{"LatePollTakesNoKey", {4, 24}, {kDown}, 1, 100,
             {{4, 24}, {5, 24}}, 2, 1}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return info.param.name; });
// clang-format on

TEST_F(TownLoopTest, LatePollKeepsTheLastDirection) {
  StandAt(4, 24);
  lastDir = 3;
  frameStampMs = GetClockMs(0) - 100;
  script::Press(kDown);
  std::vector<TownFrame> frames = RunTownFrames(1);
  EXPECT_EQ(frames[0].lastDir, 3);
  EXPECT_EQ(frames[0].facing, 2);  // the start facing, untouched
}

TEST_F(TownLoopTest, FrameLastsTheStepIntervalWithNoKeyHeld) {
  StandAt(4, 24);
  const int before = GetClockMs(0);
  std::vector<int> stamps;
  script::OnPresent([&stamps](int) { stamps.push_back(frameStampMs); });
  script::LoseKeyboardAtFrame(script::FramesPresented() + 3);
  RunTownLoop();
  ASSERT_GE(stamps.size(), 3u);
  EXPECT_GE(stamps[0] - before, stepIntervalMs);
  for (int k = 1; k < 3; ++k) {
    EXPECT_GE(stamps[k] - stamps[k - 1], stepIntervalMs);
    EXPECT_LE(stamps[k] - stamps[k - 1], stepIntervalMs + 2);
  }
}

// ---- The marker and the event table ----------------------------------------------

int OpenDoorstep() { return 1; }

TEST_F(TownLoopTest, MarkerIsLeftOutWhereTheTableOpensABuilding) {
  gametest::MakeIndexedSheet(markerPictures, 2);
  storyVars[kStoryMarkerShown] = 1;
  struct Step {
    int askEventTable;
    EventTable table;
    int marker;  // picture shown on the doorstep; -1 none
  };
  // The blink advances only in the frames that draw the marker. It runs on
  // for the whole process, so 0 is the picture the first drawn frame shows.
  const Step steps[] = {
      {1, OpenDoorstep, -1}, {1, NoBuildingAnywhere, 0}, {1, OpenDoorstep, -1},
      {0, OpenDoorstep, 1},  // start-up's frame draws it without asking
      {1, NoEventHere, 0},
  };
  int first = -1;
  for (const Step& step : steps) {
    eventTable = step.table;
    heroTownRow = 8;
    heroTownCol = 23;
    DrawTownFrame(step.askEventTable);
    const int shown = gametest::IndexShownAt(304 + 16, 128 + 16, 2, true);
    if (step.marker >= 0 && first < 0) first = shown;
    EXPECT_EQ(shown, step.marker < 0 ? -1 : step.marker ^ first);
  }
}

// ---- Building entry ------------------------------------------------------------

// What the entrance room saw when it was first drawn.
struct FirstDraw {
  int calls = 0;
  PresentHook hook = nullptr;
  int heroX = 0, heroY = 0;
  int room = 0;
  RoomHandler current = nullptr;
  int dissolvedFront = 0;  // pixel of the front buffer's map area
} firstDraw;

// Like every room, it ends its frame through the present hook.
void EntranceRoom() {
  if (firstDraw.calls++ == 0) {
    firstDraw.hook = presentHook;
    firstDraw.heroX = heroX;
    firstDraw.heroY = heroY;
    firstDraw.room = storyVars[kStoryRoomCol] * 10 + storyVars[kStoryRoomRow];
    firstDraw.current = currentRoom;
    firstDraw.dissolvedFront = script::PixelAt(true, 300, 100);
  }
  presentHook();
}
void InnerRoom() {}

int OpenBuildingHere() {
  roomGrid[2][2] = EntranceRoom;
  roomGrid[1][2] = InnerRoom;
  return 1;
}

TEST_F(TownLoopTest, EnteringDissolvesThenDrawsTheEntranceAtTheEdge) {
  StandAt(4, 24);
  DrawRect(0, 0, 640, 480, PackColor(200, 200, 200), 1);
  PresentFrame();
  storyVars[kStoryRoomCol] = 0;
  storyVars[kStoryRoomRow] = 1;
  heroFacing = 2;
  eventTable = OpenBuildingHere;
  // However long the visit lasts, it ends when the keys are gone.
  script::LoseKeyboardAtFrame(script::FramesPresented() + 2);
  EXPECT_EQ(EnterEventIfAny(), 1);
  EXPECT_EQ(firstDraw.room, 22);
  EXPECT_EQ(firstDraw.current, EntranceRoom);
  EXPECT_EQ(firstDraw.heroX, 304);  // walked in downwards: the top edge
  EXPECT_EQ(firstDraw.heroY, 0);
  EXPECT_EQ(firstDraw.hook, FlipReturnZero);
  EXPECT_EQ(firstDraw.dissolvedFront, 0);
  EXPECT_EQ(presentHook, PresentFrame);
  EXPECT_EQ(currentRoom, nullptr) << "the room loop is over: no room is shown";
}

TEST_F(TownLoopTest, EventAnswersOtherThanEnterOpenNothing) {
  struct Case {
    EventTable table;
    int answer;
  };
  const Case cases[] = {{NoBuildingAnywhere, 2}, {NoEventHere, 0}, {[] { return 7; }, 0}};
  for (const Case& c : cases) {
    const int presents = script::FramesPresented();
    eventTable = c.table;
    EXPECT_EQ(EnterEventIfAny(), c.answer);
    EXPECT_EQ(script::FramesPresented(), presents);  // no dissolve
    EXPECT_EQ(currentRoom, nullptr);
  }
}

// ---- Day and night -------------------------------------------------------------

// The count and the light as each present showed them; a night fall or a
// dawn adds one present of its own, the black map area.
struct DayNight {
  int counter, night;
  bool nightTable;
  bool operator==(const DayNight&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DayNight& d) {
  return out << "{" << d.counter << "," << d.night << (d.nightTable ? ",night table}" : "}");
}

void AddRun(std::vector<DayNight>& seq, int from, int to, int night, bool nightTable) {
  for (int k = from; k <= to; ++k) seq.push_back({k, night, nightTable});
}

class DayNightTest : public TownLoopTest {
 protected:
  // Runs the loop for `presents` presents; `onPresent` may change the story
  // as each town frame is shown.
  std::vector<DayNight> Run(int presents, const std::function<void(const DayNight&)>& onPresent) {
    StandAt(4, 24);
    // The start cell is a dead end, where the tables let the encounter roll
    // start a battle one time in two: every roll here fails.
    script::ChooseRandom([](int n) { return n; });
    const int start = script::FramesPresented();
    std::vector<DayNight> seen;
    script::OnPresent([&](int frame) {
      if (frame - start > presents) return;
      seen.push_back({dayNightCounter, isNight, eventTable == NightTable});
      if (onPresent) onPresent(seen.back());
    });
    script::LoseKeyboardAtFrame(start + presents);
    RunTownLoop();
    script::OnPresent(nullptr);
    seen.resize(static_cast<size_t>(presents));
    return seen;
  }
};

TEST_F(DayNightTest, NightFallsInFrame1000AndDayReturns1000FramesLater) {
  storyVars[kStoryChapter] = 2;
  std::vector<DayNight> expected;
  AddRun(expected, 0, 999, 0, false);     // frames 1-1000 by day
  expected.push_back({1000, 0, false});   // night falls: the map area black
  AddRun(expected, 1000, 1999, 1, true);  // frames 1001-2000 by night
  expected.push_back({2000, 1, true});    // dawn: black again
  AddRun(expected, 0, 1, 0, false);       // the count starts again
  EXPECT_EQ(Run(static_cast<int>(expected.size()), nullptr), expected);
  EXPECT_EQ(eventTable, Chapter2Table);   // dawn brings the chapter's day table
}

TEST_F(DayNightTest, CountStandsWhileTimeIsFrozen) {
  storyVars[kStoryTimeFrozen] = 1;
  dayNightCounter = 998;
  std::vector<DayNight> expected;
  AddRun(expected, 998, 998, 0, false);
  expected.resize(1500, expected[0]);
  EXPECT_EQ(Run(1500, nullptr), expected);
}

// Time frozen from the present of the frame whose old count is `at` until the
// fifth present after it.
std::function<void(const DayNight&)> FreezeFromCount(int at) {
  return [at, began = false, frozenPresents = 0](const DayNight& d) mutable {
    if (!began && d.counter == at) {
      storyVars[kStoryTimeFrozen] = 1;
      began = true;
    } else if (began && storyVars[kStoryTimeFrozen] != 0 && ++frozenPresents == 5) {
      storyVars[kStoryTimeFrozen] = 0;
    }
  };
}

// Mended: a freeze begun in the night-fall frame holds the day; night falls
// in the first frame after the thaw.
TEST_F(DayNightTest, FreezeOnTheNightFallFrameHoldsTheDay) {
  dayNightCounter = 990;
  std::vector<DayNight> expected;
  AddRun(expected, 990, 999, 0, false);   // the freeze begins in the last of these
  for (int k = 0; k < 5; ++k) expected.push_back({999, 0, false});
  expected.push_back({1000, 0, false});   // thawed: night falls
  AddRun(expected, 1000, 1001, 1, true);
  EXPECT_EQ(Run(static_cast<int>(expected.size()), FreezeFromCount(999)), expected);
}

TEST_F(DayNightTest, FreezeOnTheDawnFrameHoldsTheNight) {
  dayNightCounter = 1995;
  isNight = 1;
  eventTable = NightTable;
  std::vector<DayNight> expected;
  AddRun(expected, 1995, 1999, 1, true);
  for (int k = 0; k < 5; ++k) expected.push_back({1999, 1, true});
  expected.push_back({2000, 1, true});    // thawed: dawn
  AddRun(expected, 0, 1, 0, false);
  EXPECT_EQ(Run(static_cast<int>(expected.size()), FreezeFromCount(1999)), expected);
}

struct EntryCase {
  int arrival;  // the way the last town step went
  int x, y;
};
void PrintTo(const EntryCase& c, std::ostream* out) { *out << "arrived by " << c.arrival; }
class EntryPlace : public TownLoopTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryPlace, HeroStandsAtTheEdgeHeWalksInBy) {
  heroX = 300;
  heroY = 100;
  heroArrivalDir = GetParam().arrival;
  // A push against a wall turned him afterwards: the facing must not decide.
  heroFacing = GetParam().arrival == kDirRight ? kDirLeft : kDirRight;
  PlaceHeroAtEntry();
  EXPECT_EQ(heroX, GetParam().x);
  EXPECT_EQ(heroY, GetParam().y);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(TownLoop, EntryPlace, ::testing::Values(
    EntryCase{1, 304, 256},   // up: in by the bottom edge
    EntryCase{2, 304, 0},     // down: by the top edge
    EntryCase{3, 176, 128},   // right: by the left edge
    EntryCase{4, 432, 128},   // left: by the right edge
    EntryCase{0, 300, 100})); // no direction: stays
// clang-format on

}  // namespace
