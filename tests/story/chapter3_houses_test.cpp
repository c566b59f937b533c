// The three houses of chapter 3 in any order: one visit each, the hammer
// taken at the smithy, the stage moved at the third; the locked house's door.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rooms/contacts.h"
#include "game/screen/message_window.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/people.h"
#include "game/story/room_handlers.h"
#include "kit/script/script_device.h"
#include "tests/story/building_test.h"
#include "tests/story/house_visit.h"

namespace {

using namespace housevisit;

// clang-format off
const HouseCase kHouses[kChapter3HouseCount] = {
    {kBuildingSmithy,       24, 21, 2, 3, ChapterThreeRoom<kBuildingSmithy>, ChapterThreeDone<kBuildingSmithy>,
     kPersonSmith, {kRecordSmithTakesHammer}},
    {kBuildingWitnessHouse, 37, 19, 2, 1, ChapterThreeRoom<kBuildingWitnessHouse>,
     ChapterThreeDone<kBuildingWitnessHouse>, kPersonWitness, {kRecordHideoutTold}},
    {kBuildingLockedHouse,  33, 29, 2, 2, ChapterThreeRoom<kBuildingLockedHouse>,
     ChapterThreeDone<kBuildingLockedHouse>, kPersonRecluse, {kRecordLockedInHouse}},
};
// clang-format on

class Chapter3HousesTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    // The hammer just taken: the three houses open, time running.
    storyVars[kStoryChapter] = 3;
    storyVars[kStoryStage] = 1;
    for (int slot = 0; slot < kInventorySlots; ++slot) storyVars[kStoryInventory + slot] = kItemNone;
    // Put in after the loop, which would otherwise wipe it. The order test watches this same slot,
    // index 2.
    storyVars[kStoryInventory + 2] = kItemHammer;
    // Here 1 means open and 0 closed, unlike the badge houses, where 0 is open and 2 closed.
    for (int k = 0; k < kChapter3HouseCount; ++k) storyVars[kStoryChapter3Houses + k] = 1;
    // The smith and the witness start out facing some way other than up, so the later check for
    // kDirUp shows that they turned to the push.
    personFacing[kPersonSmith] = kDirRight;
    personFacing[kPersonWitness] = kDirLeft;
    personFacing[kPersonRecluse] = kDirUp;
    eventTable = Chapter3Table;
  }
  static const HouseCase& House(int house) { return HouseIn(kHouses, house); }
  // Pushes down into the locked house's door, which stands in its bottom wall.
  static Records PushTheShutDoor() {
    // Placing the hero anew clears his blocked and bump state, so the helper can run both before
    // and after the visit. It takes the room from roomGrid, so the building must have been opened
    // first.
    roomvisit::StandInRoom(kRoomEntrance, kRoomEntrance, 304, 216);
    return roomvisit::RunRoomFrames(script::InputCode("DOWN"), kVisitFrames,
                                    roomvisit::AnswerQuestionWith(ZeroKey()))
        .records;
  }
};

class Chapter3HouseOrder : public Chapter3HousesTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(Chapter3HouseOrder, EachIsVisitedOnceAndTheThirdEndsTheChapter) {
  int visits = 0;
  for (int house : GetParam()) {
    SCOPED_TRACE("house " + std::to_string(house));
    const HouseCase& h = House(house);
    ASSERT_EQ(roomvisit::OpenBuildingAt(h.row, h.col), kEventEnter);
    // Checked before the push, while the resident's cell still holds the handler for a visit not
    // yet made; the check of currentRoom after the push then shows the change to the done handler.
    EXPECT_EQ(roomGrid[h.roomRow][h.roomCol], h.room);
    // Read before the push, because the visit to the smithy empties the slot.
    const bool hammerBefore = storyVars[kStoryInventory + 2] == kItemHammer;
    EXPECT_EQ(PushResident(h), h.records);
    ++visits;
    EXPECT_EQ(storyVars[kStoryChapter3Done], visits);
    EXPECT_EQ(storyVars[kStoryStage], visits == kChapter3HouseCount ? 2 : 1) << "the stage moves at the third";
    EXPECT_EQ(storyVars[Chapter3HouseVariable(house)], 0) << "closed for good";
    EXPECT_EQ(currentRoom, h.done);
    // The hammer goes at the smithy and only there.
    const bool hammerKept = hammerBefore && house != kBuildingSmithy;
    // In the order locked house, witness, smithy the slot keeps the hammer twice and is empty
    // after the third visit. With the smithy first it is empty from then on, since hammerBefore is
    // false for the other two.
    EXPECT_EQ(storyVars[kStoryInventory + 2], hammerKept ? kItemHammer : kItemNone);

    EXPECT_EQ(PushResident(h), Records{kRecordNothingMore}) << "nothing more in the same stay";
    EXPECT_EQ(personFacing[h.resident], kDirUp);
    EXPECT_EQ(roomvisit::OpenBuildingAt(h.row, h.col), kEventNone) << "cannot be entered again";
  }
}

