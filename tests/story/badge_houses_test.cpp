// The badge houses of chapter 2 in several orders, and the marked house that
// the seventh visit opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rooms/contacts.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/house_people.h"
#include "game/story/room_handlers.h"
#include "kit/script/script_device.h"
#include "tests/story/building_test.h"
#include "tests/story/house_visit.h"

namespace {

using namespace housevisit;

// clang-format off
const HouseCase kHouses[kBadgeHouseCount] = {
    {10, 30,  8, 1, 2, BadgeHouseRoom<10>, BadgeHouseDone<10>, &npcHouse10, {29, 32, 34, 35, 36}},
    {11, 42,  6, 2, 3, BadgeHouseRoom<11>, BadgeHouseDone<11>, &npcHouse11, {29, 30, 39, 36}},
    {12, 30, 32, 3, 2, BadgeHouseRoom<12>, BadgeHouseDone<12>, &npcHouse12, {29, 30, 39, 36}},
    {13, 15, 32, 2, 1, BadgeHouseRoom<13>, BadgeHouseDone<13>, &npcHouse13, {29, 30, 39, 36}},
    {14, 18, 11, 2, 3, BadgeHouseRoom<14>, BadgeHouseDone<14>, &npcHouse14, {29, 33, 34, 39, 36}},
    {15,  5, 44, 1, 2, BadgeHouseRoom<15>, BadgeHouseDone<15>, &npcHouse15, {29, 31, 39, 36}},
    {16, 39, 32, 1, 2, BadgeHouseRoom<16>, BadgeHouseDone<16>, &npcHouse16, {29, 31, 39, 36}},
};
// clang-format on
constexpr int kMarkedRow = 8, kMarkedCol = 23;

class BadgeHousesTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    // Chapter 2 under way: the bishop has opened the houses and taken the letter.
    storyVars[kStoryChapter] = 2;
    storyVars[kStoryStage] = 1;
    for (int slot = 0; slot < kInventorySlots; ++slot) storyVars[kStoryInventory + slot] = kItemNone;
    for (int k = 0; k < kBadgeHouseCount; ++k) storyVars[kStoryBadgeHouses + k] = 0;
    for (int* facing : {&house10Facing, &house11Facing, &house12Facing, &house13Facing, &house14Facing,
                        &house15Facing, &house16Facing})
      *facing = kDirUp;
    house17Facing = kDirDown;
    eventTable = Chapter2Table;
  }
  static const HouseCase& House(int house) { return kHouses[house - kFirstBadgeHouse]; }

  // Enters the house and pushes up against its resident from right below.
  static Records VisitResident(const HouseCase& h) {
    if (roomvisit::OpenBuildingAt(h.row, h.col) != kEventEnter) return {-1};
    return PushResident(h);
  }
  static int Badges() {
    int badges = 0;
    for (int slot = 0; slot < kInventorySlots; ++slot) badges += storyVars[kStoryInventory + slot] == kItemBadge;
    return badges;
  }
};

class BadgeHouseOrder : public BadgeHousesTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(BadgeHouseOrder, EachGivesOneBadgeAndTheSeventhOpensTheMarkedHouse) {
  EXPECT_EQ(roomvisit::OpenBuildingAt(kMarkedRow, kMarkedCol), kEventNone) << "the marked house before the badges";
  int visits = 0;
  for (int house : GetParam()) {
    SCOPED_TRACE("house " + std::to_string(house));
    const HouseCase& h = House(house);
    EXPECT_EQ(VisitResident(h), h.records);
    ++visits;
    EXPECT_EQ(storyVars[kStoryBadgesVisited], visits);
    EXPECT_EQ(Badges(), visits);
    EXPECT_EQ(storyVars[kStoryInventory + visits - 1], kItemBadge) << "the badges fill the slots in visit order";
    EXPECT_EQ(storyVars[house + kStoryBadgeHouseOffset], 2) << "closed for good";
    EXPECT_EQ(currentRoom, h.done);
    EXPECT_EQ(*h.resident->facing, kDirUp) << "the resident turned to the push";

    // In the same stay the resident has nothing more; once left, the house opens nothing.
    EXPECT_EQ(PushResident(h), Records{18});
    EXPECT_EQ(roomvisit::OpenBuildingAt(h.row, h.col), kEventNone);

    const int opened = visits == kBadgeHouseCount ? 1 : 0;
    EXPECT_EQ(storyVars[kStoryHouse17], opened);
    EXPECT_EQ(storyVars[kStoryTimeFrozen], opened);
    EXPECT_EQ(storyVars[kStoryMarkerShown], opened);
    EXPECT_EQ(storyVars[kStoryStage], 1);
  }
  ASSERT_EQ(roomvisit::OpenBuildingAt(kMarkedRow, kMarkedCol), kEventEnter);
  EXPECT_EQ(currentRoom, &House17Room);
}

