// The prologue's two scripted walks: 1 up, 2 down, 3 right, 4 left, 5 stand
// for one frame, 6 end.
#include "game/rooms/room_loop.h"
#include "game/town_loop.h"

// From the start cell (row 4, column 24) to the church door (row 29, column 26).
// clang-format off
const int townWalkScript[kTownWalkLength] = {
    5, 5,
    2, 2,                      5, 5, 5,
    4, 4, 4,                   5, 5, 5,
    2, 2, 2, 2, 2, 2,          5, 5, 5,
    3,                         5, 5, 5,
    2, 2, 2, 2,                5, 5, 5,
    3, 3, 3,                   5, 5, 5,
    2, 2, 2, 2, 2,             5, 5, 5,
    4, 4,                      5, 5, 5,
    1, 1, 1,                   5, 5, 5,
    4, 4, 4, 4, 4, 4,          5, 5, 5,
    2, 2,                      5, 5, 5,
    3, 3, 3, 3,                5, 5, 5,
    2, 2,                      5, 5, 5,
    4, 4, 4, 4,                5, 5, 5,
    2, 2,                      5, 5, 5,
    3,                         5, 5, 5,
    2, 2, 2, 2, 2,             5, 5, 5,
    3, 3, 3, 3, 3, 3, 3, 3,
    6,
};
// clang-format on
static_assert(sizeof townWalkScript / sizeof townWalkScript[0] == kTownWalkLength);

// Through the church: right along the entrance, then up the nave to the bishop.
// clang-format off
const int roomWalkScript[kRoomWalkLength] = {
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    5, 5, 5,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    5, 5, 5,
    1,
    6,
};
// clang-format on
static_assert(sizeof roomWalkScript / sizeof roomWalkScript[0] == kRoomWalkLength);
