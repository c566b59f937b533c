// The room loop under the script device, with small rooms of the tests' own
// built from the real room pieces: moves and pushes, the edges, doors and room
// changes by day and night, events, the rebuild and the prologue's walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/pacing.h"
#include "game/state.h"
#include "game/town/hero.h"
#include "game/town/town_draw.h"
#include "game/town/town_layers.h"
#include "game/town_loop.h"
#include "kit/script/script_device.h"
#include "tests/rooms/room_test.h"

namespace {

constexpr int kUp = kKeyUp, kDown = kKeyDown, kRight = kKeyRight, kLeft = kKeyLeft;

// What a handler saw when it was called.
struct Call {
  RoomHandler room;
  int x, y, facing, step, bump, move;
  bool firstDraw;        // presented through FlipReturnZero
  bool redraw;           // sceneRedraw on
  size_t soundsBefore;   // sounds played before this call
  uint32_t atMs;
  ImageHandle* roomSheet;
  int night;
};
std::vector<Call> calls;
int stopAfterCalls = -1;  // the loop's key reading fails after this many calls

void Record(RoomHandler room) {
  calls.push_back({room, heroX, heroY, heroFacing, heroStep, heroBumpDir, heroMoveDir,
                   presentHook == FlipReturnZero, sceneRedraw != 0, script::SoundsPlayed().size(),
                   script::NowMs(), tileSet[kTileSetRoom], isNight});
  if (static_cast<int>(calls.size()) == stopAfterCalls) {
    script::LoseKeyboardAtFrame(script::FramesPresented() + 1);
  }
}

// The frame of a test room: layout k with rule k, the hero, presented.
void OpenRoom() {
  Record(OpenRoom);
  BeginRoomFrame(kLayoutOpen, WallRuleOf(kLayoutOpen));
  DrawHero();
  PresentRoomFrame();
}

void TopWallRoom() {
  Record(TopWallRoom);
  BeginRoomFrame(kLayoutWallTop, WallRuleOf(kLayoutWallTop));
  DrawHero();
  PresentRoomFrame();
}

// Two rooms one above the other, a door between them.
int entranceDoorTiles = kEntryTilesDay;
void LowerRoom() {
  Record(LowerRoom);
  BeginRoomFrame(kLayoutWallTop, WallRuleOf(kLayoutWallTop));
  DrawDoor(kDirUp, entranceDoorTiles);
  DrawHero();
  PresentRoomFrame();
}
void UpperRoom() {
  Record(UpperRoom);
  BeginRoomFrame(kLayoutWallBottom, WallRuleOf(kLayoutWallBottom));
  DrawDoor(kDirDown, kEntryTilesTimeOfDay);
  DrawHero();
  PresentRoomFrame();
}

// A room whose event runs as a continuation: no messages, only the input skip.
void SkippingRoom() {
  Record(SkippingRoom);
  BeginRoomFrame(kLayoutOpen, WallRuleOf(kLayoutOpen));
  DrawHero();
  PresentRoomFrame();
  if (roomEventState == kRoomEventContinue) {
    BeginRoomEvent();
    SkipNextInput();
    roomEventState = kRoomEventNone;
  }
}

class RoomLoopTest : public roomtest::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    calls.clear();
    stopAfterCalls = -1;
    heroTownRow = 10;
    heroTownCol = 10;
    // A clock well past 48 ms, as the game always finds it: the input skip's
    // stamp must lie far in the past.
    SleepMs(60000);
  }
  // As the town enters a building: the first draw, then the loop, which
  // stops after n handler calls in all.
  void Visit(RoomHandler entrance, int x, int y, int n) {
    roomGrid[2][2] = entrance;
    currentRoom = entrance;
    heroX = x;
    heroY = y;
    stopAfterCalls = n;
    frameStampMs = GetClockMs(0);
    presentHook = FlipReturnZero;
    currentRoom();
    presentHook = PresentFrame;
    RunRoomLoop();
  }
};

TEST_F(RoomLoopTest, AHeldKeyMovesTheHeroEveryFrame) {
  script::Press(kRight);
  Visit(OpenRoom, 304, 128, 4);
  ASSERT_EQ(calls.size(), 4u);
  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(calls[k].x, 304 + 8 * k);
    EXPECT_EQ(calls[k].facing, kDirRight);
    EXPECT_EQ(calls[k].move, kDirRight);
    EXPECT_EQ(calls[k].bump, 0);
    EXPECT_NE(calls[k].step, calls[k - 1].step);
    EXPECT_GE(calls[k].atMs - calls[k - 1].atMs, 48u);
  }
  // The loop leaves the hero at the town's place.
  EXPECT_EQ(heroX, kHeroTownX);
  EXPECT_EQ(heroY, kHeroTownY);
}

