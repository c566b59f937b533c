// The inn: the rest by day and by night, its price, the rested innkeeper and
// the two doors that stay shut.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/screen/message_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/room_handlers.h"
#include "kit/script/script_device.h"
#include "tests/story/building_test.h"

namespace {

using roomvisit::AnswerQuestionWith;
using roomvisit::RunRoomFrames;
using roomvisit::StandInRoom;

constexpr int kInnRow = 5, kInnCol = 27;  // the inn's town cell
// The roomGrid cell of the inn's second room, the same (2, 1) that the event tables fill next to
// the entrance at (2, 2).
constexpr int kInnRoomRow = 2, kInnRoomCol = 1;
// The hero shares the innkeeper's y and stands to his right, so a push to the left meets him.
constexpr int kNextToInnkeeperX = 336, kInnkeeperY = 128;
constexpr int kVisitFrames = 30;

// Splits a visit in two: StandByInnkeeper opens the inn and places the hero, then PushInnkeeper
// makes the push. The push does not place the hero again, so a test that pushes twice calls
// StandInRoom in between.
class InnTest : public BuildingTest {
 protected:
  // Opens the inn at night or by day (chapter 1) and stands the hero right of the innkeeper.
  void StandByInnkeeper(bool night) {
    storyVars[kStoryStage] = 1;
    if (night) {
      // The flag and the table are set together: the table decides which inn room opens, and a
      // night rest is expected to change both back.
      isNight = 1;
      eventTable = NightTable;
    } else {
      eventTable = Chapter1Table;
    }
    // Opening comes first because it fills roomGrid; StandInRoom then has a room to stand in.
    // ASSERT_EQ compiles only in a function returning void, so the helper cannot hand back a
    // result.
    ASSERT_EQ(roomvisit::OpenBuildingAt(kInnRow, kInnCol), kEventEnter);
    StandInRoom(kInnRoomRow, kInnRoomCol, kNextToInnkeeperX, kInnkeeperY);
  }
  // Pushes left and answers with the given key. In these tests "0" accepts the rest and "1"
  // declines it.
  roomvisit::Seen PushInnkeeper(int answerKey) {
    return RunRoomFrames(LeftKey(), kVisitFrames, AnswerQuestionWith(answerKey));
  }
};

// The amounts sit on both sides of each price: 1 and 0 by day, 5 and 4 by night.
struct PriceCase {
  std::string name;
  bool night;
  int money;
  bool rests;
};
void PrintTo(const PriceCase& c, std::ostream* out) { *out << c.name; }

class InnPrice : public InnTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(InnPrice, TheRestIsSoldOnlyForThePrice) {
  const PriceCase& c = GetParam();
  StandByInnkeeper(c.night);
  storyVars[kStoryMoney] = c.money;
  // Neither full nor zero, so a rest (100) and a refusal (still 37) can be told apart. The counter
  // below is nonzero for the same reason.
  heroHealth = 37;
  dayNightCounter = c.night ? 1500 : 700;
  const int greeting = c.night ? kRecordInnkeeperNight : kRecordInnkeeperDay;
  // With 5 coins at night the rest leaves 0, so having exactly the price is enough; with 4 it is
  // refused and all 4 remain.
  const int price = c.night ? 5 : 1;

  const roomvisit::Seen seen = PushInnkeeper(ZeroKey());

