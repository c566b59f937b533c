// Every row of every event table, found by driving the tables themselves: at
// the doorstep of each building of the town, under each story state that makes
// a table answer with rooms, what it writes into an empty roomGrid.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/state.h"

namespace tablerows {

using Grid = std::array<std::array<RoomHandler, kRoomGridSize>, kRoomGridSize>;

constexpr int kAnyStory = -1;  // storyIndex of a row that holds whatever the story

struct TableRow {
  std::string table;  // the table's name, as the state text gives it
  int code;           // the building
  int storyIndex;     // storyVars[storyIndex] == value selects the row; or kAnyStory
  int value;
  Grid cells;         // the rooms it writes; nullptr where it writes none
};

// Each row once per table and building. Leaves the game's globals changed.
std::vector<TableRow> EveryTableRow();

// "Chapter2Table, kBuildingBadgeHouse1 with storyVars[18] == 0".
std::string RowName(const TableRow& row);

}  // namespace tablerows