TEST_F(RoomLoopTest, TwoHeldKeysAlternateFrameByFrame) {
  script::Press(kRight);
  script::Press(kUp);
  Visit(OpenRoom, 304, 128, 5);
  ASSERT_EQ(calls.size(), 5u);
  const int xs[] = {304, 304, 312, 312, 320}, ys[] = {128, 120, 120, 112, 112};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(calls[k].x, xs[k]) << "frame " << k;
    EXPECT_EQ(calls[k].y, ys[k]) << "frame " << k;
  }
}

TEST_F(RoomLoopTest, APushAgainstAWallTurnsTheHeroWithoutAMove) {
  heroFacing = kDirLeft;
  heroStep = 1;
  script::PressAtFrame(1, kUp);
  script::ReleaseAtFrame(2, kUp);
  Visit(TopWallRoom, 304, kWallLineTop, 3);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].y, kWallLineTop);
  EXPECT_EQ(calls[1].facing, kDirUp);
  EXPECT_EQ(calls[1].step, 1);
  EXPECT_EQ(calls[1].bump, kDirUp);
  EXPECT_EQ(calls[1].move, kDirUp);
  EXPECT_EQ(calls[2].bump, 0);  // for that frame only
  EXPECT_EQ(calls[2].move, 0);
}

// A town cell at whose left the ground is passable (or not).
bool FindCell(bool leftPassable, int& row, int& column) {
  for (row = 5; row < kTownSize - 5; ++row) {
    for (column = 5; column < kTownSize - 5; ++column) {
      if (IsPassableGround(townGround[row][column]) &&
          IsPassableGround(townGround[row][column - 1]) == leftPassable) {
        return true;
      }
    }
  }
  return false;
}

TEST_F(RoomLoopTest, WalkingOffAnOpenEdgeLeavesOneCellThatWay) {
  ASSERT_TRUE(FindCell(true, heroTownRow, heroTownCol));
  const int row = heroTownRow, column = heroTownCol;
  UpdateTownBlocking();  // the flags of the town frame that entered
  heroArrivalDir = kDirRight;
  script::Press(kLeft);
  Visit(OpenRoom, 176, 128, 10);
  EXPECT_EQ(calls.size(), 1u);  // the loop ends before any drawing
  EXPECT_EQ(heroTownCol, column - 1);
  EXPECT_EQ(heroTownRow, row);
  EXPECT_EQ(heroX, kHeroTownX);
  EXPECT_EQ(heroY, kHeroTownY);
  EXPECT_EQ(heroFacing, kDirLeft);
  EXPECT_EQ(heroArrivalDir, kDirLeft);  // the last move that changed his town cell
}

TEST_F(RoomLoopTest, AnEdgeOntoBlockingTownGroundIsRefusedLikeAWall) {
  ASSERT_TRUE(FindCell(false, heroTownRow, heroTownCol));
  const int row = heroTownRow, column = heroTownCol;
  UpdateTownBlocking();
  script::Press(kLeft);
  Visit(OpenRoom, 176, 128, 5);
  ASSERT_EQ(calls.size(), 5u);
  for (int k = 1; k < 5; ++k) {
    EXPECT_EQ(calls[k].x, 176) << "frame " << k;
    EXPECT_EQ(calls[k].bump, kDirLeft);
  }
  EXPECT_EQ(heroTownCol, column);
  EXPECT_EQ(heroTownRow, row);
}

class DoorWalkTest : public RoomLoopTest {
 protected:
  void SetUp() override {
    RoomLoopTest::SetUp();
    gametest::WriteWav(folder.DataFile("door.wav"));
    doorSound = LoadSoundClip(folder.DataFile("door.wav").c_str(), 3, -1);
    roomGrid[1][2] = UpperRoom;
    entranceDoorTiles = kEntryTilesDay;
  }
};

