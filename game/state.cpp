/*
 * Holds the start values of the globals through which the town, room, screen and story code share
 * state. Picture handles start at 0 and are filled when their sheets are loaded.
 */
#include "game/state.h"

int frameStampMs = 0;
// A namespace-scope const is local to its file by default; the extern in state.h is what lets
// other files link to it.
const int stepIntervalMs = 48;

unsigned char keyState[kKeyCount] = {};

// clang-format off
const DirectionKeys directionKeys[kWalkDirections] = {
    // direction, cursor,     pad
    {kDirUp,      kKeyUp,     kKeyPad8},
    {kDirDown,    kKeyDown,   kKeyPad2},
    {kDirRight,   kKeyRight,  kKeyPad6},
    {kDirLeft,    kKeyLeft,   kKeyPad4},
};
// clang-format on

int heroTownCol = 24;
int heroTownRow = 4;
int heroFacing = kDirDown;
int heroStep = 0;
int lastDir = 0;
int heroArrivalDir = kDirDown;
int townInputArmed = 1;
int townWalkActive = 0;
int townWalkIndex = 0;
int isNight = 0;
int dayNightCounter = 0;

// Centre cell of the nine: 176 + 4 * 32 = 304 across, 4 * 32 = 128 down.
int heroX = kHeroTownX;
int heroY = kHeroTownY;
int heroMoveDir = 0;
int heroBumpDir = 0;
int heroBlocked[4] = {};

ImageHandle titlePictures[9] = {};
ImageHandle frameTiles[2] = {};
ImageHandle sidePanels[2] = {};
ImageHandle messagePanels[2] = {};
ImageHandle heroPictures[8] = {};
ImageHandle heroHurtPictures[8] = {};
ImageHandle townTilesDay[50] = {};
ImageHandle objectTilesDay[6] = {};
ImageHandle roomTilesDay[30] = {};
ImageHandle doorTilesDay[7] = {};
ImageHandle townTilesNight[50] = {};
ImageHandle objectTilesNight[6] = {};
ImageHandle roomTilesNight[30] = {};
ImageHandle doorTilesNight[7] = {};
ImageHandle assassinPictures[8] = {};
ImageHandle assassinHurtPictures[8] = {};
ImageHandle bishopPictures[4] = {};
ImageHandle citizen1Pictures[4] = {};
ImageHandle citizen2Pictures[4] = {};
ImageHandle pilPictures[4] = {};
ImageHandle itemPictures[14] = {};
ImageHandle markerPictures[2] = {};
ImageHandle introPicture = 0;
SoundHandle doorSound = 0;
SoundHandle hitSound = 0;
ColorValue textColour = 0;

ImageHandle* tileSet[4] = {};

// Same order as counterPatchBoxes: the hero first, then the three assassins.
ImageHandle counterPatches[4] = {};

signed char messageLines[kMessageLineCount][kMessageLineBytes] = {};

int heroHealth = 100;
int heroHurtBy[3] = {};

EventTable eventTable = nullptr;
RoomHandler roomGrid[kRoomGridSize][kRoomGridSize] = {};
RoomHandler currentRoom = nullptr;
PresentHook presentHook = PresentFrame;
int roomWalkActive = 0;
// A handler puts this back to 0 after its event, or leaves -1 so that the next handler's event
// runs without a new contact.
int roomEventState = 0;
int sceneRedraw = 0;
