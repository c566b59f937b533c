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
#include "replay/game_state.h"
#include "tests/story/table_rows.h"
#include "tests/support/game_test.h"

namespace {

// One place of the 2-D roomGrid together with the handler a table must put there. Row and column
// index the grid directly, so {2, 2, X} means roomGrid[2][2] == X.
struct Cell {
  int row, column;
  RoomHandler handler;
};

// One call of one table: where the hero stands (code), the single story variable that matters
// (storyIndex and value), and what must come out (answer and cells). The name doubles as the
// GoogleTest parameter name, so it must be unique in the list and hold only letters, digits and
// underscores.
struct TableCase {
  std::string name;
  EventTable table;
  int code;
  int storyIndex;  // -1: nothing set
  int value;
  int answer;
  // Empty for the answers that open no building; the whole grid must then stay null. The order of
  // the entries does not matter, because they are copied into a grid before the comparison.
  std::vector<Cell> cells;  // exactly the cells written
};
// Cases print by name, not as a dump of their bytes (pointers included).
void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

// The three church rooms lie in column 2, from the entrance in row 2 up to the bishop in row 0.
// Only the bishop's handler changes with the chapter and stage, so it is the one parameter.
std::vector<Cell> Church(RoomHandler bishop) {
  return {{2, 2, ChurchEntranceRoom}, {1, 2, ChurchNaveRoom}, {0, 2, bishop}};
}
// A building of a single room, which takes the entrance cell (2, 2) itself.
std::vector<Cell> One(RoomHandler room) { return {{2, 2, room}}; }
// A building of an entrance at (2, 2) and one further room. The row and column belong to that
// second room: the inn passes 2, 1 and so lies left of its entrance, while badge house 3 passes 3,
// 2 and lies below it.
std::vector<Cell> Two(RoomHandler entrance, int row, int column, RoomHandler room) {
  return {{2, 2, entrance}, {row, column, room}};
}

// The rows shared by the day tables of chapters 1 to 3.
void AddInnAndGlitter(std::vector<TableCase>& cases, const char* table, EventTable fn) {
  // Puts the table's prefix before each name, so "ch1" and "inn" give "ch1_inn". Without the
  // prefix the three day tables would produce equal parameter names, which GoogleTest refuses.
  auto name = [&](const char* what) { return std::string(table) + "_" + what; };
  // kStoryInnRest picks the inn's second room: 0 gives InnRoomDay, 1 gives InnRoomRested. In both
  // cases the entrance is the same and the answer is 1.
  cases.push_back({name("inn"), fn, kBuildingInn, kStoryInnRest, 0, 1, Two(InnEntranceRoom, 2, 1, InnRoomDay)});
  cases.push_back({name("inn_rested"), fn, kBuildingInn, kStoryInnRest, 1, 1, Two(InnEntranceRoom, 2, 1, InnRoomRested)});
  // With a rest value that has no row the building stays shut: the answer is 0 and no cell is
  // written, not even the entrance.
  cases.push_back({name("inn_other"), fn, kBuildingInn, kStoryInnRest, 2, 0, {}});
  cases.push_back({name("glitter"), fn, kBuildingGlitterSpot, kStoryGlitterSpot, 0, 1, One(GlitterRoom)});
  cases.push_back({name("glitter_taken"), fn, kBuildingGlitterSpot, kStoryGlitterSpot, 1, 0, {}});
  // No story variable is named here, so all of them stay at 99 in the test; a cell without an
  // event must give 0 whatever they hold.
  cases.push_back({name("no_event_cell"), fn, kBuildingNone, -1, 0, 0, {}});
}

// Builds the full list anew on each call, once for the parameterized suite and once for the
// coverage test. GoogleTest evaluates the suite's list before any test runs, so the cases may hold
// only constants and function pointers and must not depend on game state that a fixture sets up.
std::vector<TableCase> AllCases() {
  // Cases that open a building expect 1 and list its rooms; the others list none. What a table
  // answers when no row fits differs: the prologue and ending tables give 2, the chapter and night
  // tables give 0. Copying a closed case from one table to another therefore means checking its
  // answer as well.
  std::vector<TableCase> cases = {
      {"prologue_church", PrologueTable, kBuildingChurch, -1, 0, 1, Church(BishopRoomPrologue)},
      {"prologue_church_any_stage", PrologueTable, kBuildingChurch, kStoryStage, 3, 1, Church(BishopRoomPrologue)},
      {"prologue_no_event_cell", PrologueTable, kBuildingNone, -1, 0, 2, {}},
      {"prologue_inn", PrologueTable, kBuildingInn, -1, 0, 2, {}},

      {"ch1_church_stage1", Chapter1Table, kBuildingChurch, kStoryStage, 1, 1, Church(BishopRoomWaiting)},
      {"ch1_church_stage2", Chapter1Table, kBuildingChurch, kStoryStage, 2, 1, Church(BishopRoomPrologueEnd)},
      {"ch1_church_stage3", Chapter1Table, kBuildingChurch, kStoryStage, 3, 1, Church(BishopRoomChapter1End)},
      {"ch1_church_stage0", Chapter1Table, kBuildingChurch, kStoryStage, 0, 0, {}},
      {"ch1_ring_hall", Chapter1Table, kBuildingRingHall, kStoryRingHall, 0, 1, One(RingHallRoom)},
      {"ch1_ring_hall_visited", Chapter1Table, kBuildingRingHall, kStoryRingHall, 1, 0, {}},
      {"ch1_first_pilgrim_house_first", Chapter1Table, kBuildingFirstPilgrimHouse, kStoryErrands, 0, 1, One(ErrandHouseFirst)},
      {"ch1_first_pilgrim_house_second", Chapter1Table, kBuildingFirstPilgrimHouse, kStoryErrands, 1, 1, One(ErrandHouseSecond)},
      {"ch1_first_pilgrim_house_done", Chapter1Table, kBuildingFirstPilgrimHouse, kStoryErrands, 2, 1, One(ErrandHouseDone)},
      {"ch1_first_pilgrim_house_out_of_turn", Chapter1Table, kBuildingFirstPilgrimHouse, kStoryErrands, 3, 0, {}},
      {"ch1_second_pilgrim_house", Chapter1Table, kBuildingSecondPilgrimHouse, kStoryErrands, 3, 1, One(ErrandHouseSecondPilgrim)},
      {"ch1_second_pilgrim_house_done", Chapter1Table, kBuildingSecondPilgrimHouse, kStoryErrands, 4, 1, One(ErrandHouseSecondPilgrimDone)},
      {"ch1_second_pilgrim_house_out_of_turn", Chapter1Table, kBuildingSecondPilgrimHouse, kStoryErrands, 2, 0, {}},
      {"ch1_third_pilgrim_house", Chapter1Table, kBuildingThirdPilgrimHouse, kStoryErrands, 5, 1, One(ErrandHouseThirdPilgrim)},
      {"ch1_third_pilgrim_house_done", Chapter1Table, kBuildingThirdPilgrimHouse, kStoryErrands, 6, 1, One(ErrandHouseThirdPilgrimDone)},
      {"ch1_third_pilgrim_house_out_of_turn", Chapter1Table, kBuildingThirdPilgrimHouse, kStoryErrands, 7, 0, {}},
      {"ch1_badge_house", Chapter1Table, kBuildingBadgeHouse1, kStoryBadgeHouses + 0, 0, 0, {}},
      {"ch1_smithy", Chapter1Table, kBuildingSmithy, kStoryChapter3Houses + 0, 1, 0, {}},

      {"ch2_church_stage1", Chapter2Table, kBuildingChurch, kStoryStage, 1, 1, Church(BishopRoomWaiting)},
      {"ch2_church_stage2", Chapter2Table, kBuildingChurch, kStoryStage, 2, 1, Church(BishopRoomChapter2Start)},
      {"ch2_church_stage3", Chapter2Table, kBuildingChurch, kStoryStage, 3, 1, Church(BishopRoomChapter2End)},
      {"ch2_church_stage4", Chapter2Table, kBuildingChurch, kStoryStage, 4, 0, {}},
      {"ch2_ring_hall", Chapter2Table, kBuildingRingHall, kStoryRingHall, 0, 1, One(RingHallRoom)},
      {"ch2_ring_hall_visited", Chapter2Table, kBuildingRingHall, kStoryRingHall, 3, 0, {}},
      {"ch2_first_pilgrim_house", Chapter2Table, kBuildingFirstPilgrimHouse, kStoryErrands, 0, 0, {}},
      {"ch2_badge_house1", Chapter2Table, kBuildingBadgeHouse1, kStoryBadgeHouses + 0, 0, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse1>, 1, 2, BadgeHouseRoom<kBuildingBadgeHouse1>)},
      {"ch2_badge_house1_done", Chapter2Table, kBuildingBadgeHouse1, kStoryBadgeHouses + 0, 1, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse1>, 1, 2, BadgeHouseDone<kBuildingBadgeHouse1>)},
      {"ch2_badge_house1_closed", Chapter2Table, kBuildingBadgeHouse1, kStoryBadgeHouses + 0, 2, 0, {}},
      {"ch2_badge_house2", Chapter2Table, kBuildingBadgeHouse2, kStoryBadgeHouses + 1, 0, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse2>, 2, 3, BadgeHouseRoom<kBuildingBadgeHouse2>)},
      {"ch2_badge_house2_done", Chapter2Table, kBuildingBadgeHouse2, kStoryBadgeHouses + 1, 1, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse2>, 2, 3, BadgeHouseDone<kBuildingBadgeHouse2>)},
      {"ch2_badge_house3", Chapter2Table, kBuildingBadgeHouse3, kStoryBadgeHouses + 2, 0, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse3>, 3, 2, BadgeHouseRoom<kBuildingBadgeHouse3>)},
      {"ch2_badge_house3_done", Chapter2Table, kBuildingBadgeHouse3, kStoryBadgeHouses + 2, 1, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse3>, 3, 2, BadgeHouseDone<kBuildingBadgeHouse3>)},
      {"ch2_badge_house4", Chapter2Table, kBuildingBadgeHouse4, kStoryBadgeHouses + 3, 0, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse4>, 2, 1, BadgeHouseRoom<kBuildingBadgeHouse4>)},
      {"ch2_badge_house4_done", Chapter2Table, kBuildingBadgeHouse4, kStoryBadgeHouses + 3, 1, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse4>, 2, 1, BadgeHouseDone<kBuildingBadgeHouse4>)},
      {"ch2_badge_house5", Chapter2Table, kBuildingBadgeHouse5, kStoryBadgeHouses + 4, 0, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse5>, 2, 3, BadgeHouseRoom<kBuildingBadgeHouse5>)},
      {"ch2_badge_house5_done", Chapter2Table, kBuildingBadgeHouse5, kStoryBadgeHouses + 4, 1, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse5>, 2, 3, BadgeHouseDone<kBuildingBadgeHouse5>)},
      {"ch2_badge_house6", Chapter2Table, kBuildingBadgeHouse6, kStoryBadgeHouses + 5, 0, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse6>, 1, 2, BadgeHouseRoom<kBuildingBadgeHouse6>)},
      {"ch2_badge_house6_done", Chapter2Table, kBuildingBadgeHouse6, kStoryBadgeHouses + 5, 1, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse6>, 1, 2, BadgeHouseDone<kBuildingBadgeHouse6>)},
      {"ch2_badge_house7", Chapter2Table, kBuildingBadgeHouse7, kStoryBadgeHouses + 6, 0, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse7>, 1, 2, BadgeHouseRoom<kBuildingBadgeHouse7>)},
      {"ch2_badge_house7_done", Chapter2Table, kBuildingBadgeHouse7, kStoryBadgeHouses + 6, 1, 1, Two(BadgeHouseEntrance<kBuildingBadgeHouse7>, 1, 2, BadgeHouseDone<kBuildingBadgeHouse7>)},
      {"ch2_badge_house7_closed", Chapter2Table, kBuildingBadgeHouse7, kStoryBadgeHouses + 6, 2, 0, {}},
      {"ch2_marked_house_closed", Chapter2Table, kBuildingMarkedHouse, kStoryMarkedHouse, 0, 0, {}},
      {"ch2_marked_house", Chapter2Table, kBuildingMarkedHouse, kStoryMarkedHouse, 1, 1, One(MarkedHouseRoom)},
      {"ch2_marked_house_done", Chapter2Table, kBuildingMarkedHouse, kStoryMarkedHouse, 2, 1, One(MarkedHouseDone)},
      {"ch2_marked_house_other", Chapter2Table, kBuildingMarkedHouse, kStoryMarkedHouse, 3, 0, {}},

      {"ch3_church_stage1", Chapter3Table, kBuildingChurch, kStoryStage, 1, 1, Church(BishopRoomWaiting)},
      {"ch3_church_stage2", Chapter3Table, kBuildingChurch, kStoryStage, 2, 1, Church(BishopRoomChapter3End)},
      {"ch3_church_stage3", Chapter3Table, kBuildingChurch, kStoryStage, 3, 0, {}},
      {"ch3_ring_hall_first", Chapter3Table, kBuildingRingHall, kStoryRingHall, 0, 1, One(RingHallFirstVisit)},
      {"ch3_ring_hall_hammer", Chapter3Table, kBuildingRingHall, kStoryRingHall, 1, 1, One(RingHallHammerRoom)},
      {"ch3_ring_hall_empty", Chapter3Table, kBuildingRingHall, kStoryRingHall, 2, 1, One(RingHallEmptyRoom)},
      {"ch3_ring_hall_after", Chapter3Table, kBuildingRingHall, kStoryRingHall, 3, 1, One(RingHallRoom)},
      {"ch3_ring_hall_other", Chapter3Table, kBuildingRingHall, kStoryRingHall, 4, 0, {}},
      {"ch3_smithy_closed", Chapter3Table, kBuildingSmithy, kStoryChapter3Houses + 0, 0, 0, {}},
      {"ch3_smithy", Chapter3Table, kBuildingSmithy, kStoryChapter3Houses + 0, 1, 1, Two(ChapterThreeEntrance<kBuildingSmithy>, 2, 3, ChapterThreeRoom<kBuildingSmithy>)},
      {"ch3_smithy_done", Chapter3Table, kBuildingSmithy, kStoryChapter3Houses + 0, 2, 1, Two(ChapterThreeEntrance<kBuildingSmithy>, 2, 3, ChapterThreeDone<kBuildingSmithy>)},
      {"ch3_witness_house", Chapter3Table, kBuildingWitnessHouse, kStoryChapter3Houses + 1, 1, 1, Two(ChapterThreeEntrance<kBuildingWitnessHouse>, 2, 1, ChapterThreeRoom<kBuildingWitnessHouse>)},
      {"ch3_witness_house_done", Chapter3Table, kBuildingWitnessHouse, kStoryChapter3Houses + 1, 2, 1, Two(ChapterThreeEntrance<kBuildingWitnessHouse>, 2, 1, ChapterThreeDone<kBuildingWitnessHouse>)},
      {"ch3_witness_house_visited", Chapter3Table, kBuildingWitnessHouse, kStoryChapter3Houses + 1, 3, 0, {}},
      {"ch3_locked_house", Chapter3Table, kBuildingLockedHouse, kStoryChapter3Houses + 2, 1, 1, One(ChapterThreeRoom<kBuildingLockedHouse>)},
      {"ch3_locked_house_done", Chapter3Table, kBuildingLockedHouse, kStoryChapter3Houses + 2, 2, 1, One(ChapterThreeDone<kBuildingLockedHouse>)},
      {"ch3_locked_house_closed", Chapter3Table, kBuildingLockedHouse, kStoryChapter3Houses + 2, 0, 0, {}},
      {"ch3_badge_house", Chapter3Table, kBuildingBadgeHouse3, kStoryBadgeHouses + 2, 0, 0, {}},
      {"ch3_first_pilgrim_house", Chapter3Table, kBuildingFirstPilgrimHouse, kStoryErrands, 0, 0, {}},

      {"ending_church", EndingTable, kBuildingChurch, -1, 0, 1, Church(BishopRoomEnding)},
      {"ending_church_any_stage", EndingTable, kBuildingChurch, kStoryStage, 2, 1, Church(BishopRoomEnding)},
      {"ending_no_event_cell", EndingTable, kBuildingNone, -1, 0, 2, {}},
      {"ending_inn", EndingTable, kBuildingInn, kStoryInnRest, 0, 2, {}},

      {"night_church", NightTable, kBuildingChurch, -1, 0, 1, Church(BishopRoomNight)},
      {"night_church_any_stage", NightTable, kBuildingChurch, kStoryStage, 3, 1, Church(BishopRoomNight)},
      {"night_inn", NightTable, kBuildingInn, kStoryInnRest, 0, 1, Two(InnEntranceRoom, 2, 1, InnRoomNight)},
      {"night_inn_resting", NightTable, kBuildingInn, kStoryInnRest, 1, 0, {}},
      {"night_ring_hall", NightTable, kBuildingRingHall, kStoryRingHall, 0, 1, One(RingHallRoom)},
      {"night_ring_hall_visited", NightTable, kBuildingRingHall, kStoryRingHall, 1, 0, {}},
      {"night_glitter", NightTable, kBuildingGlitterSpot, kStoryGlitterSpot, 0, 0, {}},
      {"night_first_pilgrim_house", NightTable, kBuildingFirstPilgrimHouse, kStoryErrands, 0, 0, {}},
      {"night_no_event_cell", NightTable, kBuildingNone, -1, 0, 0, {}},
  };
  // Adds the inn, glitter and no-event cases of the three day tables. The night table is left out
  // of this helper because its inn opens InnRoomNight, closes at rest value 1, and its glitter
  // spot answers 0; its cases are spelled out in the list above.
  AddInnAndGlitter(cases, "ch1", Chapter1Table);
  AddInnAndGlitter(cases, "ch2", Chapter2Table);
  AddInnAndGlitter(cases, "ch3", Chapter3Table);
  return cases;
}

