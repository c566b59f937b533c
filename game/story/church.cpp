// The church: entrance, nave and the bishop's room, where every chapter
// begins and ends and the game ends.
#include "game/game_end.h"
#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/pacing.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/people.h"
#include "game/story/room_handlers.h"
#include "game/town/hero.h"

namespace {

constexpr int kEntranceLayout = 1;  // a wall along the top row, with the door
constexpr int kNaveLayout = 17;     // stone walls left, right and bottom; open top
constexpr int kBishopLayout = 18;   // stone walls top, left and right; open bottom

constexpr int kDoorTop = 1;
constexpr int kDoorBottom = 2;

// The open edges between the nave and the bishop's room: where the hero
// pushes through, and where he stands in the next room.
constexpr int kNaveTopY = 0;
constexpr int kBishopRoomBottomY = 256;
constexpr int kPassageEntryX = 304;

// The frame all nine bishop's-room handlers share. Answers true when the
// handler's event is due; BeginRoomEvent has then been run.
bool BishopRoomFrame(int trigger) {
  BeginRoomFrame(roomLayouts[kBishopLayout], kBishopLayout);
  if (heroY == kBishopRoomBottomY && heroBumpDir == kDirDown) {
    RequestRoomChange(1, 0, kPassageEntryX, kNaveTopY, kRoomChangeQuiet, kEntryTilesKeep);
  }
  NoteContact(DrawNpcRecord(npcBishop), kRoomEventFirst);
  DrawHero();
  PresentRoomFrame();
  if (roomEventState != trigger) return false;
  BeginRoomEvent();
  return true;
}

}  // namespace

void ChurchEntranceRoom() {
  BeginRoomFrame(roomLayouts[kEntranceLayout], kEntranceLayout);
  DrawDoor(kDoorTop, kEntryTilesDay);  // the nave shows the day sheets even at night
  DrawHero();
  PresentRoomFrame();
}

void ChurchNaveRoom() {
  BeginRoomFrame(roomLayouts[kNaveLayout], kNaveLayout);
  // Deliberately before the door: on the door spot the door covers his feet.
  DrawHero();
  if (heroY == kNaveTopY && heroBumpDir == kDirUp) {
    RequestRoomChange(-1, 0, kPassageEntryX, kBishopRoomBottomY, kRoomChangeQuiet, kEntryTilesKeep);
  }
  DrawDoor(kDoorBottom, kEntryTilesTimeOfDay);
  PresentRoomFrame();
}

void BishopRoomPrologue() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  RemoveItem(kItemLetter);
  ShowScenario(2);
  ShowScenario(3);
  storyVars[kStoryChapter] = 1;
  SelectChapterTable();
  storyVars[kStoryStage] = 2;
  RebuildRooms();
  SkipNextInput();
  roomEventState = kRoomEventContinue;
}

void BishopRoomPrologueEnd() {
  if (!BishopRoomFrame(kRoomEventContinue)) return;
  ShowScenario(4);
  ShowScenario(5);
  ShowScenario(15);
  storyVars[kStoryStage] = 1;
  RebuildRooms();
  ShowStatus();  // the first status with stage 1: health and money appear
  roomEventState = kRoomEventNone;
}

void BishopRoomWaiting() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(6);
  WaitAnswerKeysReleased();  // mended: the key that closed record 6 is no answer
  if (AskYesNo(7) == 0) GameOver();
  roomEventState = kRoomEventNone;
}

void BishopRoomChapter1End() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(23);
  ShowScenario(24);
  ShowScenario(25);
  storyVars[kStoryChapter] = 2;
  SelectChapterTable();
  storyVars[kStoryStage] = 2;
  RebuildRooms();
  SkipNextInput();
  roomEventState = kRoomEventNone;
}

void BishopRoomChapter2Start() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(26);
  ShowScenario(27);
  ShowScenario(28);
  for (int house = 0; house < kBadgeHouseCount; ++house) storyVars[kStoryBadgeHouses + house] = 0;
  storyVars[kStoryStage] = 1;
  RebuildRooms();
  roomEventState = kRoomEventNone;
}

void BishopRoomChapter2End() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(38);
  RemoveItem(kItemBadge);  // every slot that holds one
  storyVars[kStoryHouse17] = 0;
  storyVars[kStoryMarkerShown] = 0;
  storyVars[kStoryTimeFrozen] = 0;
  storyVars[kStoryChapter] = 3;
  SelectChapterTable();
  storyVars[kStoryStage] = 1;
  RebuildRooms();
  SkipNextInput();
  roomEventState = kRoomEventNone;
}

void BishopRoomChapter3End() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(45);
  ShowScenario(46);
  ShowScenario(47);
  ShowScenario(48);
  eventTable = EndingTable;
  RebuildRooms();
  SkipNextInput();
  roomEventState = kRoomEventContinue;
}

void BishopRoomEnding() {
  if (!BishopRoomFrame(kRoomEventContinue)) return;
  ShowScenario(49);
  DissolveMapArea();
  EndGame();
}

void BishopRoomNight() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(10);
  roomEventState = kRoomEventNone;
}