INSTANTIATE_TEST_SUITE_P(Orders, BadgeHouseOrder,
                         ::testing::Values(std::vector<int>{10, 11, 12, 13, 14, 15, 16},
                                           std::vector<int>{16, 15, 14, 13, 12, 11, 10},
                                           std::vector<int>{13, 10, 16, 12, 15, 11, 14}));

TEST_F(BadgeHousesTest, ClosedUntilTheBishopOpensThem) {
  for (int k = 0; k < kBadgeHouseCount; ++k) storyVars[kStoryBadgeHouses + k] = 2;
  for (const HouseCase& h : kHouses) EXPECT_EQ(roomvisit::OpenBuildingAt(h.row, h.col), kEventNone) << h.house;
}

TEST_F(BadgeHousesTest, TheEntranceDoorLeadsToTheResidentAndBack) {
  const HouseCase& h = House(12);  // door at the bottom of the entrance
  ASSERT_EQ(roomvisit::OpenBuildingAt(h.row, h.col), kEventEnter);
  roomvisit::StandInRoom(kRoomEntrance, kRoomEntrance, 304, 216);
  roomvisit::RunRoomFrames(script::InputCode("DOWN"), 3, roomvisit::AnswerQuestionWith(ZeroKey()));
  EXPECT_EQ(storyVars[kStoryRoomRow], h.roomRow);
  EXPECT_EQ(currentRoom, &BadgeHouseRoom<12>);
  EXPECT_EQ(heroY, 24) << "in front of the door back, at the top";
  roomvisit::RunRoomFrames(script::InputCode("UP"), 3, roomvisit::AnswerQuestionWith(ZeroKey()));
  EXPECT_EQ(storyVars[kStoryRoomRow], kRoomEntrance);
  EXPECT_EQ(currentRoom, &BadgeHouseEntrance<12>);
  EXPECT_EQ(storyVars[kStoryBadgesVisited], 0) << "walking through is no visit";
}

TEST_F(BadgeHousesTest, TheMarkedHouseGivesRecord37OnceAndItsDoorDoesNothing) {
  storyVars[kStoryHouse17] = 1;
  storyVars[kStoryBadgesVisited] = kBadgeHouseCount;
  ASSERT_EQ(roomvisit::OpenBuildingAt(kMarkedRow, kMarkedCol), kEventEnter);

  // Pushing into the shut top door, frame after frame: nothing.
  roomvisit::StandInRoom(kRoomEntrance, kRoomEntrance, 304, 24);
  script::Press(script::InputCode("UP"));
  const roomvisit::Seen door = roomvisit::RunRoomFrames(0, 10, roomvisit::AnswerQuestionWith(ZeroKey()));
  EXPECT_EQ(door.records, Records{});
  EXPECT_EQ(heroY, 24);
  EXPECT_EQ(roomChange.roomChangeKind, kRoomChangeNone);
  EXPECT_EQ(currentRoom, &House17Room);
  EXPECT_EQ(storyVars[kStoryHouse17], 1);

  // The resident stands low in the room: pushed down from above.
  EXPECT_EQ(PushAgainst(kRoomEntrance, kRoomEntrance, npcHouse17, "DOWN"), Records{37});
  EXPECT_EQ(storyVars[kStoryHouse17], 2);
  EXPECT_EQ(storyVars[kStoryStage], 3) << "the bishop may end the chapter";
  EXPECT_EQ(currentRoom, &House17Done);

  // It stays open with the done room; the resident keeps the facing of the push.
  ASSERT_EQ(roomvisit::OpenBuildingAt(kMarkedRow, kMarkedCol), kEventEnter);
  EXPECT_EQ(currentRoom, &House17Done);
  house17Facing = kDirDown;
  EXPECT_EQ(PushAgainst(kRoomEntrance, kRoomEntrance, npcHouse17, "RIGHT"), Records{18});
  EXPECT_EQ(house17Facing, kDirRight);
  EXPECT_EQ(storyVars[kStoryStage], 3);
}

}  // namespace
