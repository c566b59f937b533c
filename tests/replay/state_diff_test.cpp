// What a failing golden prints: only the lines that differ, story entries by
// the names of their indices, people by theirs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/state.h"
#include "game/story/people.h"
#include "replay/game_state.h"
#include "replay/state_diff.h"

namespace {

// Builds one known state, alters a copy, turns both into text with StateText and checks the lines
// StateDifferences answers. The comparison works on text alone, with the expected side first, so
// the later tests can also hand it hand-written lines. SomeState is the shared starting point: the
// expected values quoted in the case table come from here, so changing a number here means
// changing those lines too.
replay::GameState SomeState() {
  replay::GameState state;
  state.exit = 1;
  state.frames = 1200;
  state.clockMs = 64000;
  state.townCol = 7;
  state.townRow = 9;
  state.roomX = 304;
  state.roomY = 128;
  state.facing = kDirDown;
  state.health = 100;
  state.dayCount = 321;
  state.table = "Chapter1Table";
  state.shown = "town";
  // Everyone faces up, which is written as 1, so each changed person reads "expected 1".
  state.people.assign(kPersonCount, kDirUp);
  state.story.assign(kStoryVarCount, 0);
  state.story[kStoryMoney] = 200;
  // Five records, so that a change at index 2 leaves a tail short enough to be quoted whole: 40 41
  // 50 against 42 41 50.
  state.records = {3, 12, 40, 41, 50};
  return state;
}

struct DiffCase {
  const char* name;
  // Gets a fresh copy of SomeState, so the changes of one case never add up with those of another.
  std::function<void(replay::GameState&)> change;
  // The whole answer in order; empty when nothing differs.
  std::vector<std::string> lines;
};

TEST(StateDiff, PrintsOnlyTheLinesThatDifferWithStoryEntriesAndPeopleByName) {
  // clang-format off
  const DiffCase cases[] = {
      {"same", [](replay::GameState&) {}, {}},
      {"frames and the table",
       [](replay::GameState& s) { s.frames = 1201; s.table = "NightTable"; },
       {"frames expected 1200, got 1201", "table expected Chapter1Table, got NightTable"}},
      {"the town cell", [](replay::GameState& s) { s.townRow = 10; }, {"town expected 7 9, got 7 10"}},
      {"the exit", [](replay::GameState& s) { s.exit.reset(); }, {"exit expected 1, got none"}},
      {"named story entries",
       [](replay::GameState& s) { s.story[kStoryMoney] = 150; s.story[kStoryChapter] = 2; },
       {"story[kStoryMoney] expected 200, got 150", "story[kStoryChapter] expected 0, got 2"}},
      {"entries of a named run",
       [](replay::GameState& s) {
         s.story[kStoryInventory] = 1;
         // kInventorySlots is 7, so this is the run's last slot, printed as the run's name + 6;
         // the first slot has the bare name with no offset.
         s.story[kStoryInventory + kInventorySlots - 1] = 4;
         s.story[kStoryBadgeHouses + 2] = 1;
         // The last of three houses, entry 33, still printed by name. One further, in the next
         // case, is entry 34, which belongs to no named run and so gets its bare number.
         s.story[kStoryChapter3Houses + kChapter3HouseCount - 1] = 2;
       },
       {"story[kStoryInventory] expected 0, got 1", "story[kStoryInventory + 6] expected 0, got 4",
        "story[kStoryBadgeHouses + 2] expected 0, got 1", "story[kStoryChapter3Houses + 2] expected 0, got 2"}},
      {"entries without a name",
       [](replay::GameState& s) { s.story[kStoryRingHall + 1] = 5; s.story[kStoryChapter3Houses + kChapter3HouseCount] = 6; },
       {"story[11] expected 0, got 5", "story[34] expected 0, got 6"}},
      {"the room shown", [](replay::GameState& s) { s.shown = "BishopRoomWaiting"; },
       {"shown expected town, got BishopRoomWaiting"}},
      {"people by name",
       [](replay::GameState& s) { s.people[kPersonBishop] = kDirDown; s.people[kPersonRecluse] = kDirLeft; },
       {"people[kPersonBishop] expected 1, got 2", "people[kPersonRecluse] expected 1, got 4"}},
      {"a short people line",
       [](replay::GameState& s) { s.people.pop_back(); },
       {"people expected " + std::to_string(kPersonCount) + " entries, got " + std::to_string(kPersonCount - 1)}},
      {"a short story line",
       [](replay::GameState& s) { s.story.pop_back(); },
       {"story expected 41 entries, got 40"}},
      {"a record that differs",
       [](replay::GameState& s) { s.records[2] = 42; },
       {"records[2] expected 40, got 42; from there expected 40 41 50, got 42 41 50"}},
      {"a record more",
       [](replay::GameState& s) { s.records.push_back(60); },
       {"records[5] on: expected (nothing), got 60", "records expected 5 entries, got 6"}},
  };
  // clang-format on
  const std::string expected = replay::StateText(SomeState());
  for (const DiffCase& c : cases) {
    replay::GameState got = SomeState();
    c.change(got);
    EXPECT_EQ(replay::StateDifferences(expected, replay::StateText(got)), c.lines) << c.name;
  }
}

// Lines are paired by their first word, not by position: with the clock line gone, health still
// meets health and only clock is reported. An empty text counts as having no lines at all.
TEST(StateDiff, ALineMissingOnEitherSideIsNamed) {
  const std::string full = "frames 5\nclock 9\nhealth 100\n";
  const std::string shorter = "frames 5\nhealth 100\n";
  EXPECT_EQ(replay::StateDifferences(full, shorter), std::vector<std::string>{"clock expected 9, got (no line)"});
  EXPECT_EQ(replay::StateDifferences(shorter, full), std::vector<std::string>{"clock expected (no line), got 9"});
  EXPECT_EQ(replay::StateDifferences("", "frames 5\n"), std::vector<std::string>{"frames expected (no line), got 5"});
}

TEST(StateDiff, AManyRecordsDifferenceQuotesEightFromTheFirst) {
  replay::GameState expected = SomeState(), got = SomeState();
  // Ten records remain from the first difference at index 1, two more than are quoted, so both
  // lists stop after eight and end in "...". Both sides hold eleven records, so no line about the
  // number of entries follows.
  expected.records = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  got.records = {1, 20, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(replay::StateDifferences(replay::StateText(expected), replay::StateText(got)),
            std::vector<std::string>{"records[1] expected 2, got 20; from there expected 2 3 4 5 6 7 8 9 ..., "
                                     "got 20 3 4 5 6 7 8 9 ..."});
}

}  // namespace
