// The church from its door: the bishop's question, the night visit, the
// ending, and the ways out. Each visit starts at the church door with the
// story set up by the test, and every scenario record reads "R<number>".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/rooms/contacts.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/pacing.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/people.h"
#include "game/story/room_handlers.h"
#include "game/town/town_draw.h"
#include "game/town/town_layers.h"
#include "game/town_loop.h"
#include "kit/script/script_device.h"
#include "tests/story/building_test.h"
#include "tests/support/game_test.h"

namespace {

constexpr int kChurchDoorRow = 29;  // the one cell of kBuildingChurch
constexpr int kChurchDoorCol = 26;

// The record shown now, read back from its "R<number>" text; -1 for none.
int RecordInMessageLines() {
  const signed char* line = messageLines[0];
  if (line[0] != 'R') return -1;
  int record = 0;
  for (int b = 1; line[b] >= '0' && line[b] <= '9'; ++b) record = record * 10 + (line[b] - '0');
  return record;
}

// The story variables but the hero's room cell, which every visit moves.
std::vector<int> StoryState() {
  std::vector<int> state(storyVars, storyVars + kStoryVarCount);
  state[kStoryRoomCol] = state[kStoryRoomRow] = 0;
  return state;
}

class ChurchVisit : public gametest::GameTest {
 protected:
  void SetUp() override {
    gametest::StartKit();
    textColour = PackColor(255, 255, 255);
    script::ReleaseAll();
    roomvisit::WriteNumberedScenario();

    // The rest of the story stays at its start values unless a test says.
    heroTownRow = kChurchDoorRow;
    heroTownCol = kChurchDoorCol;
    heroArrivalDir = kDirUp;  // in by the entrance's bottom edge, at (304,256)
    heroFacing = kDirUp;
    roomWalkActive = 0;
    SelectTileSets();

    script::OnPresent([this](int frame) {
      const int record = RecordInMessageLines();
      if (record == lastRecord) return;
      lastRecord = record;
      if (record < 0) return;
      shown.push_back(record);
      shownInFrame.push_back(frame);
      script::Release(kKeyUp);  // the walk to the bishop is over
      if (onRecord) onRecord(record);
      else TapAfter(kKeyReturn, 10);
    });
  }

  void TearDown() override { EndKit(); }

  // A key down a little after now and up 50 ms later.
  static void TapAfter(int code, uint32_t delayMs) {
    script::PressAtMs(script::NowMs() + delayMs, code);
    script::ReleaseAtMs(script::NowMs() + delayMs + 50, code);
  }
  // Walks back down from the bishop's room and out into the town, from a
  // little after now.
  static void WalkOutSoon() { script::PressAtMs(script::NowMs() + 200, kKeyDown); }

  // Walks in holding up, from the entrance's bottom edge through the door and
  // the nave to the bishop, and pushes against him.
  int VisitHoldingUp() {
    script::Press(kKeyUp);
    return script::RunUntilExit([] { EnterEventIfAny(); });
  }

  std::vector<int> shown;                 // records in the order shown
  std::vector<int> shownInFrame;          // the present that showed each
  std::function<void(int)> onRecord;      // else each record is closed by Return
  int lastRecord = -1;
};

TEST_F(ChurchVisit, AnsweringOneAtTheBishopChangesNothingAndHeAsksAgain) {
  eventTable = Chapter1Table;
  storyVars[kStoryChapter] = 1;
  storyVars[kStoryStage] = 1;
  storyVars[kStoryMoney] = 200;
  int asked = 0;
  onRecord = [&](int record) {
    if (record != kRecordYesNoQuestion) return TapAfter(kKeyReturn, 10);
    TapAfter(kKey1, 10);
    if (++asked == 1) {
      script::PressAtMs(script::NowMs() + 200, kKeyUp);  // push him again
    } else {
      WalkOutSoon();
    }
  };
  const std::vector<int> before = StoryState();

  EXPECT_EQ(VisitHoldingUp(), script::kNoExit);

  EXPECT_EQ(shown, (std::vector<int>{kRecordBishopWaiting, kRecordYesNoQuestion, kRecordBishopWaiting,
                                     kRecordYesNoQuestion}));
  EXPECT_EQ(StoryState(), before);
  EXPECT_EQ(roomGrid[0][2], BishopRoomWaiting);
  EXPECT_EQ(eventTable, Chapter1Table);
  EXPECT_EQ(heroTownRow, kChurchDoorRow + 1);  // walked out by the bottom edge
}

TEST_F(ChurchVisit, AnsweringZeroAtTheBishopEndsTheGameWithStatusOne) {
  eventTable = Chapter2Table;
  storyVars[kStoryChapter] = 2;
  storyVars[kStoryStage] = 1;
  onRecord = [](int record) { TapAfter(record == kRecordYesNoQuestion ? kKey0 : kKeyReturn, 10); };

  EXPECT_EQ(VisitHoldingUp(), 1);

  EXPECT_EQ(shown, (std::vector<int>{6, 7}));
  const std::vector<std::string> log = script::CallLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"EndKit", "ExitProgram"}));
  // GameOver's dissolve: one random draw per square, after the question.
  auto lastRead = std::find(log.rbegin(), log.rend(), "ReadAllKeys");
  EXPECT_EQ(std::count(log.rbegin(), lastRead, "random31"), kDissolveCellCount);
}

