// The ring hall below the church door, where the hammer waits in chapter 3,
// and the glittering spot, which shows a record and gives nothing.
#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/pacing.h"
#include "game/screen/status_window.h"
#include "game/state.h"
#include "game/story/house_events.h"
#include "game/story/room_frames.h"
#include "game/story/room_handlers.h"
#include "game/story/story_places.h"
#include "game/story/story_rooms.h"
#include "game/town/hero.h"

namespace {

constexpr int kStateItemPushed = kRoomEventFirst;  // GlitterRoomFrame's contact

// Ring hall states (storyVars[kStoryRingHall]).
constexpr int kHallHammerWaiting = 1;
constexpr int kHallHammerJustTaken = 2;  // only during the rebuild
constexpr int kHallPlainAgain = 3;

// The plain hall, with a still picture where the hammer will glitter.
void DrawFirstVisitFrame() {
  const RoomPlan& room = storyRooms[kRoomRingHall];
  BeginRoomFrame(room.layout, room.wallRule);
  DrawImage(spotHammer.x, spotHammer.y, itemPictures[kPushedItemPicture], 1);
  DrawHero();
  PresentRoomFrame();
}

}  // namespace

void RingHallRoom() { EmptyRoomFrame(storyRooms[kRoomRingHall]); }

void RingHallEmptyRoom() { EmptyRoomFrame(storyRooms[kRoomRingHallEmpty]); }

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
  ShowScenario(kRecordRingHallFirstVisit);  // without BeginRoomEvent: the room already stands on both buffers
  storyVars[kStoryTimeFrozen] = 1;
  storyVars[kStoryRingHall] = kHallHammerWaiting;
  RebuildRooms();  // the hammer room from the room loop's first frame
  roomEventState = kRoomEventNone;
}

void RingHallHammerRoom() {
  GlitterRoomFrame(storyRooms[kRoomRingHallHammer]);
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
  GlitterRoomFrame(storyRooms[kRoomGlitterSpot]);
  if (roomEventState == kStateItemPushed) RunOneRecordEvent(kRecordGlitterNothing);
}
