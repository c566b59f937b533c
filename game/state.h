// Globals shared across the game's subsystems. Each has its one extern here;
// the definitions, with their start values, are in state.cpp (and, for the
// initialised tables, in data/).
#pragma once

#include "kit/kit.h"

// One signature per kind of callback.
using RoomHandler = void (*)();   // draws one frame of one room, runs its events
using EventTable = int (*)();     // 0 no event, 1 enter, 2 no event and no roll
using PresentHook = int (*)();    // PresentFrame or FlipReturnZero

constexpr int kTownSize = 50;        // the town grids are 50 x 50, [row][column]
constexpr int kStoryVarCount = 41;
constexpr int kRoomGridSize = 5;     // building grid; the entrance is [2][2]
constexpr int kMessageLineCount = 4;
constexpr int kMessageLineBytes = 50;  // 48 text bytes; the last two stay 0

// Direction codes shared by the walks, the polls and the contacts.
constexpr int kDirUp = 1;
constexpr int kDirDown = 2;
constexpr int kDirRight = 3;
constexpr int kDirLeft = 4;
constexpr int kDirPause = 5;   // walk scripts: stand for one frame
constexpr int kDirNone = 6;    // walk scripts: end; lastDir: nothing taken

// ---- Frame pacing -----------------------------------------------------
extern int frameStampMs;          // kit clock at the last stamp, ms
extern const int stepIntervalMs;  // 48: one town, room or battle frame, ms

// ---- Keys -------------------------------------------------------------
extern unsigned char keyState[kKeyCount];  // 1 held, by DirectInput key code

// ---- The hero in the town ---------------------------------------------
extern int heroTownCol;      // column in the town grids
extern int heroTownRow;      // row in the town grids
extern int heroFacing;       // direction code 1 to 4
extern int heroStep;         // 0/1: the walking picture
extern int lastDir;          // direction of the last key poll; 6 for none
extern int townInputArmed;   // 0 makes the next town frame skip its move
extern int townWalkActive;   // 1 while the prologue's scripted walk runs
extern int townWalkIndex;    // next entry of townWalkScript
extern int isNight;          // 0 day, 1 night
extern int dayNightCounter;  // town frames since the last dawn

// ---- The hero in rooms and battles ------------------------------------
extern int heroX;            // top-left pixel of the hero; (304,128) in town
extern int heroY;
extern int heroMoveDir;      // direction taken this frame, moved or not; 0 none
extern int heroBumpDir;      // direction of a push this frame; 0 none
extern int heroBlocked[4];   // up, down, right, left: 1 refuses the next move

// ---- Picture sheets, one handle per tile, and sounds -------------------
extern ImageHandle titlePictures[9];
extern ImageHandle frameTiles[2];
extern ImageHandle sidePanels[2];
extern ImageHandle messagePanels[2];
extern ImageHandle heroPictures[8];
extern ImageHandle heroHurtPictures[8];
extern ImageHandle townTilesDay[50];
extern ImageHandle objectTilesDay[6];
extern ImageHandle roomTilesDay[30];
extern ImageHandle doorTilesDay[7];
extern ImageHandle townTilesNight[50];
extern ImageHandle objectTilesNight[6];
extern ImageHandle roomTilesNight[30];
extern ImageHandle doorTilesNight[7];
extern ImageHandle assassinPictures[8];
extern ImageHandle assassinHurtPictures[8];
extern ImageHandle bishopPictures[4];
extern ImageHandle citizen1Pictures[4];
extern ImageHandle citizen2Pictures[4];
extern ImageHandle pilPictures[4];
extern ImageHandle itemPictures[14];
extern ImageHandle markerPictures[2];
extern ImageHandle introPicture;
extern SoundHandle doorSound;
extern SoundHandle hitSound;
extern ColorValue textColour;      // white, for every text

// ---- Tile sets: ground, objects, room tiles, doors, by day or night ----
extern ImageHandle* tileSet[4];

// ---- Screen -------------------------------------------------------------
extern ImageHandle counterPatches[4];  // panel background behind the counters

// ---- Messages -----------------------------------------------------------
extern signed char messageLines[kMessageLineCount][kMessageLineBytes];

// ---- Story and health ---------------------------------------------------
extern int storyVars[kStoryVarCount];  // indices: see data/story_start.cpp
extern int heroHealth;                 // 100 at the start; 0 ends the game
extern int heroHurtBy[3];              // assassin k hurt the hero this frame

// ---- Buildings ------------------------------------------------------------
extern EventTable eventTable;                          // the active table
extern RoomHandler roomGrid[kRoomGridSize][kRoomGridSize];  // [row][column]
extern RoomHandler currentRoom;                        // the room shown
extern PresentHook presentHook;                        // how rooms present
extern int roomWalkActive;    // 1 while the prologue's room walk runs
extern int roomEventState;    // 0 none, 1/2 a contact, -1 a continuation
extern int sceneRedraw;       // 1 while an event scene is redrawn
