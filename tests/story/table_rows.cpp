#include "tests/story/table_rows.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "game/rooms/room_loop.h"
#include "game/story/event_tables.h"
#include "game/town/town_layers.h"
#include "replay/game_state.h"
#include "replay/state_diff.h"

namespace tablerows {

namespace {

// A value no row's condition tests, and the largest any story variable takes
// in play (the money, the most, starts at 200 and only falls).
constexpr int kUntested = -1;
constexpr int kLargestStoryValue = 255;

// The first town cell of each building code, the empty code left out.
std::vector<std::array<int, 2>> Doorsteps() {
  std::vector<std::array<int, 2>> cells;
  std::vector<int> codes;
  for (int row = 0; row < kTownSize; ++row) {
    for (int column = 0; column < kTownSize; ++column) {
      const int code = townEvents[row][column];
      if (code == kBuildingNone || std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
      codes.push_back(code);
      cells.push_back({row, column});
    }
  }
  return cells;
}

// What the table writes into an empty grid under the story as it stands;
// false when it answers no row.
bool Answer(EventTable table, Grid& cells) {
  ClearRoomGrid();
  if (table() != kEventEnter) return false;
  for (int row = 0; row < kRoomGridSize; ++row) {
    std::copy(std::begin(roomGrid[row]), std::end(roomGrid[row]), cells[row].begin());
  }
  return true;
}

}  // namespace

std::vector<TableRow> EveryTableRow() {
#define TABLE(table) table,
  const EventTable tables[] = {FOR_EACH_EVENT_TABLE(TABLE)};
#undef TABLE
  std::vector<TableRow> rows;
  for (EventTable table : tables) {
    eventTable = table;
    const std::string name = replay::ReadGameState().table;
    for (const auto& [townRow, townColumn] : Doorsteps()) {
      heroTownRow = townRow;
      heroTownCol = townColumn;
      const int code = townEvents[townRow][townColumn];
      const size_t first = rows.size();
      auto note = [&](int storyIndex, int value) {
        Grid cells;
        if (!Answer(table, cells)) return;
        const bool seen = std::any_of(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(),
                                      [&cells](const TableRow& row) { return row.cells == cells; });
        if (!seen) rows.push_back({name, code, storyIndex, value, cells});
      };
      // The rows that always hold, then each story variable at each value
      // alone: every condition is one variable's value.
      std::fill(std::begin(storyVars), std::end(storyVars), kUntested);
      note(kAnyStory, 0);
      for (int index = 0; index < kStoryVarCount; ++index) {
        for (int value = 0; value <= kLargestStoryValue; ++value) {
          std::fill(std::begin(storyVars), std::end(storyVars), kUntested);
          storyVars[index] = value;
          note(index, value);
        }
      }
    }
  }
  return rows;
}

std::string RowName(const TableRow& row) {
  const char* building = BuildingName(row.code);
  std::string name = row.table + ", " + (building ? building : "building code " + std::to_string(row.code));
  if (row.storyIndex == kAnyStory) return name + " whatever the story";
  return name + " with storyVars[" + replay::StoryIndexName(row.storyIndex) + "] == " + std::to_string(row.value);
}

}  // namespace tablerows
