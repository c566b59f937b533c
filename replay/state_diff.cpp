#include "replay/state_diff.h"

#include <algorithm>
#include <sstream>

#include "game/state.h"

namespace replay {

namespace {

// Every named index of storyVars; a run of indices under one name (the
// inventory slots, the badge houses, the houses of chapter 3) by its length.
struct StoryName {
  int index;
  int count;
  const char* name;
};
#define STORY_INDEX(name, count) {name, count, #name}
// clang-format off
const StoryName storyNames[] = {
    STORY_INDEX(kStoryInventory, kInventorySlots),
    STORY_INDEX(kStoryMoney, 1),
    STORY_INDEX(kStoryStage, 1),
    STORY_INDEX(kStoryInnRest, 1),
    STORY_INDEX(kStoryRingHall, 1),
    STORY_INDEX(kStoryGlitterSpot, 1),
    STORY_INDEX(kStoryErrands, 1),
    STORY_INDEX(kStoryBadgeHouses, kBadgeHouseCount),
    STORY_INDEX(kStoryMarkedHouse, 1),
    STORY_INDEX(kStoryBadgesVisited, 1),
    STORY_INDEX(kStoryTimeFrozen, 1),
    STORY_INDEX(kStoryMarkerShown, 1),
    STORY_INDEX(kStoryChapter3Done, 1),
    STORY_INDEX(kStoryChapter3Houses, kChapter3HouseCount),
    STORY_INDEX(kStoryChapter, 1),
    STORY_INDEX(kStoryRoomCol, 1),
    STORY_INDEX(kStoryRoomRow, 1),
};
// clang-format on
#undef STORY_INDEX

constexpr size_t kRecordsShown = 8;  // records quoted from the first that differs

struct Line {
  std::string key;
  std::vector<std::string> values;
};

std::vector<Line> Lines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string row;
  while (std::getline(in, row)) {
    std::istringstream words(row);
    Line line;
    if (!(words >> line.key)) continue;
    for (std::string word; words >> word;) line.values.push_back(word);
    lines.push_back(line);
  }
  return lines;
}

const Line* Find(const std::vector<Line>& lines, const std::string& key) {
  for (const Line& line : lines)
    if (line.key == key) return &line;
  return nullptr;
}

std::string Joined(const std::vector<std::string>& values, size_t from, size_t count) {
  std::string text;
  for (size_t k = from; k < values.size() && k < from + count; ++k) text += (text.empty() ? "" : " ") + values[k];
  if (from + count < values.size()) text += " ...";
  return text.empty() ? "(nothing)" : text;
}

std::string Values(const Line* line) { return line ? Joined(line->values, 0, line->values.size()) : "(no line)"; }

// How storyVars[index] is named: "kStoryMoney", "kStoryInventory + 3", or "11".
std::string StoryIndexName(int index) {
  for (const StoryName& named : storyNames) {
    if (index < named.index || index >= named.index + named.count) continue;
    if (index == named.index) return named.name;
    return std::string(named.name) + " + " + std::to_string(index - named.index);
  }
  return std::to_string(index);
}

void StoryDifferences(const Line& expected, const Line& got, std::vector<std::string>& out) {
  const size_t common = std::min(expected.values.size(), got.values.size());
  for (size_t k = 0; k < common; ++k) {
    if (expected.values[k] == got.values[k]) continue;
    out.push_back("story[" + StoryIndexName(static_cast<int>(k)) + "] expected " + expected.values[k] + ", got " +
                  got.values[k]);
  }
  if (expected.values.size() != got.values.size())
    out.push_back("story expected " + std::to_string(expected.values.size()) + " entries, got " +
                  std::to_string(got.values.size()));
}

void RecordDifferences(const Line& expected, const Line& got, std::vector<std::string>& out) {
  const size_t common = std::min(expected.values.size(), got.values.size());
  size_t first = 0;
  while (first < common && expected.values[first] == got.values[first]) ++first;
  const std::string at = "records[" + std::to_string(first) + "]";
  if (first < common) {
    out.push_back(at + " expected " + expected.values[first] + ", got " + got.values[first] + "; from there expected " +
                  Joined(expected.values, first, kRecordsShown) + ", got " + Joined(got.values, first, kRecordsShown));
  } else {
    out.push_back(at + " on: expected " + Joined(expected.values, first, kRecordsShown) + ", got " +
                  Joined(got.values, first, kRecordsShown));
  }
  if (expected.values.size() != got.values.size())
    out.push_back("records expected " + std::to_string(expected.values.size()) + " entries, got " +
                  std::to_string(got.values.size()));
}

}  // namespace

std::vector<std::string> StateDifferences(const std::string& expected, const std::string& got) {
  const std::vector<Line> expectedLines = Lines(expected);
  const std::vector<Line> gotLines = Lines(got);
  std::vector<std::string> keys;
  for (const std::vector<Line>* lines : {&expectedLines, &gotLines})
    for (const Line& line : *lines)
      if (std::find(keys.begin(), keys.end(), line.key) == keys.end()) keys.push_back(line.key);

  std::vector<std::string> out;
  for (const std::string& key : keys) {
    const Line* e = Find(expectedLines, key);
    const Line* g = Find(gotLines, key);
    if (e && g && e->values == g->values) continue;
    if (e && g && key == "story") {
      StoryDifferences(*e, *g, out);
    } else if (e && g && key == "records") {
      RecordDifferences(*e, *g, out);
    } else {
      out.push_back(key + " expected " + Values(e) + ", got " + Values(g));
    }
  }
  return out;
}

}  // namespace replay
