// Globals shared across the game's subsystems. Each has its one extern here;
// the definitions, with their start values, are in state.cpp (and, for the
// initialised tables, in data/).
#pragma once

#include "kit/kit.h"
#include "kit/key_codes.h"

// One signature per kind of callback.
using RoomHandler = void (*)();   // draws one frame of one room, runs its events
using EventTable = int (*)();     // 0 no event, 1 enter, 2 no event and no roll
using PresentHook = int (*)();    // PresentFrame or FlipReturnZero

// What an event table answers.
constexpr int kEventNone = 0;    // no event: the encounter roll may follow
constexpr int kEventEnter = 1;   // enter the building laid out in roomGrid
constexpr int kEventNoRoll = 2;  // no event and no encounter roll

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
constexpr int kWalkDirections = 4;

// The key pair of each direction, cursor key and keypad, in the order the
// town, room and battle polls try them.
struct DirectionKeys {
  int direction;
  int cursorKey;
  int padKey;
};
extern const DirectionKeys directionKeys[kWalkDirections];

// ---- Screen geometry --------------------------------------------------
constexpr int kCellSize = 32;        // town cells, room tiles and every sprite, px
constexpr int kViewCells = 9;        // the map area shows 9 x 9 cells
constexpr int kMapLeft = 176;        // the map area, right and bottom edges excluded
constexpr int kMapTop = 0;
constexpr int kMapRight = kMapLeft + kViewCells * kCellSize;   // 464
constexpr int kMapBottom = kMapTop + kViewCells * kCellSize;   // 288
constexpr int kHeroTownX = 304;      // the hero's picture in the town: the centre cell
constexpr int kHeroTownY = 128;
constexpr int kRoomLeft = 176;       // the hero's top-left in a room or battle
constexpr int kRoomRight = 432;
constexpr int kRoomTop = 0;
constexpr int kRoomBottom = 256;
constexpr int kRoomStep = 8;         // one room or battle move, px
constexpr int kMessageTextX = 128;   // first character of the message window
constexpr int kMessageTextY = 304;
constexpr int kMessageLineHeight = 16;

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
extern int heroArrivalDir;   // direction of the last move that changed the town cell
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
constexpr int kTileSetGround = 0;
constexpr int kTileSetObjects = 1;
constexpr int kTileSetRoom = 2;
constexpr int kTileSetDoors = 3;
extern ImageHandle* tileSet[4];

// ---- Screen -------------------------------------------------------------
extern ImageHandle counterPatches[4];  // panel background behind the counters

// ---- Messages -----------------------------------------------------------
extern signed char messageLines[kMessageLineCount][kMessageLineBytes];

// ---- Story and health ---------------------------------------------------
// Indices of storyVars, each with the number of entries it names (a run of
// slots or houses); the start values and the meaning of each value are in
// data/story_start.cpp. Indices not named here are unused and stay 0. One
// list, so that whatever names the entries (the state's differences) knows
// every index.
constexpr int kInventorySlots = 7;
constexpr int kBadgeHouseCount = 7;
constexpr int kChapter3HouseCount = 3;
// clang-format off
#define FOR_EACH_STORY_INDEX(apply)                                                                             \
  apply(kStoryInventory,       0, kInventorySlots)      /* the inventory slots, item codes */                   \
  apply(kStoryMoney,           7, 1)                                                                            \
  apply(kStoryStage,           8, 1)                    /* stage within the chapter; 0 the prologue */          \
  apply(kStoryInnRest,         9, 1)                    /* 1 only during the inn's rebuild */                   \
  apply(kStoryRingHall,       10, 1)                    /* ring hall state 0-3 */                               \
  apply(kStoryGlitterSpot,    12, 1)                    /* the glittering spot is open while 0 */               \
  apply(kStoryErrands,        14, 1)                    /* chapter-1 errand chain, 0-7 */                       \
  apply(kStoryBadgeHouses,    18, kBadgeHouseCount)     /* the badge houses, in the order of their codes */     \
  apply(kStoryMarkedHouse,    25, 1)                    /* the marked house: 0 closed, 1 open, 2 visited */     \
  apply(kStoryBadgesVisited,  27, 1)                    /* badge houses visited, 0-7 */                         \
  apply(kStoryTimeFrozen,     28, 1)                    /* the day/night count stands while not 0 */            \
  apply(kStoryMarkerShown,    29, 1)                    /* the town marker blinks while not 0 */                \
  apply(kStoryChapter3Done,   30, 1)                    /* houses of chapter 3 visited, 0-3 */                  \
  apply(kStoryChapter3Houses, 31, kChapter3HouseCount)  /* the smithy, the witness's house, the locked house */ \
  apply(kStoryChapter,        38, 1)                    /* 1 to 3 */                                            \
  apply(kStoryRoomCol,        39, 1)                    /* the hero's cell in roomGrid */                       \
  apply(kStoryRoomRow,        40, 1)
// clang-format on
#define DEFINE_STORY_INDEX(name, index, count) constexpr int name = index;
FOR_EACH_STORY_INDEX(DEFINE_STORY_INDEX)
#undef DEFINE_STORY_INDEX
constexpr int kRoomEntrance = 2;         // the entrance is roomGrid[2][2]
extern int storyVars[kStoryVarCount];
extern int heroHealth;                 // 100 at the start; 0 ends the game
extern int heroHurtBy[3];              // assassin k hurt the hero this frame

// ---- Buildings ------------------------------------------------------------
extern EventTable eventTable;                          // the active table
extern RoomHandler roomGrid[kRoomGridSize][kRoomGridSize];  // [row][column]
extern RoomHandler currentRoom;                        // the room shown; null in the town
extern PresentHook presentHook;                        // how rooms present
extern int roomWalkActive;    // 1 while the prologue's room walk runs
extern int roomEventState;    // 0 none, 1/2 a contact, -1 a continuation
extern int sceneRedraw;       // 1 while an event scene is redrawn