// A town cell that holds `code`.
std::pair<int, int> CellWithCode(int code) {
  // Searches row by row and stops at the first match, so a code held by several cells is tested
  // from the topmost, leftmost one.
  for (int row = 0; row < kTownSize; ++row) {
    for (int column = 0; column < kTownSize; ++column) {
      if (townEvents[row][column] == code) return {row, column};
    }
  }
  // ADD_FAILURE marks the test as failed but lets it run on, so a pair must still be returned; {0,
  // 0} merely keeps the indices within the town.
  ADD_FAILURE() << "no town cell holds code " << code;
  return {0, 0};
}

// Joins the game fixture with GoogleTest's parameter interface, so each TableCase runs as a test
// of its own with its own set-up.
class EventTables : public gametest::GameTest, public ::testing::WithParamInterface<TableCase> {};

// Places the hero, sets the story variables, calls the table directly and compares both the answer
// and the grid. For "ch1_church_stage2" the stage is 2 and everything else 99; the answer must be
// 1 and column 2 must hold the entrance, the nave and BishopRoomPrologueEnd.
TEST_P(EventTables, AnswerAndCellsWritten) {
  const TableCase& c = GetParam();
  // The tables take no arguments and find the building through the hero's town cell, so this must
  // come before the call. The pair is row first, column second, matching the order in the tie.
  std::tie(heroTownRow, heroTownCol) = CellWithCode(c.code);
  // Every story variable off the row's value, so only the named one decides.
  for (int& value : storyVars) value = 99;
  // With storyIndex -1 even the named variable stays at 99. That is how "prologue_church" shows
  // that the church opens at a stage no row mentions, next to the any_stage case with stage 3.
  if (c.storyIndex >= 0) storyVars[c.storyIndex] = c.value;

  EXPECT_EQ(c.table(), c.answer);

  // Starts with null handlers and fills in only the case's cells. The comparison below covers the
  // whole grid, so a handler written to a wrong place fails twice: once where it is missing and
  // once where it should not be. This also needs roomGrid to be empty before the table runs.
  RoomHandler expected[kRoomGridSize][kRoomGridSize] = {};
  for (const Cell& cell : c.cells) expected[cell.row][cell.column] = cell.handler;
  for (int row = 0; row < kRoomGridSize; ++row) {
    for (int column = 0; column < kRoomGridSize; ++column) {
      EXPECT_EQ(roomGrid[row][column], expected[row][column]) << "cell (" << row << "," << column << ")";
    }
  }
}

