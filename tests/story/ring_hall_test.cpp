// The ring hall through chapter 3: its record on the first visit, the freeze,
// the hammer inside the ring, the hall shut at night afterwards; and the
// glittering spot.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/screen/message_window.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/room_handlers.h"
#include "game/story/story_places.h"
#include "kit/script/script_device.h"
#include "tests/story/building_test.h"

namespace {

using roomvisit::AnswerQuestionWith;
using roomvisit::RunRoomFrames;
using roomvisit::StandInRoom;

constexpr int kHallRow = 30, kHallCol = 26;   // below the church door
constexpr int kSpotRow = 26, kSpotCol = 26;   // the glittering spot
constexpr int kHammer = kItemHammer, kBadge = kItemBadge;
constexpr int kVisitFrames = 30;

// The base of the ring hall tests. A test first sets the story globals, then either walks in
// through EnterAndRun or opens the building with OpenBuildingAt and places the hero with
// StandInRoom, and at the end reads the globals and the records seen.
class RingHallTest : public BuildingTest {
 protected:
  // Writes globals only and enters no building. It clears just the first inventory slot, so a test
  // that wants its own inventory or a later ring hall state must set them after this call.
  void StartChapter3() {
    storyVars[kStoryInventory] = 0;
    storyVars[kStoryStage] = 1;
    storyVars[kStoryChapter] = 3;
    eventTable = Chapter3Table;
    heroTownRow = kHallRow;
    heroTownCol = kHallCol;
    heroArrivalDir = kDirUp;  // walked up onto the hall's cell: in at the bottom edge
  }
  roomvisit::Answer AnyKey() const { return AnswerQuestionWith(ZeroKey()); }
};

TEST_F(RingHallTest, FirstChapter3VisitShowsItsRecordBeforeTheHeroCanMove) {
  StartChapter3();
  const int up = script::InputCode("UP"), enter = script::InputCode("RETURN");
  script::Press(up);  // held from the town on: any room frame before the record would move him
  const int framesBefore = script::FramesPresented();
  // The callback runs while the record waits and returns the key that answers it. UP is down
  // already, so it is released first, 1 ms on, and pressed afresh at 40 ms; without the release
  // there would be no new press.
  const roomvisit::Seen seen = roomvisit::EnterAndRun(12, [up, enter](int) {
    script::ReleaseAtMs(script::NowMs() + 1, up);
    script::PressAtMs(script::NowMs() + 40, up);  // and walking on after the record
    return enter;
  });

  ASSERT_EQ(seen.records, (std::vector<int>{kRecordRingHallFirstVisit}));
  // framesBefore is taken before entering, so the difference counts presents: 1 for the dissolve,
  // 2 for the room and 1 for the record make 4.
  EXPECT_EQ(seen.framesAt[0] - framesBefore, 4) << "the dissolve, two pictures of the room, the record";
  EXPECT_EQ(seen.heroYAt[0], kRoomBottom) << "still where he came in";
  EXPECT_EQ(storyVars[kStoryTimeFrozen], 1);
  EXPECT_EQ(storyVars[kStoryRingHall], 1);
  EXPECT_EQ(currentRoom, &RingHallHammerRoom);
  // y grows downward, so a smaller y than kRoomBottom means he has moved up.
  EXPECT_LT(heroY, kRoomBottom) << "from the loop's first frame he walks";
  EXPECT_EQ(ringHallShown, 1);
}

TEST_F(RingHallTest, LaterVisitsShowTheHammerWithoutTheRecordAndTimeStaysStopped) {
  StartChapter3();
  // The same three values the first visit is shown to leave behind, set by hand so that this test
  // does not depend on that visit.
  storyVars[kStoryRingHall] = 1;
  storyVars[kStoryTimeFrozen] = 1;
  ringHallShown = 1;
  const roomvisit::Seen seen = roomvisit::EnterAndRun(6, AnyKey());
  EXPECT_TRUE(seen.records.empty());
  EXPECT_EQ(currentRoom, &RingHallHammerRoom);
  EXPECT_EQ(storyVars[kStoryTimeFrozen], 1);
}

// Both lists need kInventorySlots values: the test indexes inventoryBefore by slot without
// checking its size, and compares inventoryAfter as a whole.
struct HammerCase {
  std::string name;
  std::vector<int> inventoryBefore, inventoryAfter;
};
void PrintTo(const HammerCase& c, std::ostream* out) { *out << c.name; }

class HammerTaken : public RingHallTest, public ::testing::WithParamInterface<HammerCase> {};

TEST_P(HammerTaken, LetsTimeRunAndOpensTheThreeHouses) {
  const HammerCase& c = GetParam();
  StartChapter3();
  // Comes after StartChapter3, which would otherwise zero the first slot of the case.
  for (int s = 0; s < kInventorySlots; ++s) storyVars[kStoryInventory + s] = c.inventoryBefore[s];
  storyVars[kStoryRingHall] = 1;
  storyVars[kStoryTimeFrozen] = 1;
  ASSERT_EQ(roomvisit::OpenBuildingAt(kHallRow, kHallCol), kEventEnter);
  // Right below the hammer, inside the ring.
  StandInRoom(kRoomEntrance, kRoomEntrance, spotHammer.x, spotHammer.y + kCellSize);

  const roomvisit::Seen seen = RunRoomFrames(script::InputCode("UP"), kVisitFrames, AnyKey());

  EXPECT_EQ(seen.records, (std::vector<int>{kRecordHammerTaken}));
  // Copies from the start of storyVars, which matches the slots filled above only as long as
  // kStoryInventory is 0.
  std::vector<int> inventory(storyVars, storyVars + kInventorySlots);
  EXPECT_EQ(inventory, c.inventoryAfter);
  EXPECT_EQ(storyVars[kStoryTimeFrozen], 0);
  EXPECT_EQ(storyVars[kStoryRingHall], 3);
  // The 23 only labels a failure: index 0 is reported as house 23.
  for (int house = 0; house < kChapter3HouseCount; ++house) {
    EXPECT_EQ(storyVars[kStoryChapter3Houses + house], 1) << "house " << 23 + house;
  }
  EXPECT_EQ(currentRoom, &RingHallEmptyRoom);
  // currentRoom and the grid are separate globals, so a change to only one of them would pass the
  // check above and fail here.
  EXPECT_EQ(roomGrid[kRoomEntrance][kRoomEntrance], &RingHallEmptyRoom);
}

// In the first case slot 0 holds 2 and slot 1 is the first 0, so the hammer lands in slot 1 and
// the 2 behind it stays. In the second no slot is 0 and the inventory is unchanged, yet the test
// still expects time to run and the houses to open.
INSTANTIATE_TEST_SUITE_P(
    Inventory, HammerTaken,
    ::testing::Values(
        HammerCase{"IntoTheFirstEmptySlot", {2, 0, 2, 0, 0, 0, 0}, {2, kHammer, 2, 0, 0, 0, 0}},
        HammerCase{"LostWhenEverySlotIsFull",
                   {kBadge, kBadge, kBadge, kBadge, kBadge, kBadge, kBadge},
                   {kBadge, kBadge, kBadge, kBadge, kBadge, kBadge, kBadge}}),
    [](const auto& info) { return info.param.name; });

TEST_F(RingHallTest, AfterTheFirstVisitTheHallIsShutAtNight) {
  StartChapter3();
  roomvisit::EnterAndRun(6, AnyKey());
  ASSERT_EQ(storyVars[kStoryRingHall], 1);

  eventTable = NightTable;
  EXPECT_EQ(roomvisit::OpenBuildingAt(kHallRow, kHallCol), kEventNone);
  // The value that taking the hammer leaves, set directly; the night table must refuse the hall at
  // 1 and at 3 alike.
  storyVars[kStoryRingHall] = 3;
  EXPECT_EQ(roomvisit::OpenBuildingAt(kHallRow, kHallCol), kEventNone);
  // By day the plain hall again, ring and all.
  eventTable = Chapter3Table;
  EXPECT_EQ(roomvisit::OpenBuildingAt(kHallRow, kHallCol), kEventEnter);
  EXPECT_EQ(currentRoom, &RingHallRoom);
}

TEST_F(RingHallTest, TheGlitteringSpotSaysNothingIsThereEveryTimeAndGivesNothing) {
  storyVars[kStoryStage] = 1;
  eventTable = Chapter1Table;
  ASSERT_EQ(roomvisit::OpenBuildingAt(kSpotRow, kSpotCol), kEventEnter);
  ASSERT_EQ(currentRoom, &GlitterRoom);
  const std::vector<int> inventory(storyVars, storyVars + kInventorySlots);
  // The building is not opened again between the pushes, so anything the first one changed would
  // show in the second. StandInRoom puts the hero back above the spot each time, ready to push
  // down.
  for (int push = 0; push < 2; ++push) {
    StandInRoom(kRoomEntrance, kRoomEntrance, spotGlitter.x, spotGlitter.y - kCellSize);
    const roomvisit::Seen seen = RunRoomFrames(script::InputCode("DOWN"), kVisitFrames, AnyKey());
    EXPECT_EQ(seen.records, (std::vector<int>{kRecordGlitterNothing})) << "push " << push;
  }
  EXPECT_EQ(std::vector<int>(storyVars, storyVars + kInventorySlots), inventory);
  EXPECT_EQ(currentRoom, &GlitterRoom);

  eventTable = NightTable;
  EXPECT_EQ(roomvisit::OpenBuildingAt(kSpotRow, kSpotCol), kEventNone);
}

}  // namespace
