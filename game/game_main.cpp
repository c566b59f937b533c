// Start-up, loading and shut-down: the spine of a run.
#include "game/game_main.h"

#include "game/screen/pacing.h"
#include "game/screen/screen_frame.h"
#include "game/screen/status_window.h"
#include "game/screen/title.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/town/town_draw.h"
#include "game/town_loop.h"

// One picture sheet: the file, how it is cut, and the array of its handles.
struct PictureSheet {
  const char* file;
  int tiles;
  int across;
  int down;
  int tileWidth;
  int tileHeight;
  ImageHandle* handles;
};

// The sheets start-up loads after the screen frame, in loading order; the
// title, the frame and panels and the intro picture load their own.
constexpr int kGameSheetCount = 18;
// clang-format off
static const PictureSheet gameSheets[kGameSheetCount] = {
    // file                          tiles across down  w   h   handles
    {"varnholt\\oowan.bmp",            8,   8,    1,   32, 32, heroPictures},
    {"varnholt\\oowan_.bmp",           8,   8,    1,   32, 32, heroHurtPictures},
    {"varnholt\\town's.bmp",          50,  10,    5,   32, 32, townTilesDay},
    {"varnholt\\town's_.bmp",          6,   6,    1,   32, 32, objectTilesDay},
    {"varnholt\\events.bmp",          30,  10,    3,   32, 32, roomTilesDay},
    {"varnholt\\events_.bmp",          7,   7,    1,   32, 32, doorTilesDay},
    {"varnholt\\town's_n.bmp",        50,  10,    5,   32, 32, townTilesNight},
    {"varnholt\\town's_n_.bmp",        6,   6,    1,   32, 32, objectTilesNight},
    {"varnholt\\events_n.bmp",        30,  10,    3,   32, 32, roomTilesNight},
    {"varnholt\\events_n_.bmp",        7,   7,    1,   32, 32, doorTilesNight},
    {"varnholt\\enemy.bmp",            8,   8,    1,   32, 32, assassinPictures},
    {"varnholt\\enemy_.bmp",           8,   8,    1,   32, 32, assassinHurtPictures},
    {"varnholt\\bishop.bmp",           4,   4,    1,   32, 32, bishopPictures},
    {"varnholt\\citizen1.bmp",         4,   4,    1,   32, 32, citizen1Pictures},
    {"varnholt\\citizen2.bmp",         4,   4,    1,   32, 32, citizen2Pictures},
    {"varnholt\\pil.bmp",              4,   4,    1,   32, 32, pilPictures},
    {"varnholt\\items.bmp",           14,  14,    1,   32, 32, itemPictures},
    {"varnholt\\happen.bmp",           2,   2,    1,   32, 32, markerPictures},
};
// clang-format on
static_assert(sizeof gameSheets / sizeof gameSheets[0] == kGameSheetCount);

// One sound clip and where its handle goes.
struct SoundClipFile {
  const char* file;
  SoundHandle* handle;
};
constexpr int kSoundClipCount = 2;
// clang-format off
static const SoundClipFile soundClips[kSoundClipCount] = {
    // file                                  handle
    {"varnholt\\Door03Close@11.wav",         &doorSound},
    {"varnholt\\bin091223223946001.mp3",     &hitSound},
};
// clang-format on
static_assert(sizeof soundClips / sizeof soundClips[0] == kSoundClipCount);

static const char musicFile[] = "varnholt\\timidi95.mp3";

void LoadGameSheetsAndSounds() {
  for (const PictureSheet& sheet : gameSheets) {
    LoadImageTiles(sheet.file, sheet.tiles, sheet.across, sheet.down, sheet.tileWidth,
                   sheet.tileHeight, sheet.handles, 0);
  }
  for (const SoundClipFile& clip : soundClips) *clip.handle = LoadSoundClip(clip.file, 3, -1);
}

int GameMain(void*, void*, char*, int) {
  if (ChangeWindowMode(0) != 0) return -1;
  if (InitKit() == -1) return -1;
  // Before any picture is loaded or made: a picture keeps the key in force when it was made.
  SetTransparentColor(0, 0, 255);
  SelectDrawTarget(kBackBuffer);
  textColour = PackColor(255, 255, 255);
  ProcessMessage();
  ClearDrawTarget();
  ReadAllKeys(keyState);

  ShowTitle();
  SetUpScreenFrame();
  CaptureCounterPatches();
  LoadGameSheetsAndSounds();
  ShowIntro();

  // A new game: day sheets, the prologue's table and both scripted walks.
  SelectTileSets();
  eventTable = PrologueTable;
  townWalkActive = 1;
  roomWalkActive = 1;

  ShowStatus();
  StartMusic(musicFile, 3);

  frameStampMs = GetClockMs(0);
  DrawTownFrame(0);
  RunTownLoop();

  ClearDrawTarget();
  EndKit();
  return 0;
}