// Mended: the "0" that closes the bishop's words, still held when the question
// comes, is not the answer; the question waits until it is let go.
TEST_F(ChurchVisit, ZeroHeldFromTheBishopsWordsDoesNotAnswerTheQuestion) {
  eventTable = Chapter1Table;
  storyVars[kStoryChapter] = 1;
  storyVars[kStoryStage] = 1;
  uint32_t zeroReleasedAt = 0;
  uint32_t questionShownAt = 0;
  onRecord = [&](int record) {
    if (record == kRecordBishopWaiting) {
      zeroReleasedAt = script::NowMs() + 500;
      script::PressAtMs(script::NowMs() + 10, kKeyPad0);
      script::ReleaseAtMs(zeroReleasedAt, kKeyPad0);
    } else if (record == kRecordYesNoQuestion) {
      questionShownAt = script::NowMs();
      TapAfter(kKey1, 10);
      WalkOutSoon();
    }
  };

  EXPECT_EQ(VisitHoldingUp(), script::kNoExit);

  EXPECT_EQ(shown, (std::vector<int>{6, 7}));
  EXPECT_GE(questionShownAt, zeroReleasedAt);  // asked only once "0" was up
}

using AnswerKeysRelease = gametest::GameTest;

TEST_F(AnswerKeysRelease, ReturnsOnceNoAnswerKeyIsHeld) {
  gametest::StartKit();
  script::ReleaseAll();
  const struct {
    int key;
    uint32_t heldUntilMs;
  } cases[] = {{kKey0, 300}, {kKeyPad0, 300}, {kKey1, 300}, {kKeyPad1, 300}};
  for (const auto& c : cases) {
    const uint32_t start = script::NowMs();
    script::Press(c.key);
    script::Press(kKeyReturn);  // other keys do not hold it up
    script::ReleaseAtMs(start + c.heldUntilMs, c.key);
    WaitAnswerKeysReleased();
    EXPECT_GE(script::NowMs(), start + c.heldUntilMs) << "key " << c.key;
    EXPECT_LT(script::NowMs(), start + c.heldUntilMs + 20) << "key " << c.key;
    script::ReleaseAll();
  }
  // Nothing held: back at once.
  const uint32_t start = script::NowMs();
  WaitAnswerKeysReleased();
  EXPECT_LT(script::NowMs(), start + 5);
  EndKit();
}

class ChurchAtNight : public ChurchVisit, public ::testing::WithParamInterface<int> {};

TEST_P(ChurchAtNight, BishopSendsTheHeroToTheInnAndNothingChanges) {
  const int chapter = GetParam();
  isNight = 1;
  SelectTileSets();
  eventTable = NightTable;
  storyVars[kStoryChapter] = chapter;
  storyVars[kStoryStage] = chapter == 3 ? 2 : 3;  // by day the chapter would end
  const std::vector<int> before = StoryState();
  RoomHandler bishopsRoom = nullptr;
  onRecord = [&](int) {
    bishopsRoom = currentRoom;
    TapAfter(kKeyReturn, 10);
    WalkOutSoon();
  };

  EXPECT_EQ(VisitHoldingUp(), script::kNoExit);

  EXPECT_EQ(shown, (std::vector<int>{kRecordBishopNight}));
  EXPECT_EQ(bishopsRoom, BishopRoomNight);
  EXPECT_EQ(StoryState(), before);
  EXPECT_EQ(eventTable, NightTable);
  EXPECT_EQ(isNight, 1);
  EXPECT_EQ(heroTownRow, kChurchDoorRow + 1);  // walked out by the bottom edge
}

INSTANTIATE_TEST_SUITE_P(Church, ChurchAtNight, ::testing::Values(1, 2, 3));

