// The one-record event that the residents, the pilgrims done with their
// errand, the closed doors and the glittering spot share.
#pragma once

#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/state.h"

// The scene stands, one record is shown, and the contact is spent.
inline void RunOneRecordEvent(int record) {
  BeginRoomEvent();
  ShowScenario(record);
  roomEventState = kRoomEventNone;
}