TEST_F(DoorWalkTest, WalkingOnThroughADoorPushesOnceMoreThenMoves) {
  script::Press(kUp);
  Visit(LowerRoom, 304, kWallLineTop + kRoomStep, 6);
  ASSERT_EQ(calls.size(), 6u);
  // 0 the first draw; 1 the move onto the spot; 2 the push that opens; 3 the
  // new room's first draw; 4 a push (the old room's flag); 5 the first move.
  EXPECT_EQ(calls[1].room, LowerRoom);
  EXPECT_EQ(calls[1].y, kWallLineTop);
  EXPECT_EQ(calls[1].bump, 0);
  EXPECT_EQ(calls[2].room, LowerRoom);
  EXPECT_EQ(calls[2].bump, kDirUp);
  EXPECT_EQ(calls[3].room, UpperRoom);
  EXPECT_TRUE(calls[3].firstDraw);
  EXPECT_EQ(calls[3].y, kWallLineBottom);
  EXPECT_EQ(calls[3].bump, kDirUp);  // the push that opened the door
  EXPECT_EQ(calls[4].room, UpperRoom);
  EXPECT_FALSE(calls[4].firstDraw);
  EXPECT_EQ(calls[4].y, kWallLineBottom);
  EXPECT_EQ(calls[4].bump, kDirUp);
  EXPECT_EQ(calls[5].y, kWallLineBottom - kRoomStep);
  // The door sound after the drawing of the frame that follows the change.
  EXPECT_EQ(calls[4].soundsBefore, calls[0].soundsBefore);
  EXPECT_EQ(calls[5].soundsBefore, calls[0].soundsBefore + 1);
  EXPECT_EQ(storyVars[kStoryRoomRow], 1);
  EXPECT_EQ(roomChange.roomChangeKind, 0);
}

struct NightCase {
  int tiles;
  bool startOnDaySheets;  // sheets selected when the door is pushed
  bool dayAfter;          // sheets of the next room
};
void PrintTo(const NightCase& c, std::ostream* out) {
  *out << "tiles " << c.tiles << (c.startOnDaySheets ? " from day sheets" : " from night sheets");
}
class NightDoorTest : public DoorWalkTest, public ::testing::WithParamInterface<NightCase> {};

TEST_P(NightDoorTest, ChoosesTheNextRoomsSheetsWhileNightStays) {
  isNight = 1;
  SelectTileSets();
  if (GetParam().startOnDaySheets) tileSet[kTileSetRoom] = roomTilesDay;
  entranceDoorTiles = GetParam().tiles;
  script::Press(kUp);
  Visit(LowerRoom, 304, kWallLineTop, 3);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].room, UpperRoom);
  EXPECT_EQ(calls[2].roomSheet, GetParam().dayAfter ? roomTilesDay : roomTilesNight);
  // The night stays, for the new room's frame and after it, whatever sheets it shows.
  EXPECT_EQ(calls[2].night, 1);
  EXPECT_EQ(isNight, 1);
  // The screen shows the sheets chosen: a floor cell of the new room.
  const int floor = GetParam().dayAfter ? roomtest::kDayRoomColours : roomtest::kNightRoomColours;
  EXPECT_EQ(ColourAt(180, 100, true), floor);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(RoomLoop, NightDoorTest, ::testing::Values(
    NightCase{kEntryTilesDay, false, true},
    NightCase{kEntryTilesTimeOfDay, true, false},
    NightCase{kEntryTilesKeep, false, false},
    NightCase{kEntryTilesKeep, true, true}));
// clang-format on

TEST_F(RoomLoopTest, AfterTheInputSkipAHeldKeyWaitsOneFrame) {
  roomEventState = kRoomEventContinue;
  script::Press(kRight);
  Visit(SkippingRoom, 304, 128, 8);
  // The first draw runs the event (calls 1 and 2 are its redraws); then the
  // skipped frame, then the moves.
  std::vector<Call> frames;
  for (const Call& call : calls)
    if (!call.redraw) frames.push_back(call);
  ASSERT_GE(frames.size(), 4u);
  EXPECT_EQ(calls[1].redraw, true);
  EXPECT_EQ(calls[2].redraw, true);
  EXPECT_EQ(frames[1].x, 304);  // the frame after the skip takes no key
  EXPECT_EQ(frames[1].move, 0);
  EXPECT_LT(frames[1].atMs - frames[0].atMs, 48u);  // and follows at once
  EXPECT_EQ(frames[2].x, 312);  // the one after that moves
  EXPECT_GE(frames[2].atMs - frames[1].atMs, 48u);
  EXPECT_EQ(frames[3].x, 320);
}

}  // namespace

