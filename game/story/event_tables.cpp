#include "game/story/event_tables.h"

#include "game/state.h"
#include "game/story/room_handlers.h"
#include "game/town/town_layers.h"

namespace {

constexpr int kNoCondition = -1;  // a row that always holds
constexpr int kCellsPerRow = 3;   // the church writes the most: three cells

struct CellWrite {
  int row;
  int column;
  RoomHandler handler;  // nullptr ends the row's list
};

// One row: the event code, the condition storyVars[storyIndex] == value,
// and the cells written, the entrance (2,2) first.
struct EventRow {
  int code;
  int storyIndex;
  int value;
  CellWrite cells[kCellsPerRow];
};

struct EventRowGroup {
  const EventRow* rows;
  int count;
};

constexpr int kChurchDoor = -1;

// clang-format off
#define CHURCH(bishop) {{2, 2, ChurchEntranceRoom}, {1, 2, ChurchNaveRoom}, {0, 2, bishop}}
#define ONE_ROOM(room) {{2, 2, room}, {}, {}}
#define TWO_ROOMS(entrance, row, column, room) {{2, 2, entrance}, {row, column, room}, {}}

//  code         condition            cells written
const EventRow prologueRows[] = {
  {kChurchDoor, kNoCondition,  0,    CHURCH(BishopRoomPrologue)},
};

const EventRow innDayRows[] = {
  {1,           kStoryInnRest, 0,    TWO_ROOMS(InnEntranceRoom, 2, 1, InnRoomDay)},
  {1,           kStoryInnRest, 1,    TWO_ROOMS(InnEntranceRoom, 2, 1, InnRoomRested)},
};

const EventRow ringHallClosedRows[] = {
  {2,           kStoryRingHall, 0,   ONE_ROOM(RingHallRoom)},
};

const EventRow glitterRows[] = {
  {4,           kStoryGlitterSpot, 0, ONE_ROOM(GlitterRoom)},
};

const EventRow chapter1Rows[] = {
  {kChurchDoor, kStoryStage,   1,    CHURCH(BishopRoomWaiting)},
  {kChurchDoor, kStoryStage,   2,    CHURCH(BishopRoomPrologueEnd)},
  {kChurchDoor, kStoryStage,   3,    CHURCH(BishopRoomChapter1End)},
  {6,           kStoryErrands, 0,    ONE_ROOM(ErrandHouseFirst)},
  {6,           kStoryErrands, 1,    ONE_ROOM(ErrandHouseSecond)},
  {6,           kStoryErrands, 2,    ONE_ROOM(ErrandHouseDone)},
  {7,           kStoryErrands, 3,    ONE_ROOM(ErrandHouse7)},
  {7,           kStoryErrands, 4,    ONE_ROOM(ErrandHouse7Done)},
  {8,           kStoryErrands, 5,    ONE_ROOM(ErrandHouse8)},
  {8,           kStoryErrands, 6,    ONE_ROOM(ErrandHouse8Done)},
};

const EventRow chapter2Rows[] = {
  {kChurchDoor, kStoryStage,   1,    CHURCH(BishopRoomWaiting)},
  {kChurchDoor, kStoryStage,   2,    CHURCH(BishopRoomChapter2Start)},
  {kChurchDoor, kStoryStage,   3,    CHURCH(BishopRoomChapter2End)},
  {10,          18,            0,    TWO_ROOMS(BadgeHouseEntrance<10>, 1, 2, BadgeHouseRoom<10>)},
  {10,          18,            1,    TWO_ROOMS(BadgeHouseEntrance<10>, 1, 2, BadgeHouseDone<10>)},
  {11,          19,            0,    TWO_ROOMS(BadgeHouseEntrance<11>, 2, 3, BadgeHouseRoom<11>)},
  {11,          19,            1,    TWO_ROOMS(BadgeHouseEntrance<11>, 2, 3, BadgeHouseDone<11>)},
  {12,          20,            0,    TWO_ROOMS(BadgeHouseEntrance<12>, 3, 2, BadgeHouseRoom<12>)},
  {12,          20,            1,    TWO_ROOMS(BadgeHouseEntrance<12>, 3, 2, BadgeHouseDone<12>)},
  {13,          21,            0,    TWO_ROOMS(BadgeHouseEntrance<13>, 2, 1, BadgeHouseRoom<13>)},
  {13,          21,            1,    TWO_ROOMS(BadgeHouseEntrance<13>, 2, 1, BadgeHouseDone<13>)},
  {14,          22,            0,    TWO_ROOMS(BadgeHouseEntrance<14>, 2, 3, BadgeHouseRoom<14>)},
  {14,          22,            1,    TWO_ROOMS(BadgeHouseEntrance<14>, 2, 3, BadgeHouseDone<14>)},
  {15,          23,            0,    TWO_ROOMS(BadgeHouseEntrance<15>, 1, 2, BadgeHouseRoom<15>)},
  {15,          23,            1,    TWO_ROOMS(BadgeHouseEntrance<15>, 1, 2, BadgeHouseDone<15>)},
  {16,          24,            0,    TWO_ROOMS(BadgeHouseEntrance<16>, 1, 2, BadgeHouseRoom<16>)},
  {16,          24,            1,    TWO_ROOMS(BadgeHouseEntrance<16>, 1, 2, BadgeHouseDone<16>)},
  {17,          kStoryHouse17, 1,    ONE_ROOM(House17Room)},
  {17,          kStoryHouse17, 2,    ONE_ROOM(House17Done)},
};

const EventRow chapter3Rows[] = {
  {kChurchDoor, kStoryStage,    1,   CHURCH(BishopRoomWaiting)},
  {kChurchDoor, kStoryStage,    2,   CHURCH(BishopRoomChapter3End)},
  {2,           kStoryRingHall, 0,   ONE_ROOM(RingHallFirstVisit)},
  {2,           kStoryRingHall, 1,   ONE_ROOM(RingHallHammerRoom)},
  {2,           kStoryRingHall, 2,   ONE_ROOM(RingHallEmptyRoom)},
  {2,           kStoryRingHall, 3,   ONE_ROOM(RingHallRoom)},
  {23,          31,             1,   TWO_ROOMS(ChapterThreeEntrance<23>, 2, 3, ChapterThreeRoom<23>)},
  {23,          31,             2,   TWO_ROOMS(ChapterThreeEntrance<23>, 2, 3, ChapterThreeDone<23>)},
  {24,          32,             1,   TWO_ROOMS(ChapterThreeEntrance<24>, 2, 1, ChapterThreeRoom<24>)},
  {24,          32,             2,   TWO_ROOMS(ChapterThreeEntrance<24>, 2, 1, ChapterThreeDone<24>)},
  {25,          33,             1,   ONE_ROOM(ChapterThreeRoom<25>)},
  {25,          33,             2,   ONE_ROOM(ChapterThreeDone<25>)},
};

const EventRow endingRows[] = {
  {kChurchDoor, kNoCondition,  0,    CHURCH(BishopRoomEnding)},
};

const EventRow nightRows[] = {
  {kChurchDoor, kNoCondition,   0,   CHURCH(BishopRoomNight)},
  {1,           kStoryInnRest,  0,   TWO_ROOMS(InnEntranceRoom, 2, 1, InnRoomNight)},
  {2,           kStoryRingHall, 0,   ONE_ROOM(RingHallRoom)},
};

#undef CHURCH
#undef ONE_ROOM
#undef TWO_ROOMS

#define GROUP(rows) {rows, static_cast<int>(sizeof(rows) / sizeof(rows[0]))}
const EventRowGroup prologueGroups[] = {GROUP(prologueRows)};
const EventRowGroup chapter1Groups[] = {GROUP(chapter1Rows), GROUP(innDayRows), GROUP(ringHallClosedRows),
                                        GROUP(glitterRows)};
const EventRowGroup chapter2Groups[] = {GROUP(chapter2Rows), GROUP(innDayRows), GROUP(ringHallClosedRows),
                                        GROUP(glitterRows)};
const EventRowGroup chapter3Groups[] = {GROUP(chapter3Rows), GROUP(innDayRows), GROUP(glitterRows)};
const EventRowGroup endingGroups[] = {GROUP(endingRows)};
const EventRowGroup nightGroups[] = {GROUP(nightRows)};
#undef GROUP
// clang-format on

// The three steps every table takes: the hero's code, the first row whose
// condition holds, its cells written. A table never clears roomGrid.
template <int kGroups>
int AnswerFromRows(const EventRowGroup (&groups)[kGroups], int defaultAnswer) {
  const int code = townEvents[heroTownRow][heroTownCol];
  for (const EventRowGroup& group : groups) {
    for (int i = 0; i < group.count; ++i) {
      const EventRow& row = group.rows[i];
      if (row.code != code) continue;
      if (row.storyIndex != kNoCondition && storyVars[row.storyIndex] != row.value) continue;
      for (const CellWrite& cell : row.cells) {
        if (cell.handler == nullptr) break;
        roomGrid[cell.row][cell.column] = cell.handler;
      }
      return kEventEnter;
    }
  }
  return defaultAnswer;
}

}  // namespace

int PrologueTable() { return AnswerFromRows(prologueGroups, kEventNoRoll); }
int Chapter1Table() { return AnswerFromRows(chapter1Groups, kEventNone); }
int Chapter2Table() { return AnswerFromRows(chapter2Groups, kEventNone); }
int Chapter3Table() { return AnswerFromRows(chapter3Groups, kEventNone); }
int EndingTable() { return AnswerFromRows(endingGroups, kEventNoRoll); }
int NightTable() { return AnswerFromRows(nightGroups, kEventNone); }

void SelectChapterTable() {
  switch (storyVars[kStoryChapter]) {
    case 1: eventTable = Chapter1Table; break;
    case 2: eventTable = Chapter2Table; break;
    case 3: eventTable = Chapter3Table; break;
    default: break;  // any other chapter keeps the table in force
  }
}
