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
#include "game/story/room_frames.h"
#include "game/story/room_handlers.h"
#include "game/story/story_rooms.h"
#include "game/town/hero.h"

namespace {

constexpr int kPassageEntryX = 304;  // where the hero stands after a passage, on the next room's edge

// The open edge between the nave and the bishop's room: a push through it
// anywhere along it leads quietly to the middle of the other room's edge.
void TakePassage(int side) {
  const bool up = side == kDirUp;
  if (heroY != (up ? kRoomTop : kRoomBottom) || heroBumpDir != side) return;
  RequestRoomChange(up ? -1 : 1, 0, kPassageEntryX, up ? kRoomBottom : kRoomTop, kRoomChangeQuiet, kEntryTilesKeep);
}

// The frame all nine bishop's-room handlers share. Answers true when the
// handler's event is due; BeginRoomEvent has then been run.
bool BishopRoomFrame(int trigger) {
  const RoomPlan& room = storyRooms[kRoomBishop];
  BeginRoomFrame(room.layout, room.wallRule);
  TakePassage(room.passageSide);
  NoteContact(DrawNpcRecord(people[room.people[0]]), kRoomEventFirst);
  DrawHero();
  PresentRoomFrame();
  if (roomEventState != trigger) return false;
  BeginRoomEvent();
  return true;
}

}  // namespace

void ChurchEntranceRoom() { DoorRoomFrame(storyRooms[kRoomChurchEntrance]); }

void ChurchNaveRoom() {
  const RoomPlan& room = storyRooms[kRoomNave];
  BeginRoomFrame(room.layout, room.wallRule);
  // Deliberately before the door: on the door spot the door covers his feet.
  DrawHero();
  TakePassage(room.passageSide);
  DrawDoor(room.doorSide, room.doorTiles);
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
