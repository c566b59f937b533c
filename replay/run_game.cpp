// Kept apart from the device so that kit-only programs need no GameMain.
#include "kit/kit.h"
#include "kit/script/game_state.h"
#include "kit/script/script_device.h"

namespace script {

int RunGame() {
  UseGameStateWriter();
  int status = kNoExit;
  int ended = RunUntilExit([&status] { status = GameMain(nullptr, nullptr, nullptr, 0); });
  return ended == kNoExit ? status : ended;
}

}  // namespace script
