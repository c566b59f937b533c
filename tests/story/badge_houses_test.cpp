// The badge houses of chapter 2 in several orders, and the marked house that
// the seventh visit opens.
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
const HouseCase kHouses[kBadgeHouseCount] = {
    {kBuildingBadgeHouse1, 30,  8, 1, 2, BadgeHouseRoom<kBuildingBadgeHouse1>, BadgeHouseDone<kBuildingBadgeHouse1>,
     kPersonBadgeResident1, {kRecordBadgeGreeting, kRecordBadgeFirstHouse, kRecordBadgeLegend,
                             kRecordBadgeFirstHouseGives, kRecordBadgeReceived}},
    {kBuildingBadgeHouse2, 42,  6, 2, 3, BadgeHouseRoom<kBuildingBadgeHouse2>, BadgeHouseDone<kBuildingBadgeHouse2>,
     kPersonBadgeResident2, {kRecordBadgeGreeting, kRecordBadgeHeirloom, kRecordBadgeGives, kRecordBadgeReceived}},
    {kBuildingBadgeHouse3, 30, 32, 3, 2, BadgeHouseRoom<kBuildingBadgeHouse3>, BadgeHouseDone<kBuildingBadgeHouse3>,
     kPersonBadgeResident3, {kRecordBadgeGreeting, kRecordBadgeHeirloom, kRecordBadgeGives, kRecordBadgeReceived}},
    {kBuildingBadgeHouse4, 15, 32, 2, 1, BadgeHouseRoom<kBuildingBadgeHouse4>, BadgeHouseDone<kBuildingBadgeHouse4>,
     kPersonBadgeResident4, {kRecordBadgeGreeting, kRecordBadgeHeirloom, kRecordBadgeGives, kRecordBadgeReceived}},
    {kBuildingBadgeHouse5, 18, 11, 2, 3, BadgeHouseRoom<kBuildingBadgeHouse5>, BadgeHouseDone<kBuildingBadgeHouse5>,
     kPersonBadgeResident5, {kRecordBadgeGreeting, kRecordBadgeStranger, kRecordBadgeLegend, kRecordBadgeGives,
                             kRecordBadgeReceived}},
    {kBuildingBadgeHouse6,  5, 44, 1, 2, BadgeHouseRoom<kBuildingBadgeHouse6>, BadgeHouseDone<kBuildingBadgeHouse6>,
     kPersonBadgeResident6, {kRecordBadgeGreeting, kRecordBadgeHidden, kRecordBadgeGives, kRecordBadgeReceived}},
    {kBuildingBadgeHouse7, 39, 32, 1, 2, BadgeHouseRoom<kBuildingBadgeHouse7>, BadgeHouseDone<kBuildingBadgeHouse7>,
     kPersonBadgeResident7, {kRecordBadgeGreeting, kRecordBadgeHidden, kRecordBadgeGives, kRecordBadgeReceived}},
};
// clang-format on
constexpr int kMarkedRow = 8, kMarkedCol = 23;

// The tests enter a building through the chapter's event table, run the real room loop in it and
// read the outcome from storyVars, currentRoom and personFacing. The order matters: OpenBuildingAt
// fills roomGrid, and only then can a push or a walk run in one of its rooms.
class BadgeHousesTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    // Chapter 2 under way: the bishop has opened the houses and taken the letter.
    storyVars[kStoryChapter] = 2;
    storyVars[kStoryStage] = 1;
    for (int slot = 0; slot < kInventorySlots; ++slot) storyVars[kStoryInventory + slot] = kItemNone;
    // 0 means that a badge house can be entered; a visit leaves 2, which shuts it.
    for (int k = 0; k < kBadgeHouseCount; ++k) storyVars[kStoryBadgeHouses + k] = 0;
    for (const HouseCase& h : kHouses) personFacing[h.resident] = kDirUp;
    personFacing[kPersonMarkedHouseResident] = kDirDown;
    eventTable = Chapter2Table;
  }
  static const HouseCase& House(int house) { return HouseIn(kHouses, house); }

  // Enters the house and pushes up against its resident from right below.
  static Records VisitResident(const HouseCase& h) {
    // The -1 stands for a refused entry. Scenario records are numbered from 0, so it cannot match
    // a real list and the caller's comparison fails. The push is skipped because OpenBuildingAt
    // has already cleared the room grid.
    if (roomvisit::OpenBuildingAt(h.row, h.col) != kEventEnter) return {-1};
    return PushResident(h);
  }
  static int Badges() {
    int badges = 0;
    // The comparison binds tighter than += and adds 1 for a badge and 0 for anything else, so
    // slots holding badge, none, badge give 2.
    for (int slot = 0; slot < kInventorySlots; ++slot) badges += storyVars[kStoryInventory + slot] == kItemBadge;
    return badges;
  }
};