  if (c.rests) {
    EXPECT_EQ(seen.records, (std::vector<int>{greeting, kRecordYesNoQuestion}));
    EXPECT_EQ(storyVars[kStoryMoney], c.money - price);
    EXPECT_EQ(heroHealth, 100);
    EXPECT_EQ(currentRoom, &InnRoomRested);
    EXPECT_EQ(roomGrid[kInnRoomRow][kInnRoomCol], &InnRoomRested);
    EXPECT_EQ(presentHook, &PresentFrame) << "the frame after the rest restores the kit's present";
  } else {
    EXPECT_EQ(seen.records, (std::vector<int>{greeting, kRecordYesNoQuestion, kRecordNotEnoughMoney}));
    EXPECT_EQ(storyVars[kStoryMoney], c.money);
    EXPECT_EQ(heroHealth, 37);
    EXPECT_EQ(currentRoom, c.night ? &InnRoomNight : &InnRoomDay);
  }
  // Holds after a rest as well as after a refusal. The event tables open the unrested room for 0,
  // so the rested innkeeper comes from the handler swapped into roomGrid and lasts only for this
  // visit.
  EXPECT_EQ(storyVars[kStoryInnRest], 0);
  // Only a night rest ends the night; the day/night count is the town's.
  const bool nightEnded = c.night && c.rests;
  // A paid night rest sets the flag and the counter to 0 and brings back the chapter's day table.
  // A day rest leaves the counter at 700.
  EXPECT_EQ(isNight, nightEnded ? 0 : (c.night ? 1 : 0));
  EXPECT_EQ(dayNightCounter, nightEnded ? 0 : (c.night ? 1500 : 700));
  EXPECT_EQ(eventTable, nightEnded ? &Chapter1Table : (c.night ? &NightTable : &Chapter1Table));
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, InnPrice,
    ::testing::Values(PriceCase{"DayOneMoneyRests", false, 1, true},
                      PriceCase{"DayNoMoneyNotEnough", false, 0, false},
                      PriceCase{"NightFiveMoneyRests", true, 5, true},
                      PriceCase{"NightFourMoneyNotEnough", true, 4, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(InnTest, RestAtFullHealthStillTakesThePrice) {
  StandByInnkeeper(false);
  PushInnkeeper(ZeroKey());
  // One coin off the starting 200, although health was already 100: the price does not depend on
  // how much is healed.
  EXPECT_EQ(storyVars[kStoryMoney], 199);
  EXPECT_EQ(heroHealth, 100);
}

TEST_F(InnTest, AnsweringOneChangesNothingAndTheNextPushAsksAgain) {
  StandByInnkeeper(true);
  heroHealth = 50;
  const roomvisit::Seen no = PushInnkeeper(OneKey());
  EXPECT_EQ(no.records, (std::vector<int>{kRecordInnkeeperNight, kRecordYesNoQuestion}));
  EXPECT_EQ(storyVars[kStoryMoney], 200);
  EXPECT_EQ(heroHealth, 50);
  EXPECT_EQ(isNight, 1);
  EXPECT_EQ(eventTable, &NightTable);
  EXPECT_EQ(currentRoom, &InnRoomNight);

  // Back to the same spot, so the second push meets the innkeeper under the same conditions as the
  // first.
  StandInRoom(kInnRoomRow, kInnRoomCol, kNextToInnkeeperX, kInnkeeperY);
  const roomvisit::Seen yes = PushInnkeeper(ZeroKey());
  EXPECT_EQ(yes.records, (std::vector<int>{kRecordInnkeeperNight, kRecordYesNoQuestion}));
  EXPECT_EQ(storyVars[kStoryMoney], 195);
}

TEST_F(InnTest, RestedInnkeeperAsksNoMoreUntilTheHeroLeaves) {
  StandByInnkeeper(false);
  PushInnkeeper(ZeroKey());
  ASSERT_EQ(currentRoom, &InnRoomRested);

  // Out to the entrance and back: the rested handler stays for the visit.
  StandInRoom(kRoomEntrance, kRoomEntrance, 208, 128);
  StandInRoom(kInnRoomRow, kInnRoomCol, kNextToInnkeeperX, kInnkeeperY);
  const roomvisit::Seen again = PushInnkeeper(ZeroKey());
  EXPECT_EQ(again.records, (std::vector<int>{kRecordInnkeeperRested}));
  EXPECT_EQ(storyVars[kStoryMoney], 199);

  // The next visit offers the rest again.
  ASSERT_EQ(roomvisit::OpenBuildingAt(kInnRow, kInnCol), kEventEnter);
  // Opening the inn anew writes the cell again and so replaces InnRoomRested; the second rest then
  // takes the money from 199 to 198.
  EXPECT_EQ(roomGrid[kInnRoomRow][kInnRoomCol], &InnRoomDay);
  StandInRoom(kInnRoomRow, kInnRoomCol, kNextToInnkeeperX, kInnkeeperY);
  EXPECT_EQ(PushInnkeeper(ZeroKey()).records, (std::vector<int>{kRecordInnkeeperDay, kRecordYesNoQuestion}));
  EXPECT_EQ(storyVars[kStoryMoney], 198);
}

TEST_F(InnTest, AZeroHeldFromTheGreetingDoesNotBuyTheRest) {
  StandByInnkeeper(false);
  // Looked up once and captured by value, as the callback runs later, from inside RunRoomFrames.
  const int zero = ZeroKey(), one = OneKey();
  // The greeting is closed with a "0" held on while the question comes up.
  const roomvisit::Seen seen = RunRoomFrames(LeftKey(), kVisitFrames, [zero, one](int record) {
    if (record == kRecordInnkeeperDay) {
      // Scheduled relative to the script clock at the moment the greeting shows: down after 5 ms
      // and up after 300 ms, a hold of 295 ms.
      script::PressAtMs(script::NowMs() + 5, zero);
      script::ReleaseAtMs(script::NowMs() + 300, zero);
      return one;  // pressed with it, also held: but "0" is tested first
    }
    return one;
  });
  EXPECT_EQ(seen.records, (std::vector<int>{kRecordInnkeeperDay, kRecordYesNoQuestion}));
  // Had the held "0" counted as an answer, the day price would have left 199.
  EXPECT_EQ(storyVars[kStoryMoney], 200);
}

// Where the hero stands and the key that pushes him against the door.
struct DoorCase {
  std::string name;
  int x, y;
  std::string key;
};
void PrintTo(const DoorCase& c, std::ostream* out) { *out << c.name; }

class InnClosedDoor : public InnTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(InnClosedDoor, ShowsItIsLockedAndLeadsNowhere) {
  const DoorCase& c = GetParam();
  StandByInnkeeper(false);
  StandInRoom(kInnRoomRow, kInnRoomCol, c.x, c.y);
  const roomvisit::Seen seen =
      RunRoomFrames(script::InputCode(c.key), kVisitFrames, AnswerQuestionWith(ZeroKey()));
  EXPECT_EQ(seen.records, (std::vector<int>{kRecordLockedDoor}));
  EXPECT_EQ(currentRoom, &InnRoomDay);
  // The room column, the current handler and the hero's position must all be unchanged, so the
  // push neither changes rooms nor shifts him.
  EXPECT_EQ(storyVars[kStoryRoomCol], kInnRoomCol);
  EXPECT_EQ(heroX, c.x);
  EXPECT_EQ(heroY, c.y);
}

INSTANTIATE_TEST_SUITE_P(TopAndLeft, InnClosedDoor,
                         ::testing::Values(DoorCase{"Top", 304, 24, "UP"},
                                           DoorCase{"Left", 208, 128, "LEFT"}),
                         [](const auto& info) { return info.param.name; });

// The entrance lies one column to the right of this room, (2, 2) beside (2, 1), so pushing right
// at x 400 leads there and the hero arrives at its left side, x 208. The run lasts 3 frames
// instead of 30 because his exact position on arrival is checked.
TEST_F(InnTest, OnlyTheRightDoorLeadsBackToTheEntrance) {
  StandByInnkeeper(false);
  StandInRoom(kInnRoomRow, kInnRoomCol, 400, 128);
  const roomvisit::Seen seen =
      RunRoomFrames(script::InputCode("RIGHT"), 3, AnswerQuestionWith(ZeroKey()));
  EXPECT_TRUE(seen.records.empty());
  EXPECT_EQ(currentRoom, &InnEntranceRoom);
  EXPECT_EQ(heroX, 208);
  EXPECT_EQ(heroY, 128);
}

}  // namespace
