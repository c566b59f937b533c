// The game's globals back to their start values.
#pragma once

namespace gametest {

// Every global the game shares (each `extern` in game/) as the game
// initialises it; GameTest calls it before every test.
void ResetGameGlobals();

}  // namespace gametest
