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
  BeginRoomFrame(kLayoutStoneOpenBottom, WallRuleOf(kLayoutStoneOpenBottom));
  if (heroY == kBishopRoomBottomY && heroBumpDir == kDirDown) {
    RequestRoomChange(1, 0, kPassageEntryX, kNaveTopY, kRoomChangeQuiet, kEntryTilesKeep);
  }
  NoteContact(DrawNpcRecord(people[kPersonBishop]), kRoomEventFirst);
  DrawHero();
  PresentRoomFrame();
  if (roomEventState != trigger) return false;
  BeginRoomEvent();
  return true;
}

}  // namespace

void ChurchEntranceRoom() {
  BeginRoomFrame(kLayoutWallTop, WallRuleOf(kLayoutWallTop));
  DrawDoor(kDoorTop, kEntryTilesDay);  // the nave shows the day sheets even at night
  DrawHero();
  PresentRoomFrame();
}

void ChurchNaveRoom() {
  BeginRoomFrame(kLayoutStoneOpenTop, WallRuleOf(kLayoutStoneOpenTop));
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
  ShowScenario(kRecordBishopTakesLetter);
  ShowScenario(kRecordBishopReadsLetter);
  storyVars[kStoryChapter] = 1;
  SelectChapterTable();
  storyVars[kStoryStage] = 2;
  RebuildRooms();
  SkipNextInput();
  roomEventState = kRoomEventContinue;
}

void BishopRoomPrologueEnd() {
  if (!BishopRoomFrame(kRoomEventContinue)) return;
  ShowScenario(kRecordBishopAsksHelp);
  ShowScenario(kRecordBishopWarns);
  ShowScenario(kRecordBishopFirstTask);
  storyVars[kStoryStage] = 1;
  RebuildRooms();
  ShowStatus();  // the first status with stage 1: health and money appear
  roomEventState = kRoomEventNone;
}

void BishopRoomWaiting() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(kRecordBishopWaiting);
  WaitAnswerKeysReleased();  // mended: the key that closed the last record is no answer
  if (AskYesNo(kRecordYesNoQuestion) == 0) GameOver();
  roomEventState = kRoomEventNone;
}

void BishopRoomChapter1End() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(kRecordBishopHearsReport);
  ShowScenario(kRecordBishopTellsOfKnights);
  ShowScenario(kRecordBishopAsksToWait);
  storyVars[kStoryChapter] = 2;
  SelectChapterTable();
  storyVars[kStoryStage] = 2;
  RebuildRooms();
  SkipNextInput();
  roomEventState = kRoomEventNone;
}

void BishopRoomChapter2Start() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(kRecordBishopHousesTold);
  ShowScenario(kRecordBishopCollectBadges);
  ShowScenario(kRecordBishopByDayOnly);
  for (int house = 0; house < kBadgeHouseCount; ++house) storyVars[kStoryBadgeHouses + house] = 0;
  storyVars[kStoryStage] = 1;
  RebuildRooms();
  roomEventState = kRoomEventNone;
}

void BishopRoomChapter2End() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(kRecordBishopTakesBadges);
  RemoveItem(kItemBadge);  // every slot that holds one
  storyVars[kStoryMarkedHouse] = 0;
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
  ShowScenario(kRecordBishopPraises);
  ShowScenario(kRecordBellRings);
  ShowScenario(kRecordAssassinsFlee);
  ShowScenario(kRecordBishopThanksLetter);
  eventTable = EndingTable;
  RebuildRooms();
  SkipNextInput();
  roomEventState = kRoomEventContinue;
}

void BishopRoomEnding() {
  if (!BishopRoomFrame(kRoomEventContinue)) return;
  ShowScenario(kRecordEnding);
  DissolveMapArea();
  EndGame();
}

void BishopRoomNight() {
  if (!BishopRoomFrame(kRoomEventFirst)) return;
  ShowScenario(kRecordBishopNight);
  roomEventState = kRoomEventNone;
}
