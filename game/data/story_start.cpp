#include "game/state.h"

// Start values of the story; every run starts a new game from them. Each
// entry is read and written by its index alone, so unused ones keep their
// places.
// clang-format off
int storyVars[kStoryVarCount] = {
    1, 0, 0, 0, 0, 0, 0,  // 0-6 inventory slots (item codes 0-3): the letter in slot 0
    200,                  // 7 money
    0,                    // 8 stage within the chapter; 0 the prologue
    0,                    // 9 inn rest under way (1 only during the rest's rebuild)
    0,                    // 10 ring hall state: 0 plain/first visit, 1 hammer, 2 taken, 3 plain
    0,                    // 11 unused
    0,                    // 12 event-4 spot flag (never written: the spot stays open)
    0,                    // 13 unused
    0,                    // 14 chapter-1 errands, 0 to 7
    0, 0, 0,              // 15-17 unused
    2, 2, 2, 2, 2, 2, 2,  // 18-24 badge houses of events 10-16 (index = code + 8): 2 closed
    0,                    // 25 house of event 17: 0 closed, 1 open, 2 visited
    0,                    // 26 unused
    0,                    // 27 badge houses visited, 0 to 7
    0,                    // 28 time frozen while not 0
    0,                    // 29 marker shown while not 0
    0,                    // 30 chapter-3 houses done, 0 to 3
    0, 0, 0,              // 31-33 houses of events 23, 24, 25: 0 closed, 1 open
    0, 0, 0, 0,           // 34-37 unused
    1,                    // 38 chapter, 1 to 3
    2,                    // 39 room column of the hero in roomGrid
    2,                    // 40 room row of the hero in roomGrid
};
// clang-format on
static_assert(sizeof storyVars / sizeof storyVars[0] == kStoryVarCount);
