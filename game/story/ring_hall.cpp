// The ring hall below the church door, where the hammer waits in chapter 3,
// and the glittering spot of event 4, which shows a record and gives nothing.
#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/pacing.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/story/room_handlers.h"
#include "game/story/story_places.h"
#include "game/town/hero.h"

namespace {

constexpr int kRingHallLayout = 16;      // open floor with a ring of tiles
constexpr int kOpenWallRule = 0;         // nothing blocks
constexpr int kGlitterLayout = 2;        // a wall along the bottom row
constexpr int kGlitterWallRule = 2;


constexpr int kRecordGlitterSpot = 9;
constexpr int kRecordHammerTaken = 40;
constexpr int kRecordFirstVisit = 41;

constexpr int kStateItemPushed = kRoomEventFirst;

// Ring hall states (storyVars[kStoryRingHall]).
constexpr int kHallHammerWaiting = 1;
constexpr int kHallHammerJustTaken = 2;  // only during the rebuild
constexpr int kHallPlainAgain = 3;

void DrawFirstVisitFrame() {
  BeginRoomFrame(roomLayouts[kRingHallLayout], kRingRule);
  // A still picture where the hammer will glitter.
  DrawImage(spotHammer.x, spotHammer.y, itemPictures[kPushedItemPicture], 1);
  DrawHero();
  PresentRoomFrame();
}

}  // namespace

void RingHallRoom() {
  BeginRoomFrame(roomLayouts[kRingHallLayout], kRingRule);
  DrawHero();
  PresentRoomFrame();
}

void RingHallEmptyRoom() {
  BeginRoomFrame(roomLayouts[kRingHallLayout], kOpenWallRule);
  DrawHero();
  PresentRoomFrame();
}

// Runs once, from the entry into the building, before the hero can move.
void RingHallFirstVisit() {
  DrawFirstVisitFrame();
  if (roomEventState != kRoomEventNone) return;
  if (ringHallShown == 0) {
    // The first call ever presents twice, so both buffers hold the room under the record.
    ringHallShown = 1;
    DrawFirstVisitFrame();
    if (roomEventState != kRoomEventNone) return;
  }
  ShowScenario(kRecordFirstVisit);  // without BeginRoomEvent: the room already stands on both buffers
  storyVars[kStoryTimeFrozen] = 1;
  storyVars[kStoryRingHall] = kHallHammerWaiting;
  RebuildRooms();  // the hammer room from the room loop's first frame
  roomEventState = kRoomEventNone;
}

void RingHallHammerRoom() {
  BeginRoomFrame(roomLayouts[kRingHallLayout], kOpenWallRule);
  NoteContact(DrawGlitterItem(&spotHammer), kStateItemPushed);
  DrawHero();
  PresentRoomFrame();
  if (roomEventState != kStateItemPushed) return;
  BeginRoomEvent();
  ShowScenario(kRecordHammerTaken);
  AddItem(kItemHammer);  // with no empty slot the hammer is lost, and the story goes on
  storyVars[kStoryTimeFrozen] = 0;
  storyVars[kStoryRingHall] = kHallHammerJustTaken;
  RebuildRooms();  // the empty hall for the rest of the visit
  storyVars[kStoryRingHall] = kHallPlainAgain;
  for (int house = 0; house < kChapter3HouseCount; ++house) {
    storyVars[kStoryChapter3Houses + house] = 1;
  }
  roomEventState = kRoomEventNone;
}

void GlitterRoom() {
  BeginRoomFrame(roomLayouts[kGlitterLayout], kGlitterWallRule);
  NoteContact(DrawGlitterItem(&spotEvent4), kStateItemPushed);
  DrawHero();
  PresentRoomFrame();
  if (roomEventState != kStateItemPushed) return;
  BeginRoomEvent();
  ShowScenario(kRecordGlitterSpot);
  roomEventState = kRoomEventNone;
}
