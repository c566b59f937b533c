// The handler frames that rooms of several buildings share, each drawn from
// the room's plan: the room and its walls, what stands in it, the hero, shown.
#pragma once

#include "game/rooms/contacts.h"
#include "game/rooms/room_loop.h"
#include "game/story/story_rooms.h"
#include "game/town/hero.h"

// A room with nothing in it but the hero.
inline void EmptyRoomFrame(const RoomPlan& room) {
  BeginRoomFrame(room.layout, room.wallRule);
  DrawHero();
  PresentRoomFrame();
}

// An entrance with nobody in it: its door, then the hero over it.
inline void DoorRoomFrame(const RoomPlan& room) {
  BeginRoomFrame(room.layout, room.wallRule);
  DrawDoor(room.doorSide, room.doorTiles);
  DrawHero();
  PresentRoomFrame();
}

// A room with a glittering item; a push on it is the first contact.
inline void GlitterRoomFrame(const RoomPlan& room) {
  BeginRoomFrame(room.layout, room.wallRule);
  NoteContact(DrawGlitterItem(room.item), kRoomEventFirst);
  DrawHero();
  PresentRoomFrame();
}
