// The room loop: the game inside a building, one room frame per turn, and the
// steps that every room handler's frame and event share.
#pragma once

#include "game/rooms/room_draw.h"

constexpr int kRoomWalkLength = 79;
extern const int roomWalkScript[kRoomWalkLength];  // the prologue's walk through the church

// ---- Room loop state ------------------------------------------------------
extern int roomWalkIndex;  // next entry of roomWalkScript

// roomEventState values (state.h): 0 none, 1 and 2 a contact this frame,
// -1 a continuation for the next frame's handler.
constexpr int kRoomEventNone = 0;
constexpr int kRoomEventFirst = 1;      // as a rule the room's person or item
constexpr int kRoomEventSecond = 2;     // a second person or a closed door
constexpr int kRoomEventContinue = -1;

// Runs room frames until the hero walks off an open edge (the town cell moves
// that way) or the key reading fails; leaves the hero at (304,128) and no
// current room.
void RunRoomLoop();

// The room frame's key poll: one move of 8 px or one push, from keyState.
void PollRoomKeys();

// One step of a scripted room walk; each move also counts as a push.
void RoomWalkStep(const int* script);

// The first step of an event: stamps the clock, clears the contact and the
// push, and redraws the scene twice so it stands on both buffers.
void BeginRoomEvent();

// ---- The handler frame's common steps ---------------------------------------
// Opens the frame: BeginDraw, then layout `layout` of roomLayouts drawn and the wall rule
// applied at the hero's place (DrawRoom).
void BeginRoomFrame(int layout, int wallRule);
// A contact's answer: 1 sets roomEventState to state, anything else nothing.
void NoteContact(int answer, int state);
// Ends the frame once its people, items, doors and the hero are drawn: shows
// it through presentHook.
void PresentRoomFrame();

// ---- The event's common steps -----------------------------------------------
// The rebuild: ask the current event table again, then currentRoom = the
// handler in the hero's cell. A table that answers no row or leaves the cell
// empty keeps the current room.
void RebuildRooms();
// The input skip: the next room frame takes no key and follows at once.
void SkipNextInput();

// The edge test of a room or battle frame: when the hero stands off the room,
// moves the town cell that way (and heroArrivalDir) and answers 1, else 0.
int LeaveRoomByEdge();

// Empties roomGrid, so that only the building being entered holds cells.
void ClearRoomGrid();

// Blocks the room edges that would lead onto blocking town ground (the
// guard that keeps a room or battle exit off walls and water).
void BlockEdgesOntoBlockedTown();
