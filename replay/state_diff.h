// What differs between two game states as text (see game_state.h): one line
// for each line that differs, story entries by their names in game/state.h,
// people by theirs in game/story/people.h.
#pragma once

#include <string>
#include <vector>

namespace replay {

// "frames expected 1200, got 1201", "story[kStoryMoney] expected 200, got 150",
// "story[kStoryBadgeHouses + 2] ...", "story[11] ..." for an index without a
// name, "people[kPersonSmith] expected 3, got 1", "records[17] expected 40,
// got 41" for the first record that differs.
// Empty when the texts are the same.
std::vector<std::string> StateDifferences(const std::string& expected, const std::string& got);

// storyVars[index] by its name: "kStoryMoney", "kStoryBadgeHouses + 2", or
// "11" for an index without a name.
std::string StoryIndexName(int index);

}  // namespace replay
