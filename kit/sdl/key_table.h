// The one map from SDL's physical key positions to DirectInput key codes,
// the numbering the game's key table is indexed by. Kept apart from the
// window code so that it can be checked without a display.
#pragma once

#include <SDL2/SDL_scancode.h>

namespace kitsdl {

// DirectInput key code of a key position; 0 for keys a PC keyboard lacks.
// Keypad keys give their keypad codes whatever the state of Num Lock.
int DikFromScancode(SDL_Scancode scancode);

}  // namespace kitsdl
