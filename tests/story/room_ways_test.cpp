// The ways between the rooms of each event-table row: every open door and
// passage of every room the row writes leads to a cell the same row writes,
// every cell it writes is reached from the entrance, and from each a way leads
// back to it. A door into a cell the row leaves empty is refused in play, a
// room no way reaches is never shown, and one without a way back shuts the
// hero in for good: none of them shows in any other test.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/rooms/contacts.h"
#include "game/state.h"
#include "game/story/room_handlers.h"
#include "game/story/story_rooms.h"
#include "game/town/town_layers.h"
#include "tests/story/table_rows.h"
#include "tests/support/game_test.h"

namespace {

using tablerows::Grid;

std::string CellText(int row, int column) {
  return "(" + std::to_string(row) + "," + std::to_string(column) + ")";
}

bool Writes(const Grid& cells, int row, int column) {
  return row >= 0 && row < kRoomGridSize && column >= 0 && column < kRoomGridSize && cells[row][column] != nullptr;
}

// The StoryRoom that handlerRooms gives the handler; -1 for none.
int RoomOf(RoomHandler handler) {
  for (const HandlerRoom& row : handlerRooms) {
    if (row.handler == handler) return row.room;
  }
  return -1;
}

// Every way of the row's rooms that leads nowhere, every room no way reaches
// and every room reached that no way leads back from, each naming the room
// and its cell.
std::vector<std::string> WaysThatLeadNowhere(const Grid& cells) {
  const char* const sideNames[] = {"top", "bottom", "right", "left"};  // sides 1-4
  std::vector<std::string> faults;
  std::array<std::array<std::string, kRoomGridSize>, kRoomGridSize> names;
  std::array<std::array<std::vector<std::pair<int, int>>, kRoomGridSize>, kRoomGridSize> waysOn;
  for (int row = 0; row < kRoomGridSize; ++row) {
    for (int column = 0; column < kRoomGridSize; ++column) {
      if (!Writes(cells, row, column)) continue;
      const int room = RoomOf(cells[row][column]);
      if (room < 0 || room >= kStoryRoomCount) {
        faults.push_back("the handler at " + CellText(row, column) + " has no room of storyRooms in handlerRooms");
        continue;
      }
      const RoomPlan& plan = storyRooms[room];
      names[row][column] = std::string("room ") + storyRoomNames[room] + " at " + CellText(row, column);
      for (const auto& [side, way] : {std::pair{plan.doorSide, "door"}, std::pair{plan.passageSide, "passage"}}) {
        if (side == 0) continue;
        if (side < kDirUp || side > kDirLeft) {
          faults.push_back(names[row][column] + ": its " + way + " is on side " + std::to_string(side) + ", no side");
          continue;
        }
        const DoorPlace& place = doorPlaces[side - 1];
        const int nextRow = row + place.rowStep, nextColumn = column + place.columnStep;
        if (Writes(cells, nextRow, nextColumn)) {
          waysOn[row][column].push_back({nextRow, nextColumn});
        } else {
          faults.push_back(names[row][column] + ": its " + sideNames[side - 1] + " " + way + " leads to " +
                           CellText(nextRow, nextColumn) + ", where the row writes no room");
        }
      }
    }
  }
  std::array<std::array<bool, kRoomGridSize>, kRoomGridSize> reached{};
  std::vector<std::pair<int, int>> queue;
  if (Writes(cells, kRoomEntrance, kRoomEntrance)) {
    reached[kRoomEntrance][kRoomEntrance] = true;
    queue.push_back({kRoomEntrance, kRoomEntrance});
  } else {
    faults.push_back("no room at the entrance " + CellText(kRoomEntrance, kRoomEntrance));
  }
  for (size_t next = 0; next < queue.size(); ++next) {
    for (const auto& [row, column] : waysOn[queue[next].first][queue[next].second]) {
      if (reached[row][column]) continue;
      reached[row][column] = true;
      queue.push_back({row, column});
    }
  }
  // The rooms from which the ways lead back to the entrance, found outward from it.
  std::array<std::array<bool, kRoomGridSize>, kRoomGridSize> leadsBack{};
  leadsBack[kRoomEntrance][kRoomEntrance] = true;
  for (bool grew = true; grew;) {
    grew = false;
    for (int row = 0; row < kRoomGridSize; ++row) {
      for (int column = 0; column < kRoomGridSize; ++column) {
        if (leadsBack[row][column]) continue;
        for (const auto& [nextRow, nextColumn] : waysOn[row][column]) {
          if (leadsBack[nextRow][nextColumn]) leadsBack[row][column] = grew = true;
        }
      }
    }
  }
  for (int row = 0; row < kRoomGridSize; ++row) {
    for (int column = 0; column < kRoomGridSize; ++column) {
      if (names[row][column].empty()) continue;
      if (!reached[row][column]) {
        faults.push_back(names[row][column] + ": no door or passage leads to it from the entrance " +
                         CellText(kRoomEntrance, kRoomEntrance));
      } else if (!leadsBack[row][column]) {
        faults.push_back(names[row][column] + ": no door or passage leads from it back to the entrance " +
                         CellText(kRoomEntrance, kRoomEntrance));
      }
    }
  }
  return faults;
}

using RoomWays = gametest::GameTest;

TEST_F(RoomWays, EveryRowOfEveryTableLeadsFromTheEntranceToEachOfItsRoomsAndBackAndNowhereElse) {
  for (const tablerows::TableRow& row : tablerows::EveryTableRow()) {
    for (const std::string& fault : WaysThatLeadNowhere(row.cells)) {
      ADD_FAILURE() << tablerows::RowName(row) << ": " << fault;
    }
  }
}

// The faults the rule finds, on rows of the tests' own made from real rooms.
void NoSuchRoom() {}

struct WaysCase {
  const char* name;
  std::vector<std::pair<std::array<int, 2>, RoomHandler>> cells;
  std::vector<std::string> faults;
};
void PrintTo(const WaysCase& c, std::ostream* out) { *out << c.name; }
class RoomWaysOfARow : public RoomWays, public ::testing::WithParamInterface<WaysCase> {};

TEST_P(RoomWaysOfARow, NameEachRoomAndCellThatBreaksTheRule) {
  Grid cells{};
  for (const auto& [cell, handler] : GetParam().cells) cells[cell[0]][cell[1]] = handler;
  EXPECT_EQ(WaysThatLeadNowhere(cells), GetParam().faults);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RoomWaysOfARow,
    ::testing::Values(
        WaysCase{"church", {{{2, 2}, ChurchEntranceRoom}, {{1, 2}, ChurchNaveRoom}, {{0, 2}, BishopRoomWaiting}}, {}},
        WaysCase{"door_to_an_empty_cell",
                 {{{2, 2}, BadgeHouseEntrance<kBuildingBadgeHouse1>}},
                 {"room kRoomBadgeEntrance1 at (2,2): its top door leads to (1,2), where the row writes no room"}},
        WaysCase{"room_without_a_way_back",
                 {{{2, 2}, BadgeHouseEntrance<kBuildingBadgeHouse1>}, {{1, 2}, GlitterRoom}},
                 {"room kRoomGlitterSpot at (1,2): no door or passage leads from it back to the entrance (2,2)"}},
        WaysCase{"room_no_way_reaches",
                 {{{2, 2}, RingHallRoom}, {{0, 0}, GlitterRoom}},
                 {"room kRoomGlitterSpot at (0,0): no door or passage leads to it from the entrance (2,2)"}},
        WaysCase{"no_entrance",
                 {{{0, 2}, ChurchEntranceRoom}},
                 {"room kRoomChurchEntrance at (0,2): its top door leads to (-1,2), where the row writes no room",
                  "no room at the entrance (2,2)",
                  "room kRoomChurchEntrance at (0,2): no door or passage leads to it from the entrance (2,2)"}},
        WaysCase{"handler_without_a_room",
                 {{{2, 2}, RingHallRoom}, {{2, 3}, NoSuchRoom}},
                 {"the handler at (2,3) has no room of storyRooms in handlerRooms"}}),
    [](const ::testing::TestParamInfo<WaysCase>& info) { return std::string(info.param.name); });

}  // namespace
