// The three errand houses of chapter 1 (event codes 6, 7 and 8), visited in
// that order. Each is one room without doors; the errand counter leads the
// chapter-1 table from one house to the next.
#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/pacing.h"
#include "game/state.h"
#include "game/story/room_handlers.h"
#include "game/story/story_places.h"
#include "game/town/hero.h"

namespace {

// Each house draws layout k with wall rule k: walls where the town blocks.
constexpr int kHouse6Layout = 9;
constexpr int kHouse7Layout = 5;
constexpr int kHouse8Layout = 9;

constexpr int kRecordNothingMore = 18;
constexpr int kRecordHouseholder = 50;
constexpr int kRecordFirstPilgrim = 16;   // and 17
constexpr int kRecordSecondPilgrim = 19;  // and 20
constexpr int kRecordThirdPilgrim = 21;   // and 22

// Errand counter values (storyVars[kStoryErrands]); 2, 4 and 6 last only for a rebuild.
constexpr int kErrandsHouseholderSpoke = 1;
constexpr int kErrandsHouse6Done = 2;
constexpr int kErrandsHouse7Done = 4;
constexpr int kErrandsHouse8Done = 6;

constexpr int kStateFirstPerson = kRoomEventFirst;
constexpr int kStateSecondPerson = kRoomEventSecond;

constexpr int kStageErrandsDone = 3;

// Draws a person; a push on it sets roomEventState to `state`.
void DrawPerson(const NpcRecord& person, int state) {
  NoteContact(DrawNpcRecord(person), state);
}

// The event-6 house: the second person's push, tested second, wins.
void DrawHouse6() {
  BeginRoomFrame(roomLayouts[kHouse6Layout], kHouse6Layout);
  DrawPerson(npcErrandA, kStateFirstPerson);
  DrawPerson(npcErrandB, kStateSecondPerson);
  DrawHero();
  PresentRoomFrame();
}

void DrawOnePersonHouse(int layout, const NpcRecord& person) {
  BeginRoomFrame(roomLayouts[layout], layout);
  DrawPerson(person, kStateFirstPerson);
  DrawHero();
  PresentRoomFrame();
}

void NothingMoreEvent() {
  BeginRoomEvent();
  ShowScenario(kRecordNothingMore);
  roomEventState = kRoomEventNone;
}

// Two records, then the counter through the value that makes the rebuild
// install the house's done handler, then on to the value that opens the next house.
void ErrandDoneEvent(int firstRecord, int passingCount) {
  BeginRoomEvent();
  ShowScenario(firstRecord);
  ShowScenario(firstRecord + 1);
  storyVars[kStoryErrands] = passingCount;
  RebuildRooms();
  storyVars[kStoryErrands] = passingCount + 1;
  roomEventState = kRoomEventNone;
}

}  // namespace

void ErrandHouseFirst() {
  DrawHouse6();
  if (roomEventState == kStateFirstPerson) {
    NothingMoreEvent();
  } else if (roomEventState == kStateSecondPerson) {
    BeginRoomEvent();
    ShowScenario(kRecordHouseholder);
    storyVars[kStoryErrands] = kErrandsHouseholderSpoke;
    RebuildRooms();  // ErrandHouseSecond: the first person now has the errand
    roomEventState = kRoomEventNone;
  }
}

void ErrandHouseSecond() {
  DrawHouse6();
  if (roomEventState == kStateFirstPerson) {
    ErrandDoneEvent(kRecordFirstPilgrim, kErrandsHouse6Done);
  } else if (roomEventState == kStateSecondPerson) {
    NothingMoreEvent();
  }
}

void ErrandHouseDone() {
  DrawHouse6();
  if (roomEventState == kStateFirstPerson || roomEventState == kStateSecondPerson) NothingMoreEvent();
}

void ErrandHouse7() {
  DrawOnePersonHouse(kHouse7Layout, npcEvent7);
  if (roomEventState == kStateFirstPerson) ErrandDoneEvent(kRecordSecondPilgrim, kErrandsHouse7Done);
}

void ErrandHouse7Done() {
  DrawOnePersonHouse(kHouse7Layout, npcEvent7);
  if (roomEventState == kStateFirstPerson) NothingMoreEvent();
}

void ErrandHouse8() {
  DrawOnePersonHouse(kHouse8Layout, npcEvent8);
  if (roomEventState != kStateFirstPerson) return;
  ErrandDoneEvent(kRecordThirdPilgrim, kErrandsHouse8Done);
  storyVars[kStoryStage] = kStageErrandsDone;  // only now may the bishop end the chapter
}

void ErrandHouse8Done() {
  DrawOnePersonHouse(kHouse8Layout, npcEvent8);
  if (roomEventState == kStateFirstPerson) NothingMoreEvent();
}