namespace {

// A church of the tests' own, with the real one's layouts, doors and passages.
struct Pushed {
  int loopFrame;  // room frames counted from 1, as the loop runs them
  RoomHandler room;
};
std::vector<Pushed> pushes;
int loopFrames = 0;
int bishopFacing = kDirDown;

void CountFrame() {
  if (presentHook != FlipReturnZero && sceneRedraw == 0) ++loopFrames;
}

void WalkEntrance() {
  CountFrame();
  Record(WalkEntrance);
  BeginRoomFrame(kLayoutWallTop, WallRuleOf(kLayoutWallTop));
  if (DrawDoor(kDirUp, kEntryTilesDay) != 0) pushes.push_back({loopFrames, WalkEntrance});
  DrawHero();
  PresentRoomFrame();
}

void WalkNave() {
  CountFrame();
  Record(WalkNave);
  BeginRoomFrame(kLayoutStoneOpenTop, WallRuleOf(kLayoutStoneOpenTop));
  DrawHero();
  if (heroY == 0 && heroBumpDir == kDirUp &&
      RequestRoomChange(-1, 0, 304, 256, kRoomChangeQuiet, kEntryTilesKeep) == 1) {
    pushes.push_back({loopFrames, WalkNave});
  }
  DrawDoor(kDirDown, kEntryTilesTimeOfDay);
  PresentRoomFrame();
}

void WalkBishop() {
  CountFrame();
  Record(WalkBishop);
  BeginRoomFrame(kLayoutStoneOpenBottom, WallRuleOf(kLayoutStoneOpenBottom));
  if (DrawNpc(304, 96, bishopPictures, &bishopFacing) == 1) {
    pushes.push_back({loopFrames, WalkBishop});
    script::LoseKeyboardAtFrame(script::FramesPresented() + 1);
  }
  DrawHero();
  PresentRoomFrame();
}

TEST_F(DoorWalkTest, ThePrologueWalkReachesTheBishopInFrame78WhateverTheKeys) {
  pushes.clear();
  loopFrames = 0;
  bishopFacing = kDirDown;
  roomGrid[1][2] = WalkNave;
  roomGrid[0][2] = WalkBishop;
  roomWalkActive = 1;
  heroFacing = kDirRight;
  script::Press(kLeft);  // ignored all the way
  script::Press(kDown);
  Visit(WalkEntrance, 176, 128, 1000);
  ASSERT_EQ(pushes.size(), 3u);
  EXPECT_EQ(pushes[0].loopFrame, 29);  // the top door
  EXPECT_EQ(pushes[0].room, WalkEntrance);
  EXPECT_EQ(pushes[1].loopFrame, 59);  // the nave's open top
  EXPECT_EQ(pushes[1].room, WalkNave);
  EXPECT_EQ(pushes[2].loopFrame, 78);  // up against the bishop
  EXPECT_EQ(pushes[2].room, WalkBishop);
  EXPECT_EQ(roomWalkActive, 0);
  EXPECT_EQ(roomWalkIndex, 0);
  EXPECT_EQ(bishopFacing, kDirUp);

  // Where he stood in each frame, and when the one door sound came.
  std::vector<Call> frames;
  for (const Call& call : calls)
    if (!call.firstDraw) frames.push_back(call);
  ASSERT_EQ(frames.size(), 78u);
  EXPECT_EQ(frames[15].x, 304);  // frame 16
  EXPECT_EQ(frames[15].y, 128);
  EXPECT_EQ(frames[28].y, kWallLineTop);  // frame 29: the push, no move
  EXPECT_EQ(frames[29].room, WalkNave);
  EXPECT_EQ(frames[29].y, kWallLineBottom);
  EXPECT_EQ(frames[29].soundsBefore, calls[0].soundsBefore);
  EXPECT_EQ(frames[30].soundsBefore, calls[0].soundsBefore + 1);  // after frame 30's drawing
  EXPECT_EQ(frames[58].y, 0);
  EXPECT_EQ(frames[59].room, WalkBishop);
  EXPECT_EQ(frames[59].y, 248);
  EXPECT_EQ(frames[73].y, 136);  // frame 74
  EXPECT_EQ(frames[76].y, 136);  // pauses
  EXPECT_EQ(frames[77].y, 128);
  EXPECT_EQ(frames[77].bump, kDirUp);
  EXPECT_EQ(calls.back().soundsBefore, calls[0].soundsBefore + 1);  // the passage is quiet
  for (const Call& frame : frames) EXPECT_NE(frame.facing, kDirLeft);
}

// An event that records its redraws.
void EventRoom() {
  CountFrame();
  Record(EventRoom);
  BeginRoomFrame(kLayoutOpen, WallRuleOf(kLayoutOpen));
  NoteContact(DrawNpc(304, 96, bishopPictures, &bishopFacing), kRoomEventFirst);
  SpotRecord spot{400, 0};
  DrawGlitterItem(&spot);
  DrawHero();
  PresentRoomFrame();
  if (roomEventState == kRoomEventFirst) {
    BeginRoomEvent();
    roomEventState = kRoomEventNone;
  }
}

TEST_F(RoomLoopTest, AnEventBeginsByDrawingTheSceneTwiceWithThePushCleared) {
  bishopFacing = kDirLeft;
  presentHook = FlipReturnZero;  // as in a room's first draw
  currentRoom = EventRoom;
  heroX = 304;
  heroY = 128;
  heroBumpDir = heroMoveDir = kDirUp;
  TouchSide(304, 96);
  const int presentsBefore = script::FramesPresented();
  EventRoom();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(script::FramesPresented(), presentsBefore + 3);
  EXPECT_TRUE(calls[1].redraw);
  EXPECT_TRUE(calls[2].redraw);
  EXPECT_EQ(calls[1].bump, 0);
  EXPECT_EQ(calls[1].move, 0);
  EXPECT_TRUE(calls[1].firstDraw);    // the hook as the event found it,
  EXPECT_FALSE(calls[2].firstDraw);   // then the kit's present
  EXPECT_EQ(presentHook, PresentFrame);
  EXPECT_EQ(sceneRedraw, 0);
  EXPECT_EQ(roomEventState, 0);       // the redraws started no second event
  EXPECT_EQ(bishopFacing, kDirUp);
  EXPECT_EQ(ColourAt(310, 100, true), roomtest::kPeopleColours + kDirUp - 1);  // turned on both buffers
  EXPECT_EQ(ColourAt(310, 100, false), roomtest::kPeopleColours + kDirUp - 1);
  // The glitter kept the picture of the frame that began the event.
  EXPECT_EQ(ColourAt(405, 5, true), ColourAt(405, 5, false));
}

// Event tables for the rebuild.
void Successor() {}
int TableOpening() {
  roomGrid[2][2] = Successor;
  return kEventEnter;
}
int TableWithoutARow() { return kEventNone; }
int TableLeavingTheCellEmpty() {
  roomGrid[1][2] = Successor;
  return kEventEnter;
}

TEST_F(RoomLoopTest, TheRebuildTakesTheHandlerNowInTheHerosCell) {
  roomGrid[2][2] = OpenRoom;
  currentRoom = OpenRoom;
  eventTable = TableOpening;
  RebuildRooms();
  EXPECT_EQ(currentRoom, Successor);
}

TEST_F(RoomLoopTest, ARebuildWithoutARowOrWithAnEmptyCellKeepsTheRoom) {
  currentRoom = OpenRoom;
  roomGrid[2][2] = Successor;  // stale
  eventTable = TableWithoutARow;
  RebuildRooms();
  EXPECT_EQ(currentRoom, OpenRoom);
  roomGrid[2][2] = nullptr;
  eventTable = TableLeavingTheCellEmpty;
  RebuildRooms();
  EXPECT_EQ(currentRoom, OpenRoom);
}

int buildingOpens = 0;
int OneBuildingHere() {
  if (buildingOpens == 0) return kEventNoRoll;
  roomGrid[2][2] = TopWallRoom;
  return kEventEnter;
}

TEST_F(RoomLoopTest, AHeroTurnedByAPushEntersByTheWayHeCame) {
  // He walked right onto the cell, then pushed up against a wall: facing up.
  const int walk[] = {kDirRight, kDirNone};
  townWalkIndex = 0;
  TownWalkStep(walk);
  heroFacing = kDirUp;
  EXPECT_EQ(heroArrivalDir, kDirRight);
  // The house opens under him: he comes in by the left edge, not inside the bottom wall.
  buildingOpens = 1;
  eventTable = OneBuildingHere;
  roomGrid[0][0] = OpenRoom;  // a room of an earlier building
  stopAfterCalls = 1;
  EXPECT_EQ(EnterEventIfAny(), kEventEnter);
  ASSERT_GE(calls.size(), 1u);
  EXPECT_EQ(calls[0].room, TopWallRoom);
  EXPECT_EQ(calls[0].x, kRoomLeft);
  EXPECT_EQ(calls[0].y, kHeroTownY);
  EXPECT_EQ(roomGrid[0][0], nullptr);  // only this building's cells
}

}  // namespace
