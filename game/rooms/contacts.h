// What a room shows on top of its layout and how it answers the hero's
// pushes: people, glittering items, doors, and the room change a door asks for.
#pragma once

#include "game/state.h"

// One person of a room. The facing is the person's own int of game data: it
// keeps the way the person last turned across frames, visits and chapters.
struct NpcRecord {
  int x;                  // top-left pixel, room coordinates
  int y;
  ImageHandle* pictures;  // 4 pictures; picture f - 1 shows facing f
  int* facing;            // 1 to 4
};

// Where a glittering item lies: its top-left pixel, room coordinates.
struct SpotRecord {
  int x;
  int y;
};

// ---- Glitter ------------------------------------------------------------
constexpr int kItemPictureCount = 14;
constexpr int kPushedItemPicture = 13;  // what an item shows while pushed
extern int glitterPicture;              // item picture shown last, 0-13

// ---- Room change request: filed by a door or a passage, carried out by the
// room loop after the handler ------------------------------------------------
constexpr int kRoomChangeNone = 0;
constexpr int kRoomChangeQuiet = 1;  // a passage: no door sound
constexpr int kRoomChangeDoor = 2;   // a door: the door sound
constexpr int kEntryTilesDay = 0;        // the day sheets whatever the time of day
constexpr int kEntryTilesTimeOfDay = 1;  // the sheets of isNight
constexpr int kEntryTilesKeep = 2;       // the sheets as they are
struct RoomChangeRequest {
  int roomChangeKind;  // kRoomChange*; kRoomChangeNone when nothing is filed
  int roomEntryX;      // heroX in the next room
  int roomEntryY;      // heroY in the next room
  int roomEntryTiles;  // kEntryTiles*
};
extern RoomChangeRequest roomChange;

// Direction 1-4 in which the hero, standing right next to the 32 x 32 thing
// at (x, y), pushes to touch it (also blocking that way); 5 when he does not.
constexpr int kNoTouch = 5;
int TouchSide(int x, int y);

// Draws a person with the facing it had before this frame; answers 1 when the
// hero pushed it (the person turns to the push from its next draw on).
int DrawNpc(int x, int y, ImageHandle* pictures, int* facing);
// The same, with the four fields taken from the person's record.
int DrawNpcRecord(const NpcRecord& npc);

// Draws a glittering item, a fresh random picture each frame (held while
// sceneRedraw), picture 13 when pushed; answers 1 when pushed.
int DrawGlitterItem(const SpotRecord* spot);

// A door in the middle of one side of the room, by side 1-4 (top, bottom,
// right, left).
struct DoorPlace {
  int picture;     // in the door sheet
  int x;           // where it is drawn
  int y;
  int spotX;       // where the wall rule stops the hero in front of it
  int spotY;
  int rowStep;     // the neighbouring cell of roomGrid behind it
  int columnStep;
  int entryX;      // the hero's place in that room: before its door back
  int entryY;
};
extern const DoorPlace doorPlaces[];  // kWalkDirections of them, [side - 1]

// Draws the door of side 1-4 (top, bottom, right, left); when the hero pushed
// into it, files the room change to the neighbouring cell with the given
// tiles value and answers the side, else 0.
int DrawDoor(int side, int tiles);

// Draws a door that never opens; answers 1 when the hero pushed into it.
int DrawClosedDoor(int side);

// The handler in roomGrid's cell; nullptr outside the grid or where the
// building has no room.
RoomHandler RoomInCell(int row, int column);

// Moves the building's current cell by (rowStep, columnStep), makes currentRoom
// its handler and files the request. A cell outside the grid or without a
// handler refuses: nothing changes and the answer is 0; else 1. Doors and the
// rooms' own passages use it.
int RequestRoomChange(int rowStep, int columnStep, int entryX, int entryY, int kind, int tiles);
