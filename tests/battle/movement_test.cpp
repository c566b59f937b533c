// The assassins' turns: the chase, the strikes, the blows they let the hero
// land, and the random draws of one call.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle_test_support.h"
#include "game/battle/assassins.h"
#include "game/state.h"
#include "kit/script/script_device.h"

namespace {

using battletest::BattleTest;
using battletest::Place;

constexpr Place kNobody{-1, -1};

// One or more calls of MoveAssassins with assassin 0 (and perhaps 1) near
// the hero; every draw answers 0, so assassin 0 moves first and no blow lands.
struct MoveCase {
  std::string name;
  int axis;             // assassin 0's axis before
  Place assassin;       // assassin 0
  Place other;          // assassin 1, or kNobody
  Place hero;
  int heroMoveDir;
  int calls;
  Place after;          // assassin 0 after the calls
  int facing, axisAfter;
  std::vector<int> ranges;  // the n of every draw, in order
};
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }
class Chase : public BattleTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Chase, StepsStrikesOrStands) {
  const MoveCase& c = GetParam();
  script::ChooseRandom([](int) { return 0; });
  PlaceAssassin(0, c.assassin.x, c.assassin.y);
  if (!(c.other == kNobody)) PlaceAssassin(1, c.other.x, c.other.y);
  assassinAxis[0] = c.axis;
  assassinFacing[0] = kDirLeft;
  heroX = c.hero.x;
  heroY = c.hero.y;
  heroMoveDir = c.heroMoveDir;
  for (int n = 0; n < c.calls; ++n) MoveAssassins();
  EXPECT_EQ(AssassinPlaces()[0], c.after);
  EXPECT_EQ(assassinFacing[0], c.facing);
  EXPECT_EQ(assassinAxis[0], c.axisAfter);
  EXPECT_EQ(DrawnRanges(), c.ranges);
  EXPECT_EQ(assassinRetried, 0);
}

constexpr int U = kDirUp, D = kDirDown, R = kDirRight, L = kDirLeft;
// A strike draws the hero's roll, then the assassin's; a push towards the
// striker adds the hero's blow before them.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Assassins, Chase, ::testing::Values(
    //       name                              axis assassin     other        hero        push calls after        facing axis ranges
    MoveCase{"StepsRightAlongX",                 0, {240, 128}, kNobody,    {304, 128}, 0,   1, {248, 128}, R, 1, {2}},
    MoveCase{"StepsLeftAlongX",                  0, {400, 200}, kNobody,    {304, 128}, 0,   1, {392, 200}, L, 1, {2}},
    MoveCase{"StepsUpAlongY",                    1, {304, 200}, kNobody,    {304, 128}, 0,   1, {304, 192}, U, 0, {2}},
    MoveCase{"AlternatesItsAxes",                0, {240,  48}, kNobody,    {304, 128}, 0,   3, {256,  56}, R, 1, {2, 2, 2}},
    MoveCase{"LevelOnXTurnsToY",                 0, {304,  32}, kNobody,    {304, 128}, 0,   1, {304,  40}, D, 0, {2}},
    MoveCase{"LevelOnXAndTakenOnYStands",        0, {304,  32}, {304,  64}, {304, 160}, 0,   1, {304,  32}, L, 1, {2}},
    // The other assassin stands against the hero and strikes him.
    MoveCase{"TakenOnXAndLevelOnYStands",        0, {208, 128}, {240, 128}, {272, 128}, 0,   1, {208, 128}, L, 1, {2, 20, 15}},
    MoveCase{"NextTurnStartsAlongYRetriesX",     0, {208, 128}, {240, 128}, {272, 128}, 0,   2, {208, 128}, L, 0, {2, 20, 15, 2, 20, 15}},
    MoveCase{"StrikesAlongX",                    0, {272, 128}, kNobody,    {304, 128}, 0,   1, {272, 128}, R, 0, {2, 20, 15}},
    MoveCase{"LevelOnYRetriesAndStrikes",        1, {272, 128}, kNobody,    {304, 128}, 0,   1, {272, 128}, R, 0, {2, 20, 15}},
    MoveCase{"StrikesAgainNextFrame",            1, {272, 128}, kNobody,    {304, 128}, 0,   2, {272, 128}, R, 0, {2, 20, 15, 2, 20, 15}},
    MoveCase{"StrikesDownFrom16PxAside",         1, {320,  96}, kNobody,    {304, 128}, 0,   1, {320,  96}, D, 1, {2, 20, 15}},
    MoveCase{"DiagonalStepsThenStrikesDown",     0, {272,  96}, kNobody,    {304, 128}, 0,   2, {280,  96}, D, 1, {2, 2, 20, 15}},
    MoveCase{"PushTowardsItIsABlow",             0, {272, 128}, kNobody,    {304, 128}, L,   1, {272, 128}, R, 0, {2, 15, 20, 20, 15}},
    MoveCase{"PushUpAgainstOneAbove",            1, {304,  96}, kNobody,    {304, 128}, U,   1, {304,  96}, D, 1, {2, 15, 20, 20, 15}},
    MoveCase{"PushAnotherWayIsNoBlow",           0, {272, 128}, kNobody,    {304, 128}, U,   1, {272, 128}, R, 0, {2, 20, 15}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });
// clang-format on

// The draws of one frame: the first assassin, then turn by turn the hero's
// blow (when he pushed towards the striker) and the striker's blow.
TEST_F(BattleTest, DrawsOneFirstThenTwoPerBlowInTurnOrder) {
  struct Case {
    Place places[3];
    int heroMoveDir;
    int first;
    std::vector<int> ranges;
  };
  const Case cases[] = {
      // Left, right and above him; pushing right; assassin 1 (the right one) moves first.
      {{{272, 128}, {336, 128}, {304, 96}}, R, 1, {2, 15, 20, 20, 15, 20, 15, 20, 15}},
      // Two on his right, one above the other: one push is a blow against both.
      {{{336, 112}, {336, 144}, {176, 0}}, R, 0, {2, 15, 20, 20, 15, 15, 20, 20, 15}},
      // Nobody near: one draw.
      {{{176, 0}, {432, 256}, {176, 256}}, L, 2, {2}},
  };
  for (const Case& c : cases) {
    script::ChooseRandom([first = c.first](int n) { return n == 2 ? first : 0; });
    const size_t before = DrawnRanges().size();
    for (int k = 0; k < kAssassinCount; ++k) PlaceAssassin(k, c.places[k].x, c.places[k].y);
    assassinAxis[0] = assassinAxis[1] = 0;
    assassinAxis[2] = 1;
    heroMoveDir = c.heroMoveDir;
    MoveAssassins();
    std::vector<int> ranges = DrawnRanges();
    ranges.erase(ranges.begin(), ranges.begin() + static_cast<long>(before));
    EXPECT_EQ(ranges, c.ranges);
  }
}

TEST_F(BattleTest, AFelledAssassinIsDrawnHurtStrikesOnceMoreThenIsGone) {
  // The first assassin; the hero's blow lands (0 < 20); its own lands (0 < 15).
  AnswerInTurn({0, 0, 20, 0, 15});
  PlaceAssassin(0, 272, 128, 1);
  PlaceAssassin(1, 240, 128);  // behind it
  assassinFacing[0] = kDirRight;
  heroMoveDir = kDirLeft;
  MoveAssassins();
  EXPECT_EQ(assassinHealth[0], 0);
  EXPECT_EQ(gametest::IndexShownAt(272 + 16, 128 + 16, battletest::kIndexCount),
            battletest::kAssassinHurtBase + 6 + assassinStep[0]);
  EXPECT_EQ(HitSounds(), 1);
  EXPECT_EQ(heroHealth, 99);
  EXPECT_EQ(heroHurtBy[0], 1);  // for DrawHero
  EXPECT_EQ(heroBlocked[kDirLeft - 1], 1);
  EXPECT_EQ(AssassinPlaces()[1], (Place{248, 128}));  // it no longer stops the one behind

  const size_t before = DrawnRanges().size();
  heroHurtBy[0] = 0;
  MoveAssassins();
  EXPECT_EQ(DrawnRanges().size(), before + 1);  // only the first assassin
  EXPECT_EQ(AssassinPlaces()[0], (Place{272, 128}));
}

TEST_F(BattleTest, WithAllDeadACallStillDrawsAndClearsTheFlags) {
  KillAll();
  assassinBlocked[1][2] = 1;
  const size_t callsBefore = script::CallLog(true).size();
  MoveAssassins();
  EXPECT_EQ(DrawnRanges(), std::vector<int>{2});
  EXPECT_EQ(Blocked(1), (std::array<int, 4>{}));
  EXPECT_EQ(script::CallLog(true).size(), callsBefore + 1);  // the draw, nothing drawn
}

}  // namespace