TEST_F(ChurchVisit, ChapterThreeEndsTheGameAfterTheBellAndTheEnding) {
  eventTable = Chapter3Table;
  storyVars[kStoryChapter] = 3;
  storyVars[kStoryStage] = 2;
  storyVars[kStoryChapter3Done] = 3;
  for (int house = 0; house < kChapter3HouseCount; ++house) storyVars[kStoryChapter3Houses + house] = 3;
  int endingTableAtEnding = 0;  // 1 when the ending came under EndingTable
  onRecord = [&](int record) {
    if (record == kRecordEnding) endingTableAtEnding = eventTable == EndingTable;
    TapAfter(kKeyReturn, 10);
  };

  EXPECT_EQ(VisitHoldingUp(), 1);

  EXPECT_EQ(shown, (std::vector<int>{kRecordBishopPraises, kRecordBellRings, kRecordAssassinsFlee,
                                     kRecordBishopThanksLetter, kRecordEnding}));
  EXPECT_EQ(endingTableAtEnding, 1);
  // The ending, then the dissolve, then the kit shut down and exit status 1.
  const std::vector<std::string> log = script::CallLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"EndKit", "ExitProgram"}));
  auto lastFileRead = std::find(log.rbegin(), log.rend(), "FileClose");
  EXPECT_EQ(std::count(log.rbegin(), lastFileRead, "random31"), kDissolveCellCount);
  EXPECT_EQ(currentRoom, BishopRoomEnding);
}

struct EdgeCase {
  const char* name;
  int arrivalDir;  // the side he comes in by
  int key;         // held until he is out
  int row, col;    // the town cell he stands on afterwards
};

class ChurchEdges : public ChurchVisit, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ChurchEdges, LeavingTheEntranceByAnOpenEdgeStepsOntoThatTownCell) {
  const EdgeCase& c = GetParam();
  eventTable = Chapter1Table;
  storyVars[kStoryChapter] = 1;
  storyVars[kStoryStage] = 1;
  heroArrivalDir = c.arrivalDir;
  script::Press(c.key);
  std::vector<RoomHandler> roomsPresented;
  script::OnPresent([&roomsPresented](int) {
    if (roomsPresented.empty() || roomsPresented.back() != currentRoom) roomsPresented.push_back(currentRoom);
  });

  EXPECT_EQ(script::RunUntilExit([] { EnterEventIfAny(); }), script::kNoExit);

