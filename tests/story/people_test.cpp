// The people table: a push turns that person alone, and a new game puts every
// facing back as the game data starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/rooms/contacts.h"
#include "game/state.h"
#include "game/story/people.h"
#include "tests/support/game_reset.h"
#include "tests/support/game_test.h"

namespace {

using People = gametest::GameTest;

TEST_F(People, APushTurnsThatPersonAloneAndANewGamePutsEveryFacingBack) {
  gametest::StartKit();
  const std::vector<int> start(std::begin(personFacing), std::end(personFacing));
  std::vector<int> expected = start;
  for (int person = 0; person < kPersonCount; ++person) {
    // A push from the side, so that the person turns away from its start.
    const NpcRecord& record = people[person];
    const int push = start[person] == kDirRight ? kDirLeft : kDirRight;
    heroX = push == kDirRight ? record.x - kCellSize : record.x + kCellSize;
    heroY = record.y;
    heroBumpDir = push;
    EXPECT_EQ(DrawNpcRecord(record), 1) << "person " << person;
    expected[person] = push;
    EXPECT_EQ(std::vector<int>(std::begin(personFacing), std::end(personFacing)), expected) << "person " << person;
  }
  gametest::ResetGameGlobals();
  EXPECT_EQ(std::vector<int>(std::begin(personFacing), std::end(personFacing)), start);
  EndKit();
}

}  // namespace
