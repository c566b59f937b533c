// Every row of the six event tables, and the defaults around them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/room_handlers.h"
#include "game/town/town_layers.h"
#include "tests/support/game_test.h"

namespace {

struct Cell {
  int row, column;
  RoomHandler handler;
};

struct TableCase {
  std::string name;
  EventTable table;
  int code;
  int storyIndex;  // -1: nothing set
  int value;
  int answer;
  std::vector<Cell> cells;  // exactly the cells written
};
// Cases print by name, not as a dump of their bytes (pointers included).
void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

std::vector<Cell> Church(RoomHandler bishop) {
  return {{2, 2, ChurchEntranceRoom}, {1, 2, ChurchNaveRoom}, {0, 2, bishop}};
}
std::vector<Cell> One(RoomHandler room) { return {{2, 2, room}}; }
std::vector<Cell> Two(RoomHandler entrance, int row, int column, RoomHandler room) {
  return {{2, 2, entrance}, {row, column, room}};
}

// The rows shared by the day tables of chapters 1 to 3.
void AddInnAndGlitter(std::vector<TableCase>& cases, const char* table, EventTable fn) {
  auto name = [&](const char* what) { return std::string(table) + "_" + what; };
  cases.push_back({name("inn"), fn, 1, kStoryInnRest, 0, 1, Two(InnEntranceRoom, 2, 1, InnRoomDay)});
  cases.push_back({name("inn_rested"), fn, 1, kStoryInnRest, 1, 1, Two(InnEntranceRoom, 2, 1, InnRoomRested)});
  cases.push_back({name("inn_other"), fn, 1, kStoryInnRest, 2, 0, {}});
  cases.push_back({name("glitter"), fn, 4, kStoryGlitterSpot, 0, 1, One(GlitterRoom)});
  cases.push_back({name("glitter_taken"), fn, 4, kStoryGlitterSpot, 1, 0, {}});
  cases.push_back({name("no_event_cell"), fn, 0, -1, 0, 0, {}});
}

std::vector<TableCase> AllCases() {
  std::vector<TableCase> cases = {
      {"prologue_church", PrologueTable, -1, -1, 0, 1, Church(BishopRoomPrologue)},
      {"prologue_church_any_stage", PrologueTable, -1, kStoryStage, 3, 1, Church(BishopRoomPrologue)},
      {"prologue_no_event_cell", PrologueTable, 0, -1, 0, 2, {}},
      {"prologue_inn", PrologueTable, 1, -1, 0, 2, {}},

      {"ch1_church_stage1", Chapter1Table, -1, kStoryStage, 1, 1, Church(BishopRoomWaiting)},
      {"ch1_church_stage2", Chapter1Table, -1, kStoryStage, 2, 1, Church(BishopRoomPrologueEnd)},
      {"ch1_church_stage3", Chapter1Table, -1, kStoryStage, 3, 1, Church(BishopRoomChapter1End)},
      {"ch1_church_stage0", Chapter1Table, -1, kStoryStage, 0, 0, {}},
      {"ch1_ring_hall", Chapter1Table, 2, kStoryRingHall, 0, 1, One(RingHallRoom)},
      {"ch1_ring_hall_visited", Chapter1Table, 2, kStoryRingHall, 1, 0, {}},
      {"ch1_errand6_first", Chapter1Table, 6, kStoryErrands, 0, 1, One(ErrandHouseFirst)},
      {"ch1_errand6_second", Chapter1Table, 6, kStoryErrands, 1, 1, One(ErrandHouseSecond)},
      {"ch1_errand6_done", Chapter1Table, 6, kStoryErrands, 2, 1, One(ErrandHouseDone)},
      {"ch1_errand6_out_of_turn", Chapter1Table, 6, kStoryErrands, 3, 0, {}},
      {"ch1_errand7", Chapter1Table, 7, kStoryErrands, 3, 1, One(ErrandHouse7)},
      {"ch1_errand7_done", Chapter1Table, 7, kStoryErrands, 4, 1, One(ErrandHouse7Done)},
      {"ch1_errand7_out_of_turn", Chapter1Table, 7, kStoryErrands, 2, 0, {}},
      {"ch1_errand8", Chapter1Table, 8, kStoryErrands, 5, 1, One(ErrandHouse8)},
      {"ch1_errand8_done", Chapter1Table, 8, kStoryErrands, 6, 1, One(ErrandHouse8Done)},
      {"ch1_errand8_out_of_turn", Chapter1Table, 8, kStoryErrands, 7, 0, {}},
      {"ch1_badge_house", Chapter1Table, 10, 18, 0, 0, {}},
      {"ch1_house23", Chapter1Table, 23, 31, 1, 0, {}},

      {"ch2_church_stage1", Chapter2Table, -1, kStoryStage, 1, 1, Church(BishopRoomWaiting)},
      {"ch2_church_stage2", Chapter2Table, -1, kStoryStage, 2, 1, Church(BishopRoomChapter2Start)},
      {"ch2_church_stage3", Chapter2Table, -1, kStoryStage, 3, 1, Church(BishopRoomChapter2End)},
      {"ch2_church_stage4", Chapter2Table, -1, kStoryStage, 4, 0, {}},
      {"ch2_ring_hall", Chapter2Table, 2, kStoryRingHall, 0, 1, One(RingHallRoom)},
      {"ch2_ring_hall_visited", Chapter2Table, 2, kStoryRingHall, 3, 0, {}},
      {"ch2_errand6", Chapter2Table, 6, kStoryErrands, 0, 0, {}},
      {"ch2_house10", Chapter2Table, 10, 18, 0, 1, Two(BadgeHouseEntrance<10>, 1, 2, BadgeHouseRoom<10>)},
      {"ch2_house10_done", Chapter2Table, 10, 18, 1, 1, Two(BadgeHouseEntrance<10>, 1, 2, BadgeHouseDone<10>)},
      {"ch2_house10_closed", Chapter2Table, 10, 18, 2, 0, {}},
      {"ch2_house11", Chapter2Table, 11, 19, 0, 1, Two(BadgeHouseEntrance<11>, 2, 3, BadgeHouseRoom<11>)},
      {"ch2_house11_done", Chapter2Table, 11, 19, 1, 1, Two(BadgeHouseEntrance<11>, 2, 3, BadgeHouseDone<11>)},
      {"ch2_house12", Chapter2Table, 12, 20, 0, 1, Two(BadgeHouseEntrance<12>, 3, 2, BadgeHouseRoom<12>)},
      {"ch2_house12_done", Chapter2Table, 12, 20, 1, 1, Two(BadgeHouseEntrance<12>, 3, 2, BadgeHouseDone<12>)},
      {"ch2_house13", Chapter2Table, 13, 21, 0, 1, Two(BadgeHouseEntrance<13>, 2, 1, BadgeHouseRoom<13>)},
      {"ch2_house13_done", Chapter2Table, 13, 21, 1, 1, Two(BadgeHouseEntrance<13>, 2, 1, BadgeHouseDone<13>)},
      {"ch2_house14", Chapter2Table, 14, 22, 0, 1, Two(BadgeHouseEntrance<14>, 2, 3, BadgeHouseRoom<14>)},
      {"ch2_house14_done", Chapter2Table, 14, 22, 1, 1, Two(BadgeHouseEntrance<14>, 2, 3, BadgeHouseDone<14>)},
      {"ch2_house15", Chapter2Table, 15, 23, 0, 1, Two(BadgeHouseEntrance<15>, 1, 2, BadgeHouseRoom<15>)},
      {"ch2_house15_done", Chapter2Table, 15, 23, 1, 1, Two(BadgeHouseEntrance<15>, 1, 2, BadgeHouseDone<15>)},
      {"ch2_house16", Chapter2Table, 16, 24, 0, 1, Two(BadgeHouseEntrance<16>, 1, 2, BadgeHouseRoom<16>)},
      {"ch2_house16_done", Chapter2Table, 16, 24, 1, 1, Two(BadgeHouseEntrance<16>, 1, 2, BadgeHouseDone<16>)},
      {"ch2_house16_closed", Chapter2Table, 16, 24, 2, 0, {}},
      {"ch2_house17_closed", Chapter2Table, 17, kStoryHouse17, 0, 0, {}},
      {"ch2_house17", Chapter2Table, 17, kStoryHouse17, 1, 1, One(House17Room)},
      {"ch2_house17_done", Chapter2Table, 17, kStoryHouse17, 2, 1, One(House17Done)},
      {"ch2_house17_other", Chapter2Table, 17, kStoryHouse17, 3, 0, {}},

      {"ch3_church_stage1", Chapter3Table, -1, kStoryStage, 1, 1, Church(BishopRoomWaiting)},
      {"ch3_church_stage2", Chapter3Table, -1, kStoryStage, 2, 1, Church(BishopRoomChapter3End)},
      {"ch3_church_stage3", Chapter3Table, -1, kStoryStage, 3, 0, {}},
      {"ch3_ring_hall_first", Chapter3Table, 2, kStoryRingHall, 0, 1, One(RingHallFirstVisit)},
      {"ch3_ring_hall_hammer", Chapter3Table, 2, kStoryRingHall, 1, 1, One(RingHallHammerRoom)},
      {"ch3_ring_hall_empty", Chapter3Table, 2, kStoryRingHall, 2, 1, One(RingHallEmptyRoom)},
      {"ch3_ring_hall_after", Chapter3Table, 2, kStoryRingHall, 3, 1, One(RingHallRoom)},
      {"ch3_ring_hall_other", Chapter3Table, 2, kStoryRingHall, 4, 0, {}},
      {"ch3_house23_closed", Chapter3Table, 23, 31, 0, 0, {}},
      {"ch3_house23", Chapter3Table, 23, 31, 1, 1, Two(ChapterThreeEntrance<23>, 2, 3, ChapterThreeRoom<23>)},
      {"ch3_house23_done", Chapter3Table, 23, 31, 2, 1, Two(ChapterThreeEntrance<23>, 2, 3, ChapterThreeDone<23>)},
      {"ch3_house24", Chapter3Table, 24, 32, 1, 1, Two(ChapterThreeEntrance<24>, 2, 1, ChapterThreeRoom<24>)},
      {"ch3_house24_done", Chapter3Table, 24, 32, 2, 1, Two(ChapterThreeEntrance<24>, 2, 1, ChapterThreeDone<24>)},
      {"ch3_house24_visited", Chapter3Table, 24, 32, 3, 0, {}},
      {"ch3_house25", Chapter3Table, 25, 33, 1, 1, One(ChapterThreeRoom<25>)},
      {"ch3_house25_done", Chapter3Table, 25, 33, 2, 1, One(ChapterThreeDone<25>)},
      {"ch3_house25_closed", Chapter3Table, 25, 33, 0, 0, {}},
      {"ch3_badge_house", Chapter3Table, 12, 20, 0, 0, {}},
      {"ch3_errand6", Chapter3Table, 6, kStoryErrands, 0, 0, {}},

      {"ending_church", EndingTable, -1, -1, 0, 1, Church(BishopRoomEnding)},
      {"ending_church_any_stage", EndingTable, -1, kStoryStage, 2, 1, Church(BishopRoomEnding)},
      {"ending_no_event_cell", EndingTable, 0, -1, 0, 2, {}},
      {"ending_inn", EndingTable, 1, kStoryInnRest, 0, 2, {}},

      {"night_church", NightTable, -1, -1, 0, 1, Church(BishopRoomNight)},
      {"night_church_any_stage", NightTable, -1, kStoryStage, 3, 1, Church(BishopRoomNight)},
      {"night_inn", NightTable, 1, kStoryInnRest, 0, 1, Two(InnEntranceRoom, 2, 1, InnRoomNight)},
      {"night_inn_resting", NightTable, 1, kStoryInnRest, 1, 0, {}},
      {"night_ring_hall", NightTable, 2, kStoryRingHall, 0, 1, One(RingHallRoom)},
      {"night_ring_hall_visited", NightTable, 2, kStoryRingHall, 1, 0, {}},
      {"night_glitter", NightTable, 4, kStoryGlitterSpot, 0, 0, {}},
      {"night_errand6", NightTable, 6, kStoryErrands, 0, 0, {}},
      {"night_no_event_cell", NightTable, 0, -1, 0, 0, {}},
  };
  AddInnAndGlitter(cases, "ch1", Chapter1Table);
  AddInnAndGlitter(cases, "ch2", Chapter2Table);
  AddInnAndGlitter(cases, "ch3", Chapter3Table);
  return cases;
}

// A town cell that holds `code`.
std::pair<int, int> CellWithCode(int code) {
  for (int row = 0; row < kTownSize; ++row) {
    for (int column = 0; column < kTownSize; ++column) {
      if (townEvents[row][column] == code) return {row, column};
    }
  }
  ADD_FAILURE() << "no town cell holds code " << code;
  return {0, 0};
}

class EventTables : public gametest::GameTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(EventTables, AnswerAndCellsWritten) {
  const TableCase& c = GetParam();
  std::tie(heroTownRow, heroTownCol) = CellWithCode(c.code);
  // Every story variable off the row's value, so only the named one decides.
  for (int& value : storyVars) value = 99;
  if (c.storyIndex >= 0) storyVars[c.storyIndex] = c.value;

