/*
 * Ends the process with code 1, after any drawing and the kit's shut-down.
 */
#include "game/game_end.h"

#include "game/screen/pacing.h"
#include "kit/kit.h"

void GameOver() {
  DissolveMapArea();
  EndKit();
  ExitProgram(1);
}

void EndGame() {
  EndKit();
  ExitProgram(1);
}
