// The game's own scenario source: every record the story shows is there
// and fits the message window, and the build's file is made from it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/screen/scenario_format.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/support/files.h"
#include "tools/scenario/scenario_writer.h"

namespace {

constexpr int kStoryRecords = scenario::kLastScenarioRecord + 1;  // 0 is never shown; the story uses the rest

using testsupport::ReadWholeFile;

// The four text lines of a record as the reader sees them, unshifted.
std::vector<std::string> TextLines(const std::string& file, int record) {
  std::vector<std::string> lines;
  for (int l = 0; l < kScenarioTextLines; ++l) {
    size_t at = static_cast<size_t>(record) * kScenarioRecordBytes + (l + 1) * kScenarioLineBytes;
    std::string line;
    for (int b = 0; b < kScenarioTextBytes; ++b) {
      line.push_back(static_cast<char>(file[at + b] - kScenarioByteShift));
    }
    lines.push_back(line.substr(0, line.find('\0')));
  }
  return lines;
}

// Byte offsets of the two-byte cells "$ " (the intro's end mark) in a line.
std::vector<size_t> EndMarks(const std::string& line) {
  std::vector<size_t> marks;
  for (size_t b = 0; b + 1 < line.size(); b += 2) {
    if (line[b] == '$' && line[b + 1] == ' ') marks.push_back(b);
  }
  return marks;
}

class ScenarioSource : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<scenario::Refusal> refusals =
        scenario::BuildScenarioFile(ReadWholeFile(SCENARIO_SOURCE), file);
    for (const scenario::Refusal& refusal : refusals) {
      ADD_FAILURE() << SCENARIO_SOURCE << ":" << refusal.sourceLine << ": " << refusal.reason;
    }
    ASSERT_TRUE(refusals.empty());
  }
  std::string file;
};

TEST_F(ScenarioSource, HoldsEveryRecordTheGameReadsWithTextInEveryShownOne) {
  ASSERT_EQ(file.size(), static_cast<size_t>(kStoryRecords) * kScenarioRecordBytes);
  for (int record = 1; record < kStoryRecords; ++record) {
    std::vector<std::string> lines = TextLines(file, record);
    EXPECT_FALSE(lines[0].empty()) << "record " << record << " begins with an empty line";
  }
}

TEST_F(ScenarioSource, OnlyTheIntroEndsWithTheEndMark) {
  std::vector<std::string> intro = TextLines(file, 1);
  size_t last = kScenarioTextLines - 1;
  while (last > 0 && intro[last].empty()) --last;
  const std::string& line = intro[last];
  ASSERT_GE(line.size(), 2u);
  EXPECT_EQ(EndMarks(line), std::vector<size_t>{line.size() - 2}) << "the intro's last cell";
  for (size_t l = 0; l < last; ++l) EXPECT_TRUE(EndMarks(intro[l]).empty()) << "intro line " << l;

  // Any other record would show the mark as text.
  for (int record = 2; record < kStoryRecords; ++record) {
    for (const std::string& line : TextLines(file, record)) {
      EXPECT_TRUE(EndMarks(line).empty()) << "record " << record;
    }
  }
}

// The one question serves the bishop ("0" ends the game) and the innkeeper
// ("0" buys the rest): it names the key of each answer, and every record
// shown before it says what each answer does there.
TEST_F(ScenarioSource, TheQuestionAndItsLeadInsNameBothAnswers) {
  const struct {
    int record;
    std::vector<const char*> pieces;
  } cases[] = {
      {7, {"はい", "「０」", "いいえ", "「１」"}},
      {6, {"「はい」", "「いいえ」"}},
      {11, {"「はい」", "「いいえ」"}},
      {12, {"「はい」", "「いいえ」"}},
  };
  for (const auto& c : cases) {
    std::string text;
    for (const std::string& line : TextLines(file, c.record)) text += line;
    size_t from = 0;  // in this order
    for (const char* piece : c.pieces) {
      size_t at = text.find(fixture::Cp932(piece), from);
      EXPECT_NE(at, std::string::npos) << "record " << c.record << " lacks " << piece;
      if (at != std::string::npos) from = at;
    }
  }
}

TEST_F(ScenarioSource, TheBuildWroteItsFileFromTheSource) {
  EXPECT_TRUE(ReadWholeFile(BUILT_SCENARIO_FILE) == file)
      << BUILT_SCENARIO_FILE << " is stale; rebuild the target scenario_file";
  std::string names;
  ASSERT_TRUE(scenario::BuildRecordNames(ReadWholeFile(SCENARIO_SOURCE), names).empty());
  EXPECT_EQ(ReadWholeFile(BUILT_RECORD_NAMES_HEADER), names)
      << BUILT_RECORD_NAMES_HEADER << " is stale; rebuild the target scenario_file";
}

}  // namespace
