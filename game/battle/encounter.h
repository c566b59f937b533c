// The encounter roll in the town.
#pragma once

int TryEncounter();  // non-zero when a battle was fought
