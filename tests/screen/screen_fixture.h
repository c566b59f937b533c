// The fixture of the story suite: a scratch folder to work in, the kit
// started as the game starts it, and ways to look at what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/game_test_support.h"

class StoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Calls logged from now on (draws included).
  void MarkCalls();
  std::vector<std::string> CallsSinceMark() const;

  gametest::ScratchFolder folder;

 private:
  size_t callMark = 0;
};

// A box of the screen, right and bottom edges excluded.
struct Box {
  int x, y, width, height;
};
bool AnyLit(bool front, const Box& box);  // any pixel not black
std::vector<uint16_t> Pixels(bool front, const Box& box);  // row by row
// How often `name` comes in `calls`.
int CountOf(const std::vector<std::string>& calls, const std::string& name);
