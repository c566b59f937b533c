// People, glittering items and doors: the touch test, what each draws, and
// what a push on each of them answers and requests.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/state.h"
#include "tests/rooms/room_test.h"

namespace {

using roomtest::RoomTest;
using Flags = std::array<int, 4>;  // up, down, right, left

Flags Blocked() { return {heroBlocked[0], heroBlocked[1], heroBlocked[2], heroBlocked[3]}; }

struct TouchCase {
  int heroX, heroY, side;
};
void PrintTo(const TouchCase& c, std::ostream* out) { *out << "hero at (" << c.heroX << "," << c.heroY << ")"; }
class TouchTest : public RoomTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchTest, AnswersTheSideAndBlocksOnlyThatWay) {
  heroX = GetParam().heroX;
  heroY = GetParam().heroY;
  EXPECT_EQ(TouchSide(304, 96), GetParam().side);
  Flags expected{0, 0, 0, 0};
  if (GetParam().side != kNoTouch) expected[GetParam().side - 1] = 1;
  EXPECT_EQ(Blocked(), expected);
}
// A thing at (304,96).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Contacts, TouchTest, ::testing::Values(
    TouchCase{304, 128, kDirUp},     // right below
    TouchCase{328, 128, kDirUp},     // still sharing columns
    TouchCase{273, 128, kDirUp},     // 31 to the left
    TouchCase{335, 128, kDirUp},     // 31 to the right
    TouchCase{336, 128, kNoTouch},   // diagonal
    TouchCase{272, 128, kNoTouch},
    TouchCase{304, 64, kDirDown},    // above
    TouchCase{272, 96, kDirRight},   // left of it
    TouchCase{272, 127, kDirRight},
    TouchCase{272, 65, kDirRight},
    TouchCase{272, 128, kNoTouch},
    TouchCase{336, 96, kDirLeft},    // right of it
    TouchCase{304, 100, kNoTouch},   // overlapping
    TouchCase{304, 136, kNoTouch})); // a step away
// clang-format on

// ---- People --------------------------------------------------------------------

class PersonTest : public RoomTest {
 protected:
  int facing = kDirLeft;
  int Draw() { return DrawNpc(304, 96, bishopPictures, &facing); }
  int PictureShown() { return ColourAt(310, 100) - roomtest::kPeopleColours; }
};

TEST_F(PersonTest, APushTurnsThePersonFromItsNextDrawOn) {
  heroX = 304;
  heroY = 128;
  heroBumpDir = kDirUp;
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(PictureShown(), kDirLeft - 1);  // the push frame still shows the old facing
  EXPECT_EQ(facing, kDirUp);
  EXPECT_EQ(heroBlocked[kDirUp - 1], 1);
  EXPECT_EQ(Draw(), 1);  // pushed again from the same side
  EXPECT_EQ(PictureShown(), kDirUp - 1);
  EXPECT_EQ(facing, kDirUp);
}

TEST_F(PersonTest, OnlyAPushTowardsThePersonCounts) {
  heroX = 304;
  heroY = 128;
  for (const int push : {0, kDirDown, kDirRight, kDirLeft}) {
    heroBumpDir = push;  // standing below, pushing another way, or not at all
    EXPECT_EQ(Draw(), 0) << "push " << push;
    EXPECT_EQ(facing, kDirLeft);
  }
  heroX = 336;  // right of the person, pushing up past it
  heroY = 96;
  heroBumpDir = kDirUp;
  EXPECT_EQ(Draw(), 0);
  heroBumpDir = kDirLeft;
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(facing, kDirLeft);
}

// ---- Glittering items ---------------------------------------------------------------

class GlitterTest : public RoomTest {
 protected:
  SpotRecord spot{240, 64};
  int PictureShown() { return ColourAt(spot.x + 5, spot.y + 5) - roomtest::kItemColours; }
};

TEST_F(GlitterTest, ShowsAFreshRandomPictureEachFrameAndHoldsItWhileRedrawn) {
  const std::vector<int> draws = gametest::Random31FromSeed(12);
  heroX = 400;  // nowhere near it
  heroY = 200;
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(DrawGlitterItem(&spot), 0);
    EXPECT_EQ(glitterPicture, draws[frame] % 14) << "frame " << frame;
    EXPECT_EQ(PictureShown(), glitterPicture);
  }
  sceneRedraw = 1;
  const int held = glitterPicture;
  for (int redraw = 0; redraw < 2; ++redraw) {
    EXPECT_EQ(DrawGlitterItem(&spot), 0);
    EXPECT_EQ(PictureShown(), held);
  }
  sceneRedraw = 0;
  DrawGlitterItem(&spot);
  EXPECT_EQ(glitterPicture, draws[10] % 14);  // the redraws drew no number
}

