#include "game/battle/encounter.h"

// Placeholder until the encounter roll is built: no battle is ever fought.
int TryEncounter() { return 0; }
