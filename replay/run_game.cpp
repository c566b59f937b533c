/*
 * Runs GameMain after the state is set up; an exit status from the script device outranks the
 * game's own.
 */
#include "replay/run_game.h"

#include "kit/kit.h"
#include "kit/script/script_device.h"
#include "replay/game_state.h"

namespace replay {

int RunGame() {
  SetUpGameState();
  int status = script::kNoExit;
  int ended = script::RunUntilExit([&status] { status = GameMain(nullptr, nullptr, nullptr, 0); });
  return ended == script::kNoExit ? status : ended;
}

}  // namespace replay
