// The errand houses of chapter 1, in their order: who answers what, the
// errand counter, the stage at the end, and the houses out of turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/room_handlers.h"
#include "game/story/story_places.h"
#include "kit/script/script_device.h"
#include "tests/story/building_test.h"

namespace {

struct TownCell {
  int row, col;
};
constexpr TownCell kHouse6{23, 4}, kHouse7{23, 25}, kHouse8{22, 41};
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
  std::vector<int> PushEvent8() {  // from its right: it stands by the left wall
    return Push(npcEvent8.x + kCellSize, npcEvent8.y, "LEFT");
  }
  using Records = std::vector<int>;
};

TEST_F(ErrandHousesTest, TheChainRunsInOrderAndEachHouseOpensOnlyInItsTurn) {
  EXPECT_EQ(Enter(kHouse7), kEventNone) << "house 7 before house 6 is done";
  EXPECT_EQ(Enter(kHouse8), kEventNone);

  // House 6, first visit: the first person has nothing yet, the second sends him to her.
  ASSERT_EQ(Enter(kHouse6), kEventEnter);
  EXPECT_EQ(currentRoom, &ErrandHouseFirst);
  EXPECT_EQ(PushUp(npcErrandA), Records{18});
  EXPECT_EQ(storyVars[kStoryErrands], 0);
  EXPECT_EQ(PushUp(npcErrandB), Records{50});
  EXPECT_EQ(storyVars[kStoryErrands], 1);
  EXPECT_EQ(currentRoom, &ErrandHouseSecond);

  // He may leave first: the next visit finds the house as he left it.
  ASSERT_EQ(Enter(kHouse6), kEventEnter);
  EXPECT_EQ(currentRoom, &ErrandHouseSecond);
  EXPECT_EQ(PushUp(npcErrandB), Records{18});
  EXPECT_EQ(PushUp(npcErrandA), (Records{16, 17}));
  EXPECT_EQ(storyVars[kStoryErrands], 3);
  EXPECT_EQ(currentRoom, &ErrandHouseDone);
  EXPECT_EQ(PushUp(npcErrandA), Records{18});
  EXPECT_EQ(PushUp(npcErrandB), Records{18});
  EXPECT_EQ(*npcErrandA.facing, kDirUp) << "a person keeps the facing of the last push";

  EXPECT_EQ(Enter(kHouse6), kEventNone) << "house 6 is done";
  EXPECT_EQ(Enter(kHouse8), kEventNone) << "house 8 before house 7";
  ASSERT_EQ(Enter(kHouse7), kEventEnter);
  EXPECT_EQ(PushUp(npcEvent7), (Records{19, 20}));
  EXPECT_EQ(storyVars[kStoryErrands], 5);
  EXPECT_EQ(currentRoom, &ErrandHouse7Done);
  EXPECT_EQ(PushUp(npcEvent7), Records{18});
  EXPECT_EQ(storyVars[kStoryStage], 1);

  EXPECT_EQ(Enter(kHouse7), kEventNone);
  ASSERT_EQ(Enter(kHouse8), kEventEnter);
  EXPECT_EQ(PushEvent8(), (Records{21, 22}));
  EXPECT_EQ(storyVars[kStoryErrands], 7);
  EXPECT_EQ(storyVars[kStoryStage], 3) << "the bishop may end the chapter";
  EXPECT_EQ(currentRoom, &ErrandHouse8Done);
  EXPECT_EQ(PushEvent8(), Records{18});

  for (TownCell house : {kHouse6, kHouse7, kHouse8}) EXPECT_EQ(Enter(house), kEventNone);
}

}  // namespace
