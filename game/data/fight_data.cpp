// The fight skills, and the battle room and assassin places for every set of
// blocked sides.
#include "game/battle/assassins.h"
#include "game/battle/encounter.h"
#include "game/state.h"

const int assassinFightSkill[kAssassinCount] = {15, 15, 15};
const int heroFightSkill = 20;

// Every assassin stands on an edge cell facing into the room: one in an opening
// stands in its middle, two on either side of it, three at two cells' spacing.
// clang-format off
const BattleRoom battleRooms[kBattleRoomCount] = {
    //  up down right left  draw  assassin 0               assassin 1               assassin 2
    {{0, 0, 0, 0}, 3, {{{304,   0, kDirDown }, {176, 128, kDirRight}, {432, 128, kDirLeft }},     //  0: bottom empty
                       {{304,   0, kDirDown }, {176, 128, kDirRight}, {304, 256, kDirUp   }},     //     right empty
                       {{304,   0, kDirDown }, {432, 128, kDirLeft }, {304, 256, kDirUp   }},     //     left empty
                       {{176, 128, kDirRight}, {304, 256, kDirUp   }, {432, 128, kDirLeft }}}},   //     top empty
    {{1, 0, 0, 0}, 0, {{{176, 128, kDirRight}, {304, 256, kDirUp   }, {432, 128, kDirLeft }}}},   //  1
    {{0, 1, 0, 0}, 0, {{{304,   0, kDirDown }, {176, 128, kDirRight}, {432, 128, kDirLeft }}}},   //  2
    {{0, 0, 1, 0}, 0, {{{304,   0, kDirDown }, {176, 128, kDirRight}, {304, 256, kDirUp   }}}},   //  3
    {{0, 0, 0, 1}, 0, {{{304,   0, kDirDown }, {432, 128, kDirLeft }, {304, 256, kDirUp   }}}},   //  4
    {{1, 0, 1, 0}, 1, {{{176, 128, kDirRight}, {272, 256, kDirUp   }, {336, 256, kDirUp   }},     //  5
                       {{176,  96, kDirRight}, {176, 160, kDirRight}, {304, 256, kDirUp   }}}},
    {{1, 0, 0, 1}, 1, {{{432, 128, kDirLeft }, {272, 256, kDirUp   }, {336, 256, kDirUp   }},     //  6
                       {{432,  96, kDirLeft }, {432, 160, kDirLeft }, {304, 256, kDirUp   }}}},
    {{0, 1, 1, 0}, 1, {{{304,   0, kDirDown }, {176,  96, kDirRight}, {176, 160, kDirRight}},     //  7
                       {{272,   0, kDirDown }, {336,   0, kDirDown }, {176, 128, kDirRight}}}},
    {{0, 1, 0, 1}, 1, {{{304,   0, kDirDown }, {432,  96, kDirLeft }, {432, 160, kDirLeft }},     //  8
                       {{272,   0, kDirDown }, {336,   0, kDirDown }, {432, 128, kDirLeft }}}},
    {{0, 0, 1, 1}, 1, {{{272,   0, kDirDown }, {336,   0, kDirDown }, {304, 256, kDirUp   }},     //  9
                       {{304,   0, kDirDown }, {272, 256, kDirUp   }, {336, 256, kDirUp   }}}},
    {{1, 1, 0, 0}, 1, {{{176,  96, kDirRight}, {176, 160, kDirRight}, {432, 128, kDirLeft }},     // 10
                       {{176, 128, kDirRight}, {432,  96, kDirLeft }, {432, 160, kDirLeft }}}},
    {{1, 0, 1, 1}, 0, {{{240, 256, kDirUp   }, {304, 256, kDirUp   }, {368, 256, kDirUp   }}}},   // 11
    {{1, 1, 1, 0}, 0, {{{176,  64, kDirRight}, {176, 128, kDirRight}, {176, 192, kDirRight}}}},   // 12
    {{1, 1, 0, 1}, 0, {{{432,  64, kDirLeft }, {432, 128, kDirLeft }, {432, 192, kDirLeft }}}},   // 13
    {{0, 1, 1, 1}, 0, {{{240,   0, kDirDown }, {304,   0, kDirDown }, {368,   0, kDirDown }}}},   // 14
};
// clang-format on
static_assert(sizeof battleRooms / sizeof battleRooms[0] == kBattleRoomCount);
