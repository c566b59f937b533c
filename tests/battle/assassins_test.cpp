// The assassins' contacts, their drawing and the blows on both sides.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "battle_test_support.h"
#include "game/battle/assassins.h"
#include "game/state.h"

namespace {

using battletest::BattleTest;
using Flags = std::array<int, 4>;  // up, down, right, left

// ---- Contacts ----------------------------------------------------------------------

// Square B at (dx, dy) from square A, and the side of A it stands against.
struct ContactCase {
  int dx, dy;
  // Seen from A: B at (32, 0) gives kDirRight, as B stands to the right of A. A shared corner, a
  // gap or an overlap gives 0.
  int side;  // direction code; 0 none
};
void PrintTo(const ContactCase& c, std::ostream* out) { *out << "(" << c.dx << "," << c.dy << ")"; }

// The flag for a direction code sits at code - 1, so code 3 gives {0, 0, 1, 0}. Code 0 leaves all
// four clear, which is what the cases without contact expect.
Flags FlagOf(int side) {
  Flags flags{};
  if (side != 0) flags[static_cast<size_t>(side - 1)] = 1;
  return flags;
}

// One table of positions serves three tests, each with a different pair as A and B, so the contact
// rule must be the same for all of them.
class Contact : public BattleTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(Contact, AssassinAgainstTheHero) {
  const ContactCase& c = GetParam();
  PlaceAssassin(0, 240, 96);
  heroX = 240 + c.dx;
  heroY = 96 + c.dy;
  // 9 is no direction code, so the cases that expect 0 also show that the call writes the value
  // when nothing touches.
  assassinTouchDir = 9;
  AssassinTouchTests(0);
  EXPECT_EQ(assassinTouchDir, c.side);
  EXPECT_EQ(Blocked(0), FlagOf(c.side));
  // The hero's own flags are left alone here; HeroBlockByAssassin sets those, as a test below
  // checks.
  EXPECT_EQ(HeroBlocked(), Flags{});
}

TEST_P(Contact, AssassinAgainstAnother) {
  const ContactCase& c = GetParam();
  PlaceAssassin(0, 240, 96);
  PlaceAssassin(1, 240 + c.dx, 96 + c.dy);
  // Far from both assassins, whose squares reach no further than (280, 128), so the touch
  // direction has to come out 0 and only the other assassin can set flags.
  heroX = 432;
  heroY = 256;
  AssassinTouchTests(0);
  EXPECT_EQ(assassinTouchDir, 0);
  EXPECT_EQ(Blocked(0), FlagOf(c.side));
  EXPECT_EQ(Blocked(1), Flags{});  // set in its own turn only
}

TEST_P(Contact, HeroAgainstAnAssassin) {
  const ContactCase& c = GetParam();
  // The hero is A this time, so the assassin is placed by the offset and the expected side is the
  // hero's.
  PlaceAssassin(0, heroX + c.dx, heroY + c.dy);
  HeroBlockByAssassin(0);
  EXPECT_EQ(HeroBlocked(), FlagOf(c.side));
  EXPECT_EQ(Blocked(0), Flags{});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Assassins, Contact, ::testing::Values(
    ContactCase{ 32,   0, kDirRight}, ContactCase{ 32,  24, kDirRight}, ContactCase{ 32, -24, kDirRight},
    ContactCase{-32,   0, kDirLeft},  ContactCase{-32,  31, kDirLeft},
    ContactCase{  0,  32, kDirDown},  ContactCase{-24,  32, kDirDown},
    ContactCase{  0, -32, kDirUp},    ContactCase{ 31, -32, kDirUp},
    ContactCase{ 32,  32, 0},         ContactCase{-32, -32, 0},          // corners
    ContactCase{ 40,   0, 0},         ContactCase{  0, -40, 0},          // a gap
    ContactCase{ 16,   8, 0},         ContactCase{  0,   0, 0}));        // overlaps
// clang-format on

TEST_F(BattleTest, OthersOnTwoSidesSetBothFlagsAndTheDeadBlockNothing) {
  PlaceAssassin(0, 240, 96);
  PlaceAssassin(1, 272, 96);  // right
  PlaceAssassin(2, 240, 128);  // below
  AssassinTouchTests(0);
  EXPECT_EQ(Blocked(0), (Flags{0, 1, 1, 0}));

  // Cleared by hand so that the flags read below come from the second call: right is set again,
  // while down stays 0 because the assassin below has no health.
  assassinBlocked[0][1] = assassinBlocked[0][2] = 0;
  assassinHealth[2] = 0;
  AssassinTouchTests(0);
  EXPECT_EQ(Blocked(0), (Flags{0, 0, 1, 0}));
}

// ---- Drawing -------------------------------------------------------------------------

struct DrawCase {
  int facing, step, hurt;
  // Pictures come in pairs by facing, in the order down, up, left, right, with the step added:
  // left with step 1 is 4 + 1 = 5. Hurt pictures follow the same order from kHurt on.
  int shown;  // index of the picture shown
};
void PrintTo(const DrawCase& c, std::ostream* out) {
  *out << "facing " << c.facing << " step " << c.step << " hurt " << c.hurt;
}
class Drawing : public BattleTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(Drawing, PictureByFacingAndStepHurtWithTheHitSound) {
  const DrawCase& c = GetParam();
  PlaceAssassin(1, 208, 64);
  assassinFacing[1] = c.facing;
  assassinStep[1] = c.step;
  assassinHurt[1] = c.hurt;
  DrawAssassin(1);
  // The pixel 16 in from the corner is the middle of the 32-pixel square, and its colour tells
  // which picture was drawn.
  EXPECT_EQ(gametest::IndexShownAt(208 + 16, 64 + 16, battletest::kIndexCount), c.shown);
  // hurt is 0 or 1, so it is also the number of hit sounds expected. Drawing then clears the flag,
  // so one blow is shown and heard once.
  EXPECT_EQ(HitSounds(), c.hurt);
  EXPECT_EQ(assassinHurt[1], 0);
}

constexpr int kHurt = battletest::kAssassinHurtBase;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Assassins, Drawing, ::testing::Values(
    DrawCase{kDirDown,  0, 0, 0},  DrawCase{kDirDown,  1, 0, 1},
    DrawCase{kDirUp,    0, 0, 2},  DrawCase{kDirUp,    1, 0, 3},
    DrawCase{kDirLeft,  0, 0, 4},  DrawCase{kDirLeft,  1, 0, 5},
    DrawCase{kDirRight, 0, 0, 6},  DrawCase{kDirRight, 1, 0, 7},
    DrawCase{kDirUp,    1, 1, kHurt + 3}, DrawCase{kDirRight, 0, 1, kHurt + 6},
    // Mended: a facing outside 1-4 shows the down pictures.
    DrawCase{0, 1, 0, 1}, DrawCase{5, 0, 1, kHurt + 0}, DrawCase{-3, 0, 0, 0}));
