// The errand houses of chapter 1, in their order: who answers what, the
// errand counter, the stage at the end, and the houses out of turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screen/message_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/room_handlers.h"
#include "game/story/people.h"
#include "kit/script/script_device.h"
#include "tests/story/building_test.h"

namespace {

struct TownCell {
  int row, col;
};
constexpr TownCell kFirstPilgrimHouse{23, 4}, kSecondPilgrimHouse{23, 25}, kThirdPilgrimHouse{22, 41};
constexpr int kVisitFrames = 30;

class ErrandHousesTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    storyVars[kStoryStage] = 1;
    eventTable = Chapter1Table;
  }
  static int Enter(TownCell house) { return roomvisit::OpenBuildingAt(house.row, house.col); }
  // Pushes up against the person from right below: the records shown.
  std::vector<int> PushUp(const NpcRecord& person) {
    return Push(person.x, person.y + kCellSize, "UP");
  }
  std::vector<int> Push(int x, int y, const std::string& key) {
    roomvisit::StandInRoom(kRoomEntrance, kRoomEntrance, x, y);
    return roomvisit::RunRoomFrames(script::InputCode(key), kVisitFrames,
                                    roomvisit::AnswerQuestionWith(ZeroKey()))
        .records;
  }
  std::vector<int> PushThirdPilgrim() {  // from its right: it stands by the left wall
    const NpcRecord& pilgrim = people[kPersonThirdPilgrim];
    return Push(pilgrim.x + kCellSize, pilgrim.y, "LEFT");
  }
  using Records = std::vector<int>;
};

TEST_F(ErrandHousesTest, TheChainRunsInOrderAndEachHouseOpensOnlyInItsTurn) {
  EXPECT_EQ(Enter(kSecondPilgrimHouse), kEventNone) << "the second pilgrim's house before the first's is done";
  EXPECT_EQ(Enter(kThirdPilgrimHouse), kEventNone);

  // The householder's house, first visit: the pilgrim has nothing yet; the householder points him out.
  ASSERT_EQ(Enter(kFirstPilgrimHouse), kEventEnter);
  EXPECT_EQ(currentRoom, &ErrandHouseFirst);
  EXPECT_EQ(PushUp(people[kPersonFirstPilgrim]), Records{kRecordNothingMore});
  EXPECT_EQ(storyVars[kStoryErrands], 0);
  EXPECT_EQ(PushUp(people[kPersonHouseholder]), Records{kRecordHouseholderPointsToPilgrim});
  EXPECT_EQ(storyVars[kStoryErrands], 1);
  EXPECT_EQ(currentRoom, &ErrandHouseSecond);

  // He may leave first: the next visit finds the house as he left it.
  ASSERT_EQ(Enter(kFirstPilgrimHouse), kEventEnter);
  EXPECT_EQ(currentRoom, &ErrandHouseSecond);
  EXPECT_EQ(PushUp(people[kPersonHouseholder]), Records{kRecordNothingMore});
  EXPECT_EQ(PushUp(people[kPersonFirstPilgrim]), (Records{kRecordFirstPilgrim, kRecordFirstPilgrimSendsOn}));
  EXPECT_EQ(storyVars[kStoryErrands], 3);
  EXPECT_EQ(currentRoom, &ErrandHouseDone);
  EXPECT_EQ(PushUp(people[kPersonFirstPilgrim]), Records{kRecordNothingMore});
  EXPECT_EQ(PushUp(people[kPersonHouseholder]), Records{kRecordNothingMore});
  EXPECT_EQ(personFacing[kPersonFirstPilgrim], kDirUp) << "a person keeps the facing of the last push";

  EXPECT_EQ(Enter(kFirstPilgrimHouse), kEventNone) << "the first pilgrim's house is done";
  EXPECT_EQ(Enter(kThirdPilgrimHouse), kEventNone) << "the third pilgrim's house before the second's";
  ASSERT_EQ(Enter(kSecondPilgrimHouse), kEventEnter);
  EXPECT_EQ(PushUp(people[kPersonSecondPilgrim]), (Records{kRecordSecondPilgrim, kRecordSecondPilgrimSendsOn}));
  EXPECT_EQ(storyVars[kStoryErrands], 5);
  EXPECT_EQ(currentRoom, &ErrandHouseSecondPilgrimDone);
  EXPECT_EQ(PushUp(people[kPersonSecondPilgrim]), Records{kRecordNothingMore});
  EXPECT_EQ(storyVars[kStoryStage], 1);

  EXPECT_EQ(Enter(kSecondPilgrimHouse), kEventNone);
  ASSERT_EQ(Enter(kThirdPilgrimHouse), kEventEnter);
  EXPECT_EQ(PushThirdPilgrim(), (Records{kRecordThirdPilgrim, kRecordThirdPilgrimSendsBack}));
  EXPECT_EQ(storyVars[kStoryErrands], 7);
  EXPECT_EQ(storyVars[kStoryStage], 3) << "the bishop may end the chapter";
  EXPECT_EQ(currentRoom, &ErrandHouseThirdPilgrimDone);
  EXPECT_EQ(PushThirdPilgrim(), Records{kRecordNothingMore});

  for (TownCell house : {kFirstPilgrimHouse, kSecondPilgrimHouse, kThirdPilgrimHouse}) EXPECT_EQ(Enter(house), kEventNone);
}

}  // namespace
