#include "game/screen/title.h"

// Placeholder until the title and the intro are built: start-up goes on without them.
void ShowTitle() {}
void ShowIntro() {}