class BadgeHouseOrder : public BadgeHousesTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(BadgeHouseOrder, EachGivesOneBadgeAndTheSeventhOpensTheMarkedHouse) {
  // Refused while kStoryMarkedHouse still has its start value. Checking this first shows that the
  // entry at the end of the test comes from the visits.
  EXPECT_EQ(roomvisit::OpenBuildingAt(kMarkedRow, kMarkedCol), kEventNone) << "the marked house before the badges";
  int visits = 0;
  for (int house : GetParam()) {
    SCOPED_TRACE("house " + std::to_string(house));
    const HouseCase& h = House(house);
    EXPECT_EQ(VisitResident(h), h.records);
    ++visits;
    EXPECT_EQ(storyVars[kStoryBadgesVisited], visits);
    EXPECT_EQ(Badges(), visits);
    // visits is already raised here, so the newest badge sits one slot below the count: after the
    // third visit the count is 3 and slot 2 holds the badge.
    EXPECT_EQ(storyVars[kStoryInventory + visits - 1], kItemBadge) << "the badges fill the slots in visit order";
    EXPECT_EQ(storyVars[BadgeHouseVariable(house)], 2) << "closed for good";
    EXPECT_EQ(currentRoom, h.done);
    EXPECT_EQ(personFacing[h.resident], kDirUp) << "the resident turned to the push";

    // In the same stay the resident has nothing more; once left, the house opens nothing.
    EXPECT_EQ(PushResident(h), Records{kRecordNothingMore});
    // This has to follow the second push, because OpenBuildingAt clears roomGrid and resets
    // currentRoom even when the entry is refused.
    EXPECT_EQ(roomvisit::OpenBuildingAt(h.row, h.col), kEventNone);

    // 0 after visits one to six and 1 after the seventh; the three variables below are expected to
    // switch together at that moment.
    const int opened = visits == kBadgeHouseCount ? 1 : 0;
    EXPECT_EQ(storyVars[kStoryMarkedHouse], opened);
    EXPECT_EQ(storyVars[kStoryTimeFrozen], opened);
    EXPECT_EQ(storyVars[kStoryMarkerShown], opened);
    // The stage stays put even at the seventh badge; it is the tale in the marked house that moves
    // it to 3.
    EXPECT_EQ(storyVars[kStoryStage], 1);
  }
  ASSERT_EQ(roomvisit::OpenBuildingAt(kMarkedRow, kMarkedCol), kEventEnter);
  EXPECT_EQ(currentRoom, &MarkedHouseRoom);
}

// Forwards, backwards and mixed. Each order names all seven houses once and ends with a different
// one (7, 1 and 5), so the marked house has to open by the number of visits and not by one
// particular house.
INSTANTIATE_TEST_SUITE_P(Orders, BadgeHouseOrder,
                         ::testing::Values(std::vector<int>{kBuildingBadgeHouse1, kBuildingBadgeHouse2,
                                                            kBuildingBadgeHouse3, kBuildingBadgeHouse4,
                                                            kBuildingBadgeHouse5, kBuildingBadgeHouse6,
                                                            kBuildingBadgeHouse7},
                                           std::vector<int>{kBuildingBadgeHouse7, kBuildingBadgeHouse6,
                                                            kBuildingBadgeHouse5, kBuildingBadgeHouse4,
                                                            kBuildingBadgeHouse3, kBuildingBadgeHouse2,
                                                            kBuildingBadgeHouse1},
                                           std::vector<int>{kBuildingBadgeHouse4, kBuildingBadgeHouse1,
                                                            kBuildingBadgeHouse7, kBuildingBadgeHouse3,
                                                            kBuildingBadgeHouse6, kBuildingBadgeHouse2,
                                                            kBuildingBadgeHouse5}));

TEST_F(BadgeHousesTest, ClosedUntilTheBishopOpensThem) {
  // SetUp left the houses open at 0, so they are shut again here. The chapter 2 table stays in
  // place, which means that the refusal comes from these variables.
  for (int k = 0; k < kBadgeHouseCount; ++k) storyVars[kStoryBadgeHouses + k] = 2;
  for (const HouseCase& h : kHouses) EXPECT_EQ(roomvisit::OpenBuildingAt(h.row, h.col), kEventNone) << h.house;
}