// clang-format on

// ---- Blows -----------------------------------------------------------------------------

TEST_F(BattleTest, BlowsLandAtTheirOddsOverManyDraws) {
  constexpr int kDraws = 42000;
  int assassinHits = 0, heroHits = 0;
  // Twice as many points as blows, so health can't reach zero, and the points lost must equal the
  // blows landed.
  assassinHealth[0] = heroHealth = 2 * kDraws;
  for (int n = 0; n < kDraws; ++n) {
    // The flag goes in as 1, meaning a blow is struck, and stays 1 only if the blow lands. It must
    // be set again each round, and adding it up counts the landed blows.
    assassinHurt[0] = 1;
    AssassinTakeHit(0);
    assassinHits += assassinHurt[0];
    heroHurtBy[0] = 1;
    HeroTakeHit(0);
    heroHits += heroHurtBy[0];
  }
  // Four standard deviations either side.
  EXPECT_NEAR(assassinHits / double(kDraws), 25.0 / 42, 0.0096);
  // The standard deviation is sqrt(5/14 * 9/14 / 42000), about 0.00234, and four of them make
  // 0.0094.
  EXPECT_NEAR(heroHits / double(kDraws), 5.0 / 14, 0.0094);
  EXPECT_EQ(assassinHealth[0], 2 * kDraws - assassinHits);  // one point a landed blow
  EXPECT_EQ(heroHealth, 2 * kDraws - heroHits);
}

// Every pair of rolls once: the hero's blow lands in 200 of the 336 (25/42),
// the assassin's in 120 (5/14); the defender's roll is drawn first.
TEST_F(BattleTest, BlowsLandInExactlyTheirShareOfAllRollPairs) {
  std::vector<int> answers;
  for (int a = 0; a <= 15; ++a) {
    for (int h = 0; h <= 20; ++h) answers.insert(answers.end(), {a, h});
  }
  // The second half serves the assassin's blows, where the hero defends, so his roll h comes first
  // in each pair.
  for (int h = 0; h <= 20; ++h) {
    for (int a = 0; a <= 15; ++a) answers.insert(answers.end(), {h, a});
  }
  AnswerInTurn(answers);
  int assassinHits = 0, heroHits = 0;
  assassinHealth[0] = heroHealth = 1000;
  // 16 * 21 blows at two draws each use up exactly the first half of the answers. Another number
  // of draws would shift the pairs of the second loop.
  for (int pair = 0; pair < 16 * 21; ++pair) {
    assassinHurt[0] = 1;
    AssassinTakeHit(0);
    assassinHits += assassinHurt[0];
  }
  for (int pair = 0; pair < 16 * 21; ++pair) {
    heroHurtBy[1] = 1;
    HeroTakeHit(1);
    heroHits += heroHurtBy[1];
  }
  // The attacker must roll strictly higher: 20 + 19 + ... + 5 = 200 here and 15 + 14 + ... + 1 =
  // 120 below. If the 16 ties landed too, the counts would be 216 and 136.
  EXPECT_EQ(assassinHits, 200);
  EXPECT_EQ(heroHits, 120);
  EXPECT_EQ(assassinHealth[0], 800);
  EXPECT_EQ(heroHealth, 880);
  std::vector<int> ranges = DrawnRanges();
  // The counts rest on the order of the draws, so the first pair is checked to be assassin then
  // hero, and the last pair hero then assassin.
  EXPECT_EQ(std::vector<int>(ranges.begin(), ranges.begin() + 2), (std::vector<int>{15, 20}));
  EXPECT_EQ(std::vector<int>(ranges.end() - 2, ranges.end()), (std::vector<int>{20, 15}));
}

TEST_F(BattleTest, HealthStopsAtZero) {
  assassinHealth[0] = 0;
  heroHealth = 0;
  int landed = 0;
  for (int n = 0; n < 200; ++n) {
    assassinHurt[0] = 1;
    AssassinTakeHit(0);
    heroHurtBy[2] = 1;
    HeroTakeHit(2);
    landed += assassinHurt[0] + heroHurtBy[2];
  }
  // Without a landed blow the two checks below would pass without testing anything.
  ASSERT_GT(landed, 0);
  EXPECT_EQ(assassinHealth[0], 0);
  EXPECT_EQ(heroHealth, 0);
}

}  // namespace