  EXPECT_EQ(c.table(), c.answer);

  RoomHandler expected[kRoomGridSize][kRoomGridSize] = {};
  for (const Cell& cell : c.cells) expected[cell.row][cell.column] = cell.handler;
  for (int row = 0; row < kRoomGridSize; ++row) {
    for (int column = 0; column < kRoomGridSize; ++column) {
      EXPECT_EQ(roomGrid[row][column], expected[row][column]) << "cell (" << row << "," << column << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, EventTables, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// A table writes only its row's cells: what an earlier answer left stays.
using EventTablesGrid = gametest::GameTest;
using SelectChapterTableTest = gametest::GameTest;

TEST_F(EventTablesGrid, KeepsCellsItsRowDoesNotName) {
  std::memset(storyVars, 0, sizeof storyVars);
  roomGrid[2][1] = InnRoomDay;  // left behind by the inn
  std::tie(heroTownRow, heroTownCol) = CellWithCode(-1);
  storyVars[kStoryStage] = 1;
  EXPECT_EQ(Chapter1Table(), 1);
  EXPECT_EQ(roomGrid[2][1], InnRoomDay);
  EXPECT_EQ(roomGrid[0][2], BishopRoomWaiting);
}

TEST_F(SelectChapterTableTest, FollowsTheChapterAndKeepsTheTableOtherwise) {
  const struct {
    int chapter;
    EventTable before, after;
  } cases[] = {
      {1, NightTable, Chapter1Table}, {2, NightTable, Chapter2Table}, {3, NightTable, Chapter3Table},
      {0, NightTable, NightTable},    {4, EndingTable, EndingTable},  {1, PrologueTable, Chapter1Table},
  };
  for (const auto& c : cases) {
    storyVars[kStoryChapter] = c.chapter;
    eventTable = c.before;
    SelectChapterTable();
    EXPECT_EQ(eventTable, c.after) << "chapter " << c.chapter;
  }
}

}  // namespace