  EXPECT_EQ(heroTownRow, c.row);
  EXPECT_EQ(heroTownCol, c.col);
  EXPECT_EQ(heroX, kHeroTownX);
  EXPECT_EQ(heroY, kHeroTownY);
  EXPECT_EQ(roomsPresented, std::vector<RoomHandler>{ChurchEntranceRoom}) << "the entrance alone, then out";
  EXPECT_EQ(currentRoom, nullptr) << "no room is shown in the town";
  EXPECT_TRUE(shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Church, ChurchEdges, ::testing::Values(
    EdgeCase{"left", kDirLeft, kKeyLeft, kChurchDoorRow, kChurchDoorCol - 1},
    EdgeCase{"right", kDirRight, kKeyRight, kChurchDoorRow, kChurchDoorCol + 1},
    EdgeCase{"bottom", kDirUp, kKeyDown, kChurchDoorRow + 1, kChurchDoorCol}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// At night, up to the bishop's room and all the way back down into the town:
// the inner rooms show the day sheets, the entrance the night sheets again;
// both open passages are quiet, both doors sound once.
TEST_F(ChurchVisit, WayUpAndDownByNight) {
  isNight = 1;
  SelectTileSets();
  eventTable = NightTable;
  storyVars[kStoryChapter] = 2;
  storyVars[kStoryStage] = 1;
  gametest::WriteWav(folder.DataFile("door.wav"));
  doorSound = LoadSoundClip("varnholt\\door.wav", 3, -1);
  struct FirstDraw {
    RoomHandler room;
    ImageHandle* sheet;
    int x, y;
    bool operator==(const FirstDraw&) const = default;
  };
  std::vector<FirstDraw> firstDraws;  // each room as it is first drawn
  script::OnPresent([&](int) {
    if (presentHook == FlipReturnZero) firstDraws.push_back({currentRoom, tileSet[kTileSetRoom], heroX, heroY});
    // Turn back in the bishop's room, two rows below the bishop.
    if (currentRoom == BishopRoomNight && heroY == 192) {
      script::Release(kKeyUp);
      script::Press(kKeyDown);
    }
  });
  script::Press(kKeyUp);

  EXPECT_EQ(script::RunUntilExit([] { EnterEventIfAny(); }), script::kNoExit);

  EXPECT_EQ(firstDraws, (std::vector<FirstDraw>{
                            {ChurchEntranceRoom, roomTilesNight, 304, 256},
                            {ChurchNaveRoom, roomTilesDay, 304, 216},
                            {BishopRoomNight, roomTilesDay, 304, 256},
                            {ChurchNaveRoom, roomTilesDay, 304, 0},
                            {ChurchEntranceRoom, roomTilesNight, 304, 24},
                        }));
  EXPECT_EQ(isNight, 1);
  EXPECT_EQ(script::SoundsPlayed().size(), 2u);  // the two doors, not the passages
  EXPECT_EQ(heroTownRow, kChurchDoorRow + 1);
  EXPECT_EQ(heroTownCol, kChurchDoorCol);
}

// Chapter 1's end ends with the input skip, chapter 2's opening without: an
// up key held through the last message pushes the bishop again one room
// frame later after the first, at once after the second.
TEST_F(ChurchVisit, ChapterOneEndsAndChapterTwoOpensAtTheNextPush) {
  eventTable = Chapter1Table;
  storyVars[kStoryChapter] = 1;
  storyVars[kStoryStage] = 3;
  storyVars[kStoryErrands] = 7;
  for (int house = 0; house < kBadgeHouseCount; ++house) storyVars[kStoryBadgeHouses + house] = 2;
  onRecord = [](int record) {
    if (record == kRecordBishopAsksToWait || record == kRecordBishopByDayOnly) {
      script::PressAtMs(script::NowMs() + 10, kKeyUp);  // closes the record and stays held
    } else {
      TapAfter(record == kRecordYesNoQuestion ? kKey1 : kKeyReturn, 10);
    }
    if (record == kRecordYesNoQuestion) WalkOutSoon();
  };

  EXPECT_EQ(VisitHoldingUp(), script::kNoExit);

  ASSERT_EQ(shown, (std::vector<int>{kRecordBishopHearsReport, kRecordBishopTellsOfKnights, kRecordBishopAsksToWait,
                                     kRecordBishopHousesTold, kRecordBishopCollectBadges, kRecordBishopByDayOnly,
                                     kRecordBishopWaiting, kRecordYesNoQuestion}));
  // From a record to the next event's first: its erase, the room frames (the
  // skipped one, then the push; or the push alone), BeginRoomEvent's two
  // redraws, then the record.
  EXPECT_EQ(shownInFrame[3] - shownInFrame[2], 1 + 2 + 2 + 1);
  EXPECT_EQ(shownInFrame[6] - shownInFrame[5], 1 + 1 + 2 + 1);
  EXPECT_EQ(storyVars[kStoryChapter], 2);
  EXPECT_EQ(storyVars[kStoryStage], 1);
  for (int house = 0; house < kBadgeHouseCount; ++house) EXPECT_EQ(storyVars[kStoryBadgeHouses + house], 0);
  EXPECT_EQ(eventTable, Chapter2Table);
  EXPECT_EQ(roomGrid[0][2], BishopRoomWaiting);
}

TEST_F(ChurchVisit, ChapterTwoEndsTakingEveryBadgeAndOpensChapterThree) {
  eventTable = Chapter2Table;
  storyVars[kStoryChapter] = 2;
  storyVars[kStoryStage] = 3;
  const int items[kInventorySlots] = {kItemBadge, kItemNone, kItemHammer, kItemBadge, kItemLetter, kItemBadge, kItemBadge};
  std::copy(items, items + kInventorySlots, storyVars + kStoryInventory);
  storyVars[kStoryMarkedHouse] = 2;
  storyVars[kStoryTimeFrozen] = 1;
  storyVars[kStoryMarkerShown] = 1;
  storyVars[kStoryBadgesVisited] = 7;
  onRecord = [](int) {
    TapAfter(kKeyReturn, 10);
    WalkOutSoon();
  };

  EXPECT_EQ(VisitHoldingUp(), script::kNoExit);

  EXPECT_EQ(shown, (std::vector<int>{kRecordBishopTakesBadges}));
  EXPECT_EQ(std::vector<int>(storyVars + kStoryInventory, storyVars + kInventorySlots),
            (std::vector<int>{kItemNone, kItemNone, kItemHammer, kItemNone, kItemLetter, kItemNone, kItemNone}));
  EXPECT_EQ(storyVars[kStoryMarkedHouse], 0);
  EXPECT_EQ(storyVars[kStoryTimeFrozen], 0);
  EXPECT_EQ(storyVars[kStoryMarkerShown], 0);
  EXPECT_EQ(storyVars[kStoryBadgesVisited], 7);
  EXPECT_EQ(storyVars[kStoryChapter], 3);
  EXPECT_EQ(storyVars[kStoryStage], 1);
  EXPECT_EQ(eventTable, Chapter3Table);
  EXPECT_EQ(roomGrid[0][2], BishopRoomWaiting);
}

}  // namespace