TEST_F(GlitterTest, APushShowsPicture13AndTheRedrawsKeepIt) {
  heroX = 240;
  heroY = 96;  // below it
  heroBumpDir = kDirUp;
  EXPECT_EQ(DrawGlitterItem(&spot), 1);
  EXPECT_EQ(glitterPicture, 13);
  EXPECT_EQ(PictureShown(), 13);
  EXPECT_EQ(heroBlocked[kDirUp - 1], 1);
  heroBumpDir = 0;  // as BeginRoomEvent leaves it
  sceneRedraw = 1;
  EXPECT_EQ(DrawGlitterItem(&spot), 0);
  EXPECT_EQ(PictureShown(), 13);
}

// ---- Doors ----------------------------------------------------------------------------

void FromHere() {}
void TopRoom() {}
void BottomRoom() {}
void RightRoom() {}
void LeftRoom() {}

struct DoorCase {
  int side;
  int drawnX, drawnY, picture;
  int spotX, spotY;
  int row, column;
  RoomHandler next;
  int entryX, entryY;
};
void PrintTo(const DoorCase& c, std::ostream* out) { *out << "side " << c.side; }

class DoorTest : public RoomTest, public ::testing::WithParamInterface<DoorCase> {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    roomGrid[2][2] = FromHere;
    roomGrid[1][2] = TopRoom;
    roomGrid[3][2] = BottomRoom;
    roomGrid[2][3] = RightRoom;
    roomGrid[2][1] = LeftRoom;
    currentRoom = FromHere;
  }
  void ExpectNoRequest() {
    EXPECT_EQ(roomChange.roomChangeKind, 0);
    EXPECT_EQ(currentRoom, FromHere);
    EXPECT_EQ(storyVars[kStoryRoomRow], 2);
    EXPECT_EQ(storyVars[kStoryRoomCol], 2);
  }
};

TEST_P(DoorTest, APushAtTheSpotRequestsTheNeighbouringRoom) {
  const DoorCase& c = GetParam();
  heroX = c.spotX;
  heroY = c.spotY;
  heroBumpDir = c.side;
  EXPECT_EQ(DrawDoor(c.side, kEntryTilesTimeOfDay), c.side);
  EXPECT_EQ(ColourAt(c.drawnX + 16, c.drawnY + 16), roomtest::kDayDoorColours + c.picture);
  EXPECT_EQ(storyVars[kStoryRoomRow], c.row);
  EXPECT_EQ(storyVars[kStoryRoomCol], c.column);
  EXPECT_EQ(currentRoom, c.next);
  EXPECT_EQ(roomChange.roomChangeKind, kRoomChangeDoor);
  EXPECT_EQ(roomChange.roomEntryX, c.entryX);
  EXPECT_EQ(roomChange.roomEntryY, c.entryY);
  EXPECT_EQ(roomChange.roomEntryTiles, kEntryTilesTimeOfDay);
  EXPECT_EQ(heroX, c.spotX);  // he moves only when the room loop carries it out
  EXPECT_EQ(Blocked(), (Flags{0, 0, 0, 0}));  // the wall rule blocks, not the door
}

TEST_P(DoorTest, AMoveOntoTheSpotOrAPushBesideItOpensNothing) {
  const DoorCase& c = GetParam();
  const bool vertical = c.side == kDirUp || c.side == kDirDown;
  const int offsets[] = {-kRoomStep, kRoomStep};
  for (const int offset : offsets) {  // beside the spot, pushing the same way
    heroX = c.spotX + (vertical ? offset : 0);
    heroY = c.spotY + (vertical ? 0 : offset);
    heroBumpDir = c.side;
    EXPECT_EQ(DrawDoor(c.side, 0), 0);
  }
  heroX = c.spotX;  // arrived by a move this frame: no push
  heroY = c.spotY;
  heroBumpDir = 0;
  EXPECT_EQ(DrawDoor(c.side, 0), 0);
  for (int other = kDirUp; other <= kDirLeft; ++other) {
    if (other == c.side) continue;
    heroBumpDir = other;
    EXPECT_EQ(DrawDoor(c.side, 0), 0);
  }
  ExpectNoRequest();
}

