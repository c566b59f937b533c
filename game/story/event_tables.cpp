/*
 * Matches the building code of the town cell under the hero, together with the story counters, to
 * the room handlers that go into roomGrid. Each table function hands its row groups to
 * AnswerFromRows, which writes the cells of the first row that holds and returns kEventEnter, or
 * returns the table's own default when none does. The rows are constant and all progress is in
 * storyVars, so a room handler changes what a building holds by moving a counter and then calling
 * RebuildRooms. SelectChapterTable points eventTable at the table of the current chapter.
 */
#include "game/story/event_tables.h"

#include "game/state.h"
#include "game/story/room_handlers.h"
#include "game/town/town_layers.h"

namespace {

// Goes in the storyIndex column. AnswerFromRows tests for it before it reads storyVars, so -1 is
// never used as an index and the row's value is ignored.
constexpr int kNoCondition = -1;  // a row that always holds
constexpr int kCellsPerRow = 3;   // the church writes the most: three cells

struct CellWrite {
  int row;
  int column;
  RoomHandler handler;  // nullptr ends the row's list
};

// One row: the building code, the condition storyVars[storyIndex] == value,
// and the cells written, the entrance (2,2) first.
struct EventRow {
  int code;
  int storyIndex;
  // Compared for equality, not as a threshold, so a counter value without a row leaves the
  // building unmatched: the church in chapter 1 has rows for stages 1 to 3, and at stage 0 the
  // table answers its default.
  int value;
  CellWrite cells[kCellsPerRow];
};

struct EventRowGroup {
  const EventRow* rows;
  int count;
};

// clang-format off
#define CHURCH(bishop) {{2, 2, ChurchEntranceRoom}, {1, 2, ChurchNaveRoom}, {0, 2, bishop}}
#define ONE_ROOM(room) {{2, 2, room}, {}, {}}
#define TWO_ROOMS(entrance, row, column, room) {{2, 2, entrance}, {row, column, room}, {}}
// The house code is a template argument and so must be a compile-time constant. The handlers are
// instantiated explicitly in another source file; a code without its instantiations there fails at
// link time.
#define BADGE_HOUSE(house, row, column, room) TWO_ROOMS(BadgeHouseEntrance<house>, row, column, room<house>)
#define CHAPTER3_HOUSE(house, row, column, room) TWO_ROOMS(ChapterThreeEntrance<house>, row, column, room<house>)

//  code                         condition                     cells written
const EventRow prologueRows[] = {
  {kBuildingChurch,             kNoCondition,              0,  CHURCH(BishopRoomPrologue)},
};

// InnkeeperEvent sets the counter to 1 just for its RebuildRooms call and then back to 0. The
// second row therefore serves that one rebuild, and the next entry finds InnRoomDay again.
const EventRow innDayRows[] = {
  {kBuildingInn,                kStoryInnRest,             0,  TWO_ROOMS(InnEntranceRoom, 2, 1, InnRoomDay)},
  {kBuildingInn,                kStoryInnRest,             1,  TWO_ROOMS(InnEntranceRoom, 2, 1, InnRoomRested)},
};

const EventRow ringHallClosedRows[] = {
  {kBuildingRingHall,           kStoryRingHall,            0,  ONE_ROOM(RingHallRoom)},
};

const EventRow glitterRows[] = {
  {kBuildingGlitterSpot,        kStoryGlitterSpot,         0,  ONE_ROOM(GlitterRoom)},
};

// ErrandDoneEvent rebuilds at 2, 4 or 6 and leaves the counter at 3, 5 or 7. After the first
// pilgrim's errand, for example, the rebuild at 2 installs ErrandHouseDone around the hero; at 3
// that house has no row any more and the second pilgrim's house has one.
const EventRow chapter1Rows[] = {
  {kBuildingChurch,             kStoryStage,               1,  CHURCH(BishopRoomWaiting)},
  {kBuildingChurch,             kStoryStage,               2,  CHURCH(BishopRoomPrologueEnd)},
  {kBuildingChurch,             kStoryStage,               3,  CHURCH(BishopRoomChapter1End)},
  {kBuildingFirstPilgrimHouse,  kStoryErrands,             0,  ONE_ROOM(ErrandHouseFirst)},
  {kBuildingFirstPilgrimHouse,  kStoryErrands,             1,  ONE_ROOM(ErrandHouseSecond)},
  {kBuildingFirstPilgrimHouse,  kStoryErrands,             2,  ONE_ROOM(ErrandHouseDone)},
  {kBuildingSecondPilgrimHouse, kStoryErrands,             3,  ONE_ROOM(ErrandHouseSecondPilgrim)},
  {kBuildingSecondPilgrimHouse, kStoryErrands,             4,  ONE_ROOM(ErrandHouseSecondPilgrimDone)},
  {kBuildingThirdPilgrimHouse,  kStoryErrands,             5,  ONE_ROOM(ErrandHouseThirdPilgrim)},
  {kBuildingThirdPilgrimHouse,  kStoryErrands,             6,  ONE_ROOM(ErrandHouseThirdPilgrimDone)},
};

// Each badge house has a counter of its own, so the seven can be done in any order. Both rows of a
// house name the same inner cell, so that the done handler replaces the earlier one. The marked
// house has no row while its counter is 0.
const EventRow chapter2Rows[] = {
  {kBuildingChurch,             kStoryStage,               1,  CHURCH(BishopRoomWaiting)},
  {kBuildingChurch,             kStoryStage,               2,  CHURCH(BishopRoomChapter2Start)},
  {kBuildingChurch,             kStoryStage,               3,  CHURCH(BishopRoomChapter2End)},
  {kBuildingBadgeHouse1,        kStoryBadgeHouses + 0,     0,  BADGE_HOUSE(kBuildingBadgeHouse1, 1, 2, BadgeHouseRoom)},
  {kBuildingBadgeHouse1,        kStoryBadgeHouses + 0,     1,  BADGE_HOUSE(kBuildingBadgeHouse1, 1, 2, BadgeHouseDone)},
  {kBuildingBadgeHouse2,        kStoryBadgeHouses + 1,     0,  BADGE_HOUSE(kBuildingBadgeHouse2, 2, 3, BadgeHouseRoom)},
  {kBuildingBadgeHouse2,        kStoryBadgeHouses + 1,     1,  BADGE_HOUSE(kBuildingBadgeHouse2, 2, 3, BadgeHouseDone)},
  {kBuildingBadgeHouse3,        kStoryBadgeHouses + 2,     0,  BADGE_HOUSE(kBuildingBadgeHouse3, 3, 2, BadgeHouseRoom)},
  {kBuildingBadgeHouse3,        kStoryBadgeHouses + 2,     1,  BADGE_HOUSE(kBuildingBadgeHouse3, 3, 2, BadgeHouseDone)},
  {kBuildingBadgeHouse4,        kStoryBadgeHouses + 3,     0,  BADGE_HOUSE(kBuildingBadgeHouse4, 2, 1, BadgeHouseRoom)},
  {kBuildingBadgeHouse4,        kStoryBadgeHouses + 3,     1,  BADGE_HOUSE(kBuildingBadgeHouse4, 2, 1, BadgeHouseDone)},
  {kBuildingBadgeHouse5,        kStoryBadgeHouses + 4,     0,  BADGE_HOUSE(kBuildingBadgeHouse5, 2, 3, BadgeHouseRoom)},
  {kBuildingBadgeHouse5,        kStoryBadgeHouses + 4,     1,  BADGE_HOUSE(kBuildingBadgeHouse5, 2, 3, BadgeHouseDone)},
  {kBuildingBadgeHouse6,        kStoryBadgeHouses + 5,     0,  BADGE_HOUSE(kBuildingBadgeHouse6, 1, 2, BadgeHouseRoom)},
  {kBuildingBadgeHouse6,        kStoryBadgeHouses + 5,     1,  BADGE_HOUSE(kBuildingBadgeHouse6, 1, 2, BadgeHouseDone)},
  {kBuildingBadgeHouse7,        kStoryBadgeHouses + 6,     0,  BADGE_HOUSE(kBuildingBadgeHouse7, 1, 2, BadgeHouseRoom)},
  {kBuildingBadgeHouse7,        kStoryBadgeHouses + 6,     1,  BADGE_HOUSE(kBuildingBadgeHouse7, 1, 2, BadgeHouseDone)},
  {kBuildingMarkedHouse,        kStoryMarkedHouse,         1,  ONE_ROOM(MarkedHouseRoom)},
  {kBuildingMarkedHouse,        kStoryMarkedHouse,         2,  ONE_ROOM(MarkedHouseDone)},
};

// The hall's counter goes from 0 to 1 after the first visit, to 2 for the rebuild once the hammer
// is taken, and then to 3. RingHallHammerRoom also sets the house counters to 1, the lowest value
// with a row here, which is what opens the houses.
const EventRow chapter3Rows[] = {
  {kBuildingChurch,             kStoryStage,               1,  CHURCH(BishopRoomWaiting)},
  {kBuildingChurch,             kStoryStage,               2,  CHURCH(BishopRoomChapter3End)},
  {kBuildingRingHall,           kStoryRingHall,            0,  ONE_ROOM(RingHallFirstVisit)},
  {kBuildingRingHall,           kStoryRingHall,            1,  ONE_ROOM(RingHallHammerRoom)},
  {kBuildingRingHall,           kStoryRingHall,            2,  ONE_ROOM(RingHallEmptyRoom)},
  {kBuildingRingHall,           kStoryRingHall,            3,  ONE_ROOM(RingHallRoom)},
  {kBuildingSmithy,             kStoryChapter3Houses + 0,  1,  CHAPTER3_HOUSE(kBuildingSmithy, 2, 3, ChapterThreeRoom)},
  {kBuildingSmithy,             kStoryChapter3Houses + 0,  2,  CHAPTER3_HOUSE(kBuildingSmithy, 2, 3, ChapterThreeDone)},
  {kBuildingWitnessHouse,       kStoryChapter3Houses + 1,  1,  CHAPTER3_HOUSE(kBuildingWitnessHouse, 2, 1, ChapterThreeRoom)},
  {kBuildingWitnessHouse,       kStoryChapter3Houses + 1,  2,  CHAPTER3_HOUSE(kBuildingWitnessHouse, 2, 1, ChapterThreeDone)},
  {kBuildingLockedHouse,        kStoryChapter3Houses + 2,  1,  ONE_ROOM(ChapterThreeRoom<kBuildingLockedHouse>)},
  {kBuildingLockedHouse,        kStoryChapter3Houses + 2,  2,  ONE_ROOM(ChapterThreeDone<kBuildingLockedHouse>)},
};

const EventRow endingRows[] = {
  {kBuildingChurch,             kNoCondition,              0,  CHURCH(BishopRoomEnding)},
};

// The inn needs no row for 1 here: a night rest calls SelectChapterTable before RebuildRooms, so
// the rebuild finds InnRoomRested through the chapter's table.
const EventRow nightRows[] = {
  {kBuildingChurch,             kNoCondition,              0,  CHURCH(BishopRoomNight)},
  {kBuildingInn,                kStoryInnRest,             0,  TWO_ROOMS(InnEntranceRoom, 2, 1, InnRoomNight)},
  {kBuildingRingHall,           kStoryRingHall,            0,  ONE_ROOM(RingHallRoom)},
};

#undef CHURCH
#undef ONE_ROOM
#undef TWO_ROOMS
#undef BADGE_HOUSE
#undef CHAPTER3_HOUSE

// The count comes from sizeof, so the argument must be the row array itself; a pointer would give
// a wrong count.
#define GROUP(rows) {rows, static_cast<int>(sizeof(rows) / sizeof(rows[0]))}
const EventRowGroup prologueGroups[] = {GROUP(prologueRows)};
const EventRowGroup chapter1Groups[] = {GROUP(chapter1Rows), GROUP(innDayRows), GROUP(ringHallClosedRows),
                                        GROUP(glitterRows)};
const EventRowGroup chapter2Groups[] = {GROUP(chapter2Rows), GROUP(innDayRows), GROUP(ringHallClosedRows),
                                        GROUP(glitterRows)};
// ringHallClosedRows stays out because chapter3Rows has its own row for the hall at 0. Placed
// ahead of chapter3Rows, it would win and hide RingHallFirstVisit.
const EventRowGroup chapter3Groups[] = {GROUP(chapter3Rows), GROUP(innDayRows), GROUP(glitterRows)};
const EventRowGroup endingGroups[] = {GROUP(endingRows)};
const EventRowGroup nightGroups[] = {GROUP(nightRows)};
#undef GROUP
// clang-format on

// The three steps every table takes: the hero's building code, the first row whose
// condition holds, its cells written. A table never clears roomGrid.
template <int kGroups>
int AnswerFromRows(const EventRowGroup (&groups)[kGroups], int defaultAnswer) {
  // Read anew on each call, so a rebuild from inside a building depends on the hero's town
  // position still being that building's cell.
  const int code = townEvents[heroTownRow][heroTownCol];
  for (const EventRowGroup& group : groups) {
    for (int i = 0; i < group.count; ++i) {
      const EventRow& row = group.rows[i];
      if (row.code != code) continue;
      if (row.storyIndex != kNoCondition && storyVars[row.storyIndex] != row.value) continue;
      for (const CellWrite& cell : row.cells) {
        // A one-room row stops here after (2,2), while a church row fills all three entries and
        // ends with the array.
        if (cell.handler == nullptr) break;
        roomGrid[cell.row][cell.column] = cell.handler;
      }
      return kEventEnter;
    }
  }
  // Reached without any write, so roomGrid is as it was before the call.
  return defaultAnswer;
}

}  // namespace

int PrologueTable() { return AnswerFromRows(prologueGroups, kEventNoRoll); }
int Chapter1Table() { return AnswerFromRows(chapter1Groups, kEventNone); }
int Chapter2Table() { return AnswerFromRows(chapter2Groups, kEventNone); }
int Chapter3Table() { return AnswerFromRows(chapter3Groups, kEventNone); }
int EndingTable() { return AnswerFromRows(endingGroups, kEventNoRoll); }
int NightTable() { return AnswerFromRows(nightGroups, kEventNone); }

// Changes only the pointer; roomGrid keeps its handlers until the table is next run. The prologue,
// ending and night tables are not chosen here.
void SelectChapterTable() {
  switch (storyVars[kStoryChapter]) {
    case 1: eventTable = Chapter1Table; break;
    case 2: eventTable = Chapter2Table; break;
    case 3: eventTable = Chapter3Table; break;
    default: break;  // any other chapter keeps the table in force
  }
}