TEST_F(BadgeHousesTest, TheEntranceDoorLeadsToTheResidentAndBack) {
  const HouseCase& h = House(kBuildingBadgeHouse3);  // door at the bottom of the entrance
  ASSERT_EQ(roomvisit::OpenBuildingAt(h.row, h.col), kEventEnter);
  // The hero stands at the bottom door, and the draw that StandInRoom makes records his contact
  // with it, so the first frame with DOWN held can already take him through.
  roomvisit::StandInRoom(kRoomEntrance, kRoomEntrance, 304, 216);
  roomvisit::RunRoomFrames(script::InputCode("DOWN"), 3, roomvisit::AnswerQuestionWith(ZeroKey()));
  EXPECT_EQ(storyVars[kStoryRoomRow], h.roomRow);
  EXPECT_EQ(currentRoom, &BadgeHouseRoom<kBuildingBadgeHouse3>);
  EXPECT_EQ(heroY, 24) << "in front of the door back, at the top";
  // The hero is not placed again: he came out in front of the door back, so UP from there returns
  // him to the entrance.
  roomvisit::RunRoomFrames(script::InputCode("UP"), 3, roomvisit::AnswerQuestionWith(ZeroKey()));
  EXPECT_EQ(storyVars[kStoryRoomRow], kRoomEntrance);
  EXPECT_EQ(currentRoom, &BadgeHouseEntrance<kBuildingBadgeHouse3>);
  EXPECT_EQ(storyVars[kStoryBadgesVisited], 0) << "walking through is no visit";
}

TEST_F(BadgeHousesTest, TheMarkedHouseTellsItsTaleOnceAndItsDoorDoesNothing) {
  // Sets by hand what the seven visits would leave, so this test does not depend on the badge
  // houses working.
  storyVars[kStoryMarkedHouse] = 1;
  storyVars[kStoryBadgesVisited] = kBadgeHouseCount;
  ASSERT_EQ(roomvisit::OpenBuildingAt(kMarkedRow, kMarkedCol), kEventEnter);

  // Pushing into the shut top door, frame after frame: nothing.
  roomvisit::StandInRoom(kRoomEntrance, kRoomEntrance, 304, 24);
  // Pressed here with no release scheduled, so the key stays down for all ten frames; a direction
  // passed to RunRoomFrames would be let go after 20 ms. The run releases every key when it ends,
  // so this press does not leak into the next push.
  script::Press(script::InputCode("UP"));
  const roomvisit::Seen door = roomvisit::RunRoomFrames(0, 10, roomvisit::AnswerQuestionWith(ZeroKey()));
  EXPECT_EQ(door.records, Records{});
  EXPECT_EQ(heroY, 24);
  EXPECT_EQ(roomChange.roomChangeKind, kRoomChangeNone);
  EXPECT_EQ(currentRoom, &MarkedHouseRoom);
  EXPECT_EQ(storyVars[kStoryMarkedHouse], 1);

  // The resident stands low in the room: pushed down from above.
  const NpcRecord& resident = people[kPersonMarkedHouseResident];
  EXPECT_EQ(PushAgainst(kRoomEntrance, kRoomEntrance, resident, "DOWN"), Records{kRecordMarkedHouse});
  EXPECT_EQ(storyVars[kStoryMarkedHouse], 2);
  EXPECT_EQ(storyVars[kStoryStage], 3) << "the bishop may end the chapter";
  EXPECT_EQ(currentRoom, &MarkedHouseDone);

  // It stays open with the done room; the resident keeps the facing of the push.
  ASSERT_EQ(roomvisit::OpenBuildingAt(kMarkedRow, kMarkedCol), kEventEnter);
  EXPECT_EQ(currentRoom, &MarkedHouseDone);
  // Fixes the starting direction, so that facing right afterwards can only come from the new push.
  personFacing[kPersonMarkedHouseResident] = kDirDown;
  EXPECT_EQ(PushAgainst(kRoomEntrance, kRoomEntrance, resident, "RIGHT"), Records{kRecordNothingMore});
  EXPECT_EQ(personFacing[kPersonMarkedHouseResident], kDirRight);
  EXPECT_EQ(storyVars[kStoryStage], 3);
}

}  // namespace