// The case name ends the test's name, as in EveryRow/EventTables.AnswerAndCellsWritten/ch1_inn, so
// a single row can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(EveryRow, EventTables, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// Every row the tables answer with rooms, found by driving them, is one of the
// cases above: a row without its case (one put into the wrong table, say) is
// checked for its ways alone.
using EventTableCases = gametest::GameTest;

// Works from the tables towards the cases: for each row found by driving the tables it looks for a
// case with the same table, the same building code and exactly the same rooms. The story value is
// not compared, so two rows that open the same rooms for one code are both covered by a single
// case.
TEST_F(EventTableCases, CoverEveryRowOfEveryTable) {
  const std::vector<TableCase> cases = AllCases();
  std::vector<std::string> caseTables;
  for (const TableCase& c : cases) {
    // The rows name their table by text while the cases hold a function pointer. Setting
    // eventTable and reading the game state back turns the pointer into that text. The names are
    // collected beforehand, at the same index as their case, so the search below does not depend
    // on what eventTable holds later.
    eventTable = c.table;
    caseTables.push_back(replay::ReadGameState().table);
  }
  for (const tablerows::TableRow& row : tablerows::EveryTableRow()) {
    bool covered = false;
    // Ends at the first case that fits, because covered would otherwise be overwritten by the next
    // candidate.
    for (size_t k = 0; k < cases.size() && !covered; ++k) {
      const TableCase& c = cases[k];
      // Cases of closed buildings are passed over, since the rows sought here are those that
      // answer with rooms.
      if (caseTables[k] != row.table || c.code != row.code || c.answer != kEventEnter) continue;
      // Compared as whole grids, so a case with one room too many or too few does not count. A new
      // grid for each case keeps cells of the previous candidate out.
      tablerows::Grid cells{};
      for (const Cell& cell : c.cells) cells[cell.row][cell.column] = cell.handler;
      covered = cells == row.cells;
    }
    // EXPECT rather than ASSERT, so one run lists every uncovered row instead of stopping at the
    // first.
    EXPECT_TRUE(covered) << tablerows::RowName(row) << ": no case of EveryRow writes its rooms";
  }
}

