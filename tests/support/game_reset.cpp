// Every shared global of the game, with its start value taken from the
// game's own initialiser: the copies below are made before main(), while
// nothing has written to the globals yet (they are all constant-initialised
// plain data). A new global in game/ gets one Keep() line here; .ci/run
// checks that every one is listed.
#include "tests/support/game_reset.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "game/battle/assassins.h"
#include "game/battle/battle_loop.h"
#include "game/battle/encounter.h"
#include "game/rooms/contacts.h"
#include "game/rooms/room_loop.h"
#include "game/screen/pacing.h"
#include "game/state.h"
#include "game/story/house_people.h"
#include "game/story/people.h"
#include "game/story/story_places.h"

namespace gametest {
namespace {

struct Global {
  void* live;
  std::vector<unsigned char> start;
};

template <typename T>
Global Keep(T& global) {
  static_assert(std::is_trivially_copyable_v<T> && !std::is_const_v<T>);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&global);
  return Global{&global, std::vector<unsigned char>(bytes, bytes + sizeof(T))};
}

const std::vector<Global>& Globals() {
  // clang-format off
  static const std::vector<Global> globals = {
    // game/state.h
    Keep(frameStampMs), Keep(keyState),
    Keep(heroTownCol), Keep(heroTownRow), Keep(heroFacing), Keep(heroStep), Keep(lastDir),
    Keep(heroArrivalDir), Keep(townInputArmed), Keep(townWalkActive), Keep(townWalkIndex), Keep(isNight), Keep(dayNightCounter),
    Keep(heroX), Keep(heroY), Keep(heroMoveDir), Keep(heroBumpDir), Keep(heroBlocked),
    Keep(titlePictures), Keep(frameTiles), Keep(sidePanels), Keep(messagePanels),
    Keep(heroPictures), Keep(heroHurtPictures),
    Keep(townTilesDay), Keep(objectTilesDay), Keep(roomTilesDay), Keep(doorTilesDay),
    Keep(townTilesNight), Keep(objectTilesNight), Keep(roomTilesNight), Keep(doorTilesNight),
    Keep(assassinPictures), Keep(assassinHurtPictures), Keep(bishopPictures),
    Keep(citizen1Pictures), Keep(citizen2Pictures), Keep(pilPictures), Keep(itemPictures),
    Keep(markerPictures), Keep(introPicture), Keep(doorSound), Keep(hitSound), Keep(textColour),
    Keep(tileSet), Keep(counterPatches), Keep(messageLines),
    Keep(storyVars), Keep(heroHealth), Keep(heroHurtBy),
    Keep(eventTable), Keep(roomGrid), Keep(currentRoom), Keep(presentHook),
    Keep(roomWalkActive), Keep(roomEventState), Keep(sceneRedraw),
    // game/screen/pacing.h
    Keep(dissolveCells),
    // game/rooms/
    Keep(glitterPicture), Keep(roomChange),
    Keep(roomWalkIndex),
    // game/battle/
    Keep(assassinHealth), Keep(assassinX), Keep(assassinY), Keep(assassinFacing), Keep(assassinStep),
    Keep(assassinHurt), Keep(assassinBlocked), Keep(assassinTouchDir), Keep(assassinAxis), Keep(assassinRetried),
    Keep(encounterRange), Keep(battleLayout), Keep(battleWallRule),
    // game/story/
    Keep(bishopFacing), Keep(innkeeperFacing), Keep(ringHallShown),
    Keep(errandAFacing), Keep(errandBFacing), Keep(event7Facing), Keep(event8Facing),
    Keep(house10Facing), Keep(house11Facing), Keep(house12Facing), Keep(house13Facing),
    Keep(house14Facing), Keep(house15Facing), Keep(house16Facing), Keep(house17Facing),
    Keep(house23Facing), Keep(house24Facing), Keep(house25Facing),
  };
  // clang-format on
  return globals;
}

// Taken before main(), whichever test comes first.
[[maybe_unused]] const bool taken = (Globals(), true);

}  // namespace

void ResetGameGlobals() {
  for (const Global& global : Globals()) std::memcpy(global.live, global.start.data(), global.start.size());
}

}  // namespace gametest