// The smithy comes first, last and in the middle, so the hammer is checked at houses visited both
// before and after it is handed over.
INSTANTIATE_TEST_SUITE_P(Orders, Chapter3HouseOrder,
                         ::testing::Values(
                             std::vector<int>{kBuildingSmithy, kBuildingWitnessHouse, kBuildingLockedHouse},
                             std::vector<int>{kBuildingLockedHouse, kBuildingWitnessHouse, kBuildingSmithy},
                             std::vector<int>{kBuildingWitnessHouse, kBuildingSmithy, kBuildingLockedHouse}));

TEST_F(Chapter3HousesTest, TheLockedHousesDoorShowsItIsLockedAndNeverOpens) {
  const HouseCase& h = House(kBuildingLockedHouse);
  ASSERT_EQ(roomvisit::OpenBuildingAt(h.row, h.col), kEventEnter);
  EXPECT_EQ(PushTheShutDoor(), Records{kRecordLockedDoor});
  EXPECT_EQ(storyVars[kStoryChapter3Done], 0) << "the door is no visit";
  // This resident lives in the entrance room itself, so h.room is the handler there. Finding it
  // unchanged shows that the door did not use up the visit, which the next push makes.
  EXPECT_EQ(currentRoom, h.room);
  EXPECT_EQ(PushResident(h), Records{kRecordLockedInHouse});
  EXPECT_EQ(PushTheShutDoor(), Records{kRecordLockedDoor}) << "after the visit too";
  EXPECT_EQ(roomChange.roomChangeKind, kRoomChangeNone);
  EXPECT_EQ(storyVars[kStoryRoomRow], kRoomEntrance);
  // Still the height at which PushTheShutDoor placed him, so the push did not carry him through.
  EXPECT_EQ(heroY, 216);
}

TEST_F(Chapter3HousesTest, AResidentKeepsItsFacingThroughTheEntranceAndBack) {
  const HouseCase& h = House(kBuildingWitnessHouse);  // the resident's room lies left of the entrance
  ASSERT_EQ(roomvisit::OpenBuildingAt(h.row, h.col), kEventEnter);
  EXPECT_EQ(PushResident(h, "DOWN"), Records{kRecordHideoutTold}) << "the visit, by a push down from above";
  EXPECT_EQ(personFacing[kPersonWitness], kDirDown);
  // Through the door back to the entrance and in again: still facing down.
  roomvisit::StandInRoom(h.roomRow, h.roomCol, 400, 128);
  roomvisit::RunRoomFrames(script::InputCode("RIGHT"), 3, roomvisit::AnswerQuestionWith(ZeroKey()));
  EXPECT_EQ(currentRoom, &ChapterThreeEntrance<kBuildingWitnessHouse>);
  // LEFT works without placing the hero again, as he has just come through that door. The building
  // must not be reopened in between: the visit has closed it, and OpenBuildingAt would clear the
  // grid that holds the done room.
  roomvisit::RunRoomFrames(script::InputCode("LEFT"), 3, roomvisit::AnswerQuestionWith(ZeroKey()));
  EXPECT_EQ(currentRoom, h.done);
  EXPECT_EQ(personFacing[kPersonWitness], kDirDown);
}

}  // namespace
