// Shared pieces of the battle tests: a fixture that starts the kit with
// picture sheets and the hit sound, and puts the fight back to its start.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/support/game_test.h"

namespace battletest {

// Assassin sheets show indices 0-7, their hurt pictures 8-15; the hero's
// 16-23 and 24-31; room tiles 32 on.
constexpr int kAssassinHurtBase = 8;
constexpr int kHeroBase = 16;
constexpr int kHeroHurtBase = 24;
constexpr int kRoomTileBase = 32;
constexpr int kIndexCount = 64;

struct Place {
  int x, y;
  bool operator==(const Place&) const = default;
};

// Every game global starts at its start value; the hero stands in the middle.
class BattleTest : public gametest::GameTest {
 protected:
  void SetUp() override;

  // Assassin k at (x, y) with the given health (facing down).
  static void PlaceAssassin(int k, int x, int y, int health = 25);
  static void KillAll();
  static std::vector<Place> AssassinPlaces();
  static std::array<int, 4> Blocked(int k);  // assassin k's four flags
  static std::array<int, 4> HeroBlocked();
  static int HitSounds();  // hit sounds started
  // RandomUpTo answers these in turn, then `otherwise`.
  static void AnswerInTurn(std::vector<int> answers, int otherwise = 0);
  static std::vector<int> DrawnRanges();  // the n of every draw, in order

};

}  // namespace battletest
