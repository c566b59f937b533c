/*
 * Turns two state texts into a list of readable differences. Both texts are split into lines of a
 * key and its words, the keys of the two are gathered without repeats, and the lines under each
 * key are compared as text. A differing story, people or records line goes to a routine that
 * reports inside it; other lines, and a key that only one text has, are quoted whole. Indexes
 * become names through two tables built from the game's own lists.
 */
#include "replay/state_diff.h"

#include <algorithm>
#include <span>
#include <sstream>

#include "game/state.h"
#include "game/story/people.h"

namespace replay {

namespace {

// The name of an entry of a line, or of a run of entries under one name (the
// inventory slots, the badge houses, the houses of chapter 3) by its length.
struct IndexName {
  int index;
  int count;
  const char* name;
};
// Every named index of storyVars, from the game's own list.
#define STORY_INDEX_NAME(name, index, count) {index, count, #name},
// The list passes name, index, count while IndexName holds the index first, so the macro puts them
// in order and makes the name a string.
const IndexName storyNames[] = {FOR_EACH_STORY_INDEX(STORY_INDEX_NAME)};
#undef STORY_INDEX_NAME

// Every person by its name in the order of Person.
#define PERSON_NAME(person, facing) {person, 1, #person},
const IndexName personIndexNames[] = {FOR_EACH_PERSON(PERSON_NAME)};
#undef PERSON_NAME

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
    // A blank row has no key and is skipped; a key alone is kept, with no values.
    if (!(words >> line.key)) continue;
    for (std::string word; words >> word;) line.values.push_back(word);
    lines.push_back(line);
  }
  return lines;
}

// The first line with the key wins, and null means there is none. The pointer leads into the
// caller's vector, which must outlive it unchanged.
const Line* Find(const std::vector<Line>& lines, const std::string& key) {
  for (const Line& line : lines)
    if (line.key == key) return &line;
  return nullptr;
}

// Quotes at most `count` values starting at `from`. Of 10 values, from 1 with count 8 shows values
// 1 to 8 and then " ...", as 9 < 10; a start at or past the end gives "(nothing)".
std::string Joined(const std::vector<std::string>& values, size_t from, size_t count) {
  std::string text;
  for (size_t k = from; k < values.size() && k < from + count; ++k) text += (text.empty() ? "" : " ") + values[k];
  if (from + count < values.size()) text += " ...";
  return text.empty() ? "(nothing)" : text;
}

std::string Values(const Line* line) { return line ? Joined(line->values, 0, line->values.size()) : "(no line)"; }

// How entry `index` of a line is named: "kStoryMoney", "kStoryInventory + 3",
// or "11" for one without a name.
std::string IndexNameOf(std::span<const IndexName> names, int index) {
  for (const IndexName& named : names) {
    // A run at 20 with count 4 holds 20 to 23, so 23 becomes its name + 3 and 24 is looked for
    // further on. The first run that holds the index wins.
    if (index < named.index || index >= named.index + named.count) continue;
    if (index == named.index) return named.name;
    return std::string(named.name) + " + " + std::to_string(index - named.index);
  }
  return std::to_string(index);
}

// Each entry that differs by its name, "story[kStoryMoney] expected 200, got 150".
void NamedDifferences(const std::string& key, std::span<const IndexName> names, const Line& expected,
                      const Line& got, std::vector<std::string>& out) {
  const size_t common = std::min(expected.values.size(), got.values.size());
  for (size_t k = 0; k < common; ++k) {
    if (expected.values[k] == got.values[k]) continue;
    out.push_back(key + "[" + IndexNameOf(names, static_cast<int>(k)) + "] expected " + expected.values[k] +
                  ", got " + got.values[k]);
  }
  if (expected.values.size() != got.values.size())
    out.push_back(key + " expected " + std::to_string(expected.values.size()) + " entries, got " +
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
    // One line is the beginning of the other. With 5 values expected and 7 got, the first five
    // equal, this says records[5] on: expected (nothing), and quotes the two extra ones.
    out.push_back(at + " on: expected " + Joined(expected.values, first, kRecordsShown) + ", got " +
                  Joined(got.values, first, kRecordsShown));
  }
  if (expected.values.size() != got.values.size())
    out.push_back("records expected " + std::to_string(expected.values.size()) + " entries, got " +
                  std::to_string(got.values.size()));
}

}  // namespace

std::string StoryIndexName(int index) { return IndexNameOf(storyNames, index); }

std::vector<std::string> StateDifferences(const std::string& expected, const std::string& got) {
  const std::vector<Line> expectedLines = Lines(expected);
  const std::vector<Line> gotLines = Lines(got);
  // The keys of the expected text come first, in their order, then those that only the other text
  // has; the report keeps this order.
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
      NamedDifferences(key, storyNames, *e, *g, out);
    } else if (e && g && key == "people") {
      NamedDifferences(key, personIndexNames, *e, *g, out);
    } else if (e && g && key == "records") {
      RecordDifferences(*e, *g, out);
    } else {
      // Either pointer may be null here, when a text lacks the key; Values turns that into "(no
      // line)".
      out.push_back(key + " expected " + Values(e) + ", got " + Values(g));
    }
  }
  return out;
}

}  // namespace replay