// A table writes only its row's cells: what an earlier answer left stays.
using EventTablesGrid = gametest::GameTest;
using SelectChapterTableTest = gametest::GameTest;

TEST_F(EventTablesGrid, KeepsCellsItsRowDoesNotName) {
  // Starts from zero here, not from 99 as in the suite above; the only variable this test then
  // changes is the stage, which selects the waiting bishop.
  std::memset(storyVars, 0, sizeof storyVars);
  // The church row writes (2, 2), (1, 2) and (0, 2), so (2, 1) lies outside it and shows whether
  // the table clears the grid first. It must not: callers cannot count on a table to remove old
  // rooms.
  roomGrid[2][1] = InnRoomDay;  // left behind by the inn
  std::tie(heroTownRow, heroTownCol) = CellWithCode(kBuildingChurch);
  storyVars[kStoryStage] = 1;
  EXPECT_EQ(Chapter1Table(), 1);
  EXPECT_EQ(roomGrid[2][1], InnRoomDay);
  EXPECT_EQ(roomGrid[0][2], BishopRoomWaiting);
}

// Chapters 1 to 3 replace whatever table was set, be it the night's or the prologue's. Chapters 0
// and 4 have no day table, so the current one must survive.
TEST_F(SelectChapterTableTest, FollowsTheChapterAndKeepsTheTableOtherwise) {
  // In the rows for chapters 0 and 4 before and after are equal, so a switch to some default table
  // would show as a failure. NightTable and EndingTable are used there so that both kinds of table
  // are seen to be kept.
  const struct {
    int chapter;
    EventTable before, after;
  } cases[] = {
      {1, NightTable, Chapter1Table}, {2, NightTable, Chapter2Table}, {3, NightTable, Chapter3Table},
      {0, NightTable, NightTable},    {4, EndingTable, EndingTable},  {1, PrologueTable, Chapter1Table},
  };
  for (const auto& c : cases) {
    // The chapter variable and the table in force are the two inputs of SelectChapterTable; both
    // are set afresh for each row, so no row depends on the one before it.
    storyVars[kStoryChapter] = c.chapter;
    eventTable = c.before;
    SelectChapterTable();
    EXPECT_EQ(eventTable, c.after) << "chapter " << c.chapter;
  }
}

}  // namespace
