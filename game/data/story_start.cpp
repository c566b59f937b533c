#include "game/state.h"

// Start values of the story; every run starts a new game from them. Each
// entry is read and written by its index alone, so unused ones keep their
// places.
// clang-format off
int storyVars[kStoryVarCount] = {
    1, 0, 0, 0, 0, 0, 0,  // kStoryInventory, 0-6: item codes 0-3; the letter in slot 0
    200,                  // kStoryMoney
    0,                    // kStoryStage: 0 the prologue
    0,                    // kStoryInnRest: 1 only during the rest's rebuild
    0,                    // kStoryRingHall: 0 plain/first visit, 1 hammer, 2 taken, 3 plain
    0,                    // 11 unused
    0,                    // kStoryGlitterSpot (never written: the spot stays open)
    0,                    // 13 unused
    0,                    // kStoryErrands, 0 to 7
    0, 0, 0,              // 15-17 unused
    2, 2, 2, 2, 2, 2, 2,  // kStoryBadgeHouses, 18-24: 2 closed, 0 open, 1 visited
    0,                    // kStoryMarkedHouse: 0 closed, 1 open, 2 visited
    0,                    // 26 unused
    0,                    // kStoryBadgesVisited, 0 to 7
    0,                    // kStoryTimeFrozen
    0,                    // kStoryMarkerShown
    0,                    // kStoryChapter3Done, 0 to 3
    0, 0, 0,              // kStoryChapter3Houses, 31-33: 0 closed, 1 open
    0, 0, 0, 0,           // 34-37 unused
    1,                    // kStoryChapter, 1 to 3
    2,                    // kStoryRoomCol
    2,                    // kStoryRoomRow
};
// clang-format on
static_assert(kStoryInventory + kInventorySlots == kStoryMoney);
static_assert(kStoryBadgeHouses + kBadgeHouseCount == kStoryMarkedHouse);
static_assert(kStoryChapter3Houses + kChapter3HouseCount == 34);
static_assert(kStoryRoomRow == kStoryVarCount - 1);

// The named runs in order, none overlapping the next, all inside storyVars.
struct StoryIndexRun {
  int index;
  int count;
};
#define STORY_INDEX_RUN(name, index, count) {index, count},
constexpr StoryIndexRun storyIndexRuns[] = {FOR_EACH_STORY_INDEX(STORY_INDEX_RUN)};
#undef STORY_INDEX_RUN
static constexpr bool RunsFollowInOrderInsideTheStory() {
  int next = 0;
  for (const StoryIndexRun& run : storyIndexRuns) {
    if (run.index < next || run.count < 1) return false;
    next = run.index + run.count;
  }
  return next <= kStoryVarCount;
}
static_assert(RunsFollowInOrderInsideTheStory());
