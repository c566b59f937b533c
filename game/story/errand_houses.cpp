// The three errand houses of chapter 1, visited in this order: the
// householder's, where the first pilgrim stays, then the second and the third
// pilgrim's. Each is one room without doors; the errand counter leads the
// chapter-1 table from one house to the next.
#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/pacing.h"
#include "game/state.h"
#include "game/story/house_events.h"
#include "game/story/people.h"
#include "game/story/room_handlers.h"
#include "game/story/story_rooms.h"
#include "game/town/hero.h"

namespace {

// Errand counter values (storyVars[kStoryErrands]); 2, 4 and 6 last only for a rebuild.
constexpr int kErrandsHouseholderSpoke = 1;
constexpr int kErrandsFirstPilgrimDone = 2;
constexpr int kErrandsSecondPilgrimDone = 4;
constexpr int kErrandsThirdPilgrimDone = 6;

constexpr int kStateFirstPerson = kRoomEventFirst;
constexpr int kStateSecondPerson = kRoomEventSecond;

constexpr int kStageErrandsDone = 3;

// Draws a person; a push on it sets roomEventState to `state`.
void DrawPerson(int person, int state) {
  NoteContact(DrawNpcRecord(people[person]), state);
}

// The householder's house: the pilgrim first, then the householder, whose
// push, tested second, wins.
void DrawFirstPilgrimHouse() {
  const RoomPlan& room = storyRooms[kRoomFirstPilgrimHouse];
  BeginRoomFrame(room.layout, room.wallRule);
  DrawPerson(room.people[0], kStateFirstPerson);
  DrawPerson(room.people[1], kStateSecondPerson);
  DrawHero();
  PresentRoomFrame();
}

void DrawOnePersonHouse(int house) {
  const RoomPlan& room = storyRooms[house];
  BeginRoomFrame(room.layout, room.wallRule);
  DrawPerson(room.people[0], kStateFirstPerson);
  DrawHero();
  PresentRoomFrame();
}

// The pilgrim's two records, then the counter through the value that makes the
// rebuild install the house's done handler, then on to the value that opens the next house.
void ErrandDoneEvent(int firstRecord, int secondRecord, int passingCount) {
  BeginRoomEvent();
  ShowScenario(firstRecord);
  ShowScenario(secondRecord);
  storyVars[kStoryErrands] = passingCount;
  RebuildRooms();
  storyVars[kStoryErrands] = passingCount + 1;
  roomEventState = kRoomEventNone;
}

}  // namespace

void ErrandHouseFirst() {
  DrawFirstPilgrimHouse();
  if (roomEventState == kStateFirstPerson) {
    RunOneRecordEvent(kRecordNothingMore);
  } else if (roomEventState == kStateSecondPerson) {
    BeginRoomEvent();
    ShowScenario(kRecordHouseholderPointsToPilgrim);
    storyVars[kStoryErrands] = kErrandsHouseholderSpoke;
    RebuildRooms();  // ErrandHouseSecond: the first pilgrim now has the errand
    roomEventState = kRoomEventNone;
  }
}

void ErrandHouseSecond() {
  DrawFirstPilgrimHouse();
  if (roomEventState == kStateFirstPerson) {
    ErrandDoneEvent(kRecordFirstPilgrim, kRecordFirstPilgrimSendsOn, kErrandsFirstPilgrimDone);
  } else if (roomEventState == kStateSecondPerson) {
    RunOneRecordEvent(kRecordNothingMore);
  }
}

void ErrandHouseDone() {
  DrawFirstPilgrimHouse();
  if (roomEventState == kStateFirstPerson || roomEventState == kStateSecondPerson) RunOneRecordEvent(kRecordNothingMore);
}

void ErrandHouseSecondPilgrim() {
  DrawOnePersonHouse(kRoomSecondPilgrimHouse);
  if (roomEventState == kStateFirstPerson) {
    ErrandDoneEvent(kRecordSecondPilgrim, kRecordSecondPilgrimSendsOn, kErrandsSecondPilgrimDone);
  }
}

void ErrandHouseSecondPilgrimDone() {
  DrawOnePersonHouse(kRoomSecondPilgrimHouse);
  if (roomEventState == kStateFirstPerson) RunOneRecordEvent(kRecordNothingMore);
}

void ErrandHouseThirdPilgrim() {
  DrawOnePersonHouse(kRoomThirdPilgrimHouse);
  if (roomEventState != kStateFirstPerson) return;
  ErrandDoneEvent(kRecordThirdPilgrim, kRecordThirdPilgrimSendsBack, kErrandsThirdPilgrimDone);
  storyVars[kStoryStage] = kStageErrandsDone;  // only now may the bishop end the chapter
}

void ErrandHouseThirdPilgrimDone() {
  DrawOnePersonHouse(kRoomThirdPilgrimHouse);
  if (roomEventState == kStateFirstPerson) RunOneRecordEvent(kRecordNothingMore);
}
