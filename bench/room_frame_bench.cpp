// Prints what one room frame costs: the room handler's whole call (the 81
// tiles, doors, the bishop, the hero and the present) for the church's three
// rooms, drawn from the real sheets of the game's folder under the script
// device. The frame's 48 ms pacing wait is not counted; the SDL device's own
// present is measured by run_bench.sh.
//
//   build/bench/room_frame_bench [GAME_DIR]    GAME_DIR defaults to build/game
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "game/rooms/room_loop.h"
#include "game/state.h"
#include "game/story/room_handlers.h"
#include "game/town/town_draw.h"
#include "kit/kit.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Sheet {
  const char* file;
  int tiles, across;
  ImageHandle* handles;
};
const Sheet sheets[] = {
    {"varnholt\\oowan.bmp", 8, 8, heroPictures},     {"varnholt\\events.bmp", 30, 10, roomTilesDay},
    {"varnholt\\events_.bmp", 7, 7, doorTilesDay},   {"varnholt\\events_n.bmp", 30, 10, roomTilesNight},
    {"varnholt\\events_n_.bmp", 7, 7, doorTilesNight}, {"varnholt\\bishop.bmp", 4, 4, bishopPictures},
};

struct Room {
  const char* name;
  RoomHandler handler;
  int x, y;  // where the hero stands
};
const Room rooms[] = {
    {"church entrance (layout 1, door)", ChurchEntranceRoom, 304, 128},
    {"church nave (layout 17, door)", ChurchNaveRoom, 304, 128},
    {"bishop's room (layout 18, bishop)", BishopRoomWaiting, 304, 200},
};

}  // namespace

int main(int argc, char** argv) {
  const char* gameDir = argc > 1 ? argv[1] : "build/game";
  if (chdir(gameDir) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", gameDir);
    return 1;
  }
  if (InitKit() == -1) return 1;
  SetTransparentColor(0, 0, 255);
  for (const Sheet& sheet : sheets) {
    LoadImageTiles(sheet.file, sheet.tiles, sheet.across, sheet.tiles / sheet.across, 32, 32, sheet.handles, 0);
  }
  SelectDrawTarget(kBackBuffer);
  presentHook = PresentFrame;
  storyVars[kStoryRoomRow] = storyVars[kStoryRoomCol] = kRoomEntrance;
  constexpr int kFrames = 20000;
  for (const int night : {0, 1}) {
    isNight = night;
    SelectTileSets();
    for (const Room& room : rooms) {
      currentRoom = room.handler;
      const Clock::time_point start = Clock::now();
      for (int frame = 0; frame < kFrames; ++frame) {
        heroX = room.x;
        heroY = room.y;
        heroBumpDir = heroMoveDir = 0;
        for (int& blocked : heroBlocked) blocked = 0;
        currentRoom();
      }
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames;
      std::printf("%-36s %s: %6.1f us per frame (%.2f%% of a 48 ms frame), %d frames\n", room.name,
                  night ? "night" : "day  ", us, us / 480.0, kFrames);
    }
  }
  EndKit();
  return 0;
}
