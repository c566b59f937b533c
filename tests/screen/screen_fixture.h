// The fixture of the title, message and status window tests: the kit
// started as the game starts it, and ways to look at what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/game_test.h"

class SceneTest : public gametest::GameTest {
 protected:
  void SetUp() override;
  // Calls logged from now on (draws included).
  void MarkCalls();
  std::vector<std::string> CallsSinceMark() const;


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