TEST_P(DoorTest, AClosedDoorAnswersEveryPushAndRequestsNothing) {
  const DoorCase& c = GetParam();
  heroX = c.spotX;
  heroY = c.spotY;
  heroBumpDir = c.side;
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(DrawClosedDoor(c.side), 1);
  EXPECT_EQ(ColourAt(c.drawnX + 16, c.drawnY + 16), roomtest::kDayDoorColours + c.picture);
  heroBumpDir = 0;
  EXPECT_EQ(DrawClosedDoor(c.side), 0);
  ExpectNoRequest();
}

TEST_P(DoorTest, AnEmptyCellBehindTheDoorRefusesThePush) {
  const DoorCase& c = GetParam();
  roomGrid[c.row][c.column] = nullptr;
  heroX = c.spotX;
  heroY = c.spotY;
  heroBumpDir = c.side;
  EXPECT_EQ(DrawDoor(c.side, 0), 0);
  ExpectNoRequest();
}

TEST_P(DoorTest, TheGridsEdgeRefusesThePush) {
  const DoorCase& c = GetParam();
  // Stand in the outermost cell on the door's side, with rooms all round.
  for (auto& row : roomGrid)
    for (RoomHandler& cell : row) cell = FromHere;
  const int row = c.row < 2 ? 0 : c.row > 2 ? 4 : 2;
  const int column = c.column < 2 ? 0 : c.column > 2 ? 4 : 2;
  storyVars[kStoryRoomRow] = row;
  storyVars[kStoryRoomCol] = column;
  heroX = c.spotX;
  heroY = c.spotY;
  heroBumpDir = c.side;
  EXPECT_EQ(DrawDoor(c.side, 0), 0);
  EXPECT_EQ(roomChange.roomChangeKind, 0);
  EXPECT_EQ(storyVars[kStoryRoomRow], row);
  EXPECT_EQ(storyVars[kStoryRoomCol], column);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Contacts, DoorTest, ::testing::Values(
    // The spot on the wall line of the door's side; the entry on the next room's door back.
    //       side       drawn at  pic  spot                           cell  next        entry
    DoorCase{kDirUp,    304, 0,   0,   304,            kWallLineTop,    1, 2, TopRoom,    304,            kWallLineBottom},
    DoorCase{kDirDown,  304, 224, 3,   304,            kWallLineBottom, 3, 2, BottomRoom, 304,            kWallLineTop},
    DoorCase{kDirRight, 432, 128, 1,   kWallLineRight, 128,             2, 3, RightRoom,  kWallLineLeft,  128},
    DoorCase{kDirLeft,  176, 128, 2,   kWallLineLeft,  128,             2, 1, LeftRoom,   kWallLineRight, 128}));
// clang-format on

TEST_F(RoomTest, DoorsOfNoSideDrawNothingAndAnswerNothing) {
  roomGrid[1][2] = TopRoom;
  for (const int side : {0, 5}) {
    ClearDrawTarget();
    heroX = 304;
    heroY = kWallLineTop;
    heroBumpDir = side;
    EXPECT_EQ(DrawDoor(side, 0), 0);
    EXPECT_EQ(DrawClosedDoor(side), 0);
    EXPECT_EQ(roomChange.roomChangeKind, 0);
    for (const auto& place : {std::array<int, 2>{304, 0}, {304, 224}, {432, 128}, {176, 128}}) {
      EXPECT_EQ(ColourAt(place[0] + 16, place[1] + 16), -1) << "side " << side;
    }
  }
}

TEST_F(RoomTest, AQuietPassageRequestIsFiledLikeADoors) {
  roomGrid[1][2] = TopRoom;
  EXPECT_EQ(RequestRoomChange(-1, 0, 304, 256, kRoomChangeQuiet, kEntryTilesKeep), 1);
  EXPECT_EQ(currentRoom, TopRoom);
  EXPECT_EQ(storyVars[kStoryRoomRow], 1);
  EXPECT_EQ(roomChange.roomChangeKind, kRoomChangeQuiet);
  EXPECT_EQ(roomChange.roomEntryX, 304);
  EXPECT_EQ(roomChange.roomEntryY, 256);
  EXPECT_EQ(roomChange.roomEntryTiles, kEntryTilesKeep);
}

}  // namespace
