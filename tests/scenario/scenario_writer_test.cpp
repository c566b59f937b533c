// The scenario writer: what it refuses, and what the game reads back from
// what it writes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/screen/message_window.h"
#include "game/state.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/game_test.h"
#include "tests/scenario/scenario_fixture.h"
#include "tools/scenario/scenario_writer.h"

namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

using testsupport::ReadWholeFile;
using Writer = gametest::GameTest;

// The names in a folder, to see that nothing was left beside a file.
std::set<std::string> Entries(const std::filesystem::path& folder = ".") {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// What a path is, not following a link: a link's kind says where it points.
std::string KindOf(const std::filesystem::path& path) {
  auto status = std::filesystem::symlink_status(path);
  if (std::filesystem::is_symlink(status)) return "link to " + std::filesystem::read_symlink(path).string();
  return std::to_string(static_cast<int>(status.type()));
}

void BindSocket(const char* name) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name);
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

struct RefusalCase {
  const char* name;
  std::string source;
  int line;             // the source line the refusal must name
  const char* reason;   // a piece of its reason
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, NamesTheLineAndWritesNothing) {
  const RefusalCase& c = GetParam();
  std::string file = "left over";
  std::vector<scenario::Refusal> refusals = scenario::BuildScenarioFile(c.source, file, 0);
  ASSERT_EQ(refusals.size(), 1u) << c.name;
  EXPECT_EQ(refusals[0].sourceLine, c.line);
  EXPECT_NE(refusals[0].reason.find(c.reason), std::string::npos) << refusals[0].reason;
  EXPECT_TRUE(file.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Writer, Refused, ::testing::Values(
    RefusalCase{"emoji", "@0\nok\n\xF0\x9F\x98\x80\n", 3, "does not encode in code page 932"},
    RefusalCase{"bad_utf8", "@0\nab\xFF\n", 2, "does not encode in code page 932"},
    RefusalCase{"label_not_cp932", "@0 \xE2\x98\x83\n", 1, "does not encode"},
    RefusalCase{"25_wide", "@0\n" + Repeat("あ", 25) + "\n", 2, "50 bytes in code page 932, longer than 48"},
    RefusalCase{"49_narrow", "@0\n" + Repeat("a", 49) + "\n", 2, "longer than 48"},
    RefusalCase{"wide_across_end", "@0\n" + Repeat("a", 46) + "aあ\n", 2, "across the 48-byte end"},
    RefusalCase{"wide_at_odd_byte", "@0\naあ\n", 2, "odd byte 1"},
    RefusalCase{"five_lines", "@0\n1\n2\n3\n4\n5\n", 6, "more than four lines"},
    RefusalCase{"blank_makes_five", "@0\n1\n2\n3\n\n5\n", 6, "more than four lines"},
    RefusalCase{"first_not_0", "# notes\n@1\nx\n", 2, "record 0 is missing"},
    RefusalCase{"gap", "@0\n@1\n@4\n", 3, "records 2 to 3 are missing"},
    RefusalCase{"repeated", "@0\n@1\n@1\n", 3, "record 1 is repeated"},
    RefusalCase{"out_of_order", "@0\n@2\n@1\n", 3, "record 1 is out of order"},
    RefusalCase{"text_first", "hello\n@0\n", 1, "text before the first record"},
    RefusalCase{"bad_number", "@0\n@x1\n", 2, "a record begins with '@'"},
    RefusalCase{"number_glued_to_label", "@0\n@1intro\n", 2, "a record begins with '@'"},
    RefusalCase{"empty_source", "# only notes\n", 1, "no records"},
    RefusalCase{"nul", std::string("@0\nab\0cd\n", 9), 2, "control character 0x00 at byte 2"},
    RefusalCase{"tab", "@0\n\tab\n", 2, "control character 0x09 at byte 0"},
    RefusalCase{"escape", "@0\nab\x1b[0m\n", 2, "control character 0x1B"},
    RefusalCase{"delete", "@0\nab\x7f\n", 2, "control character 0x7F"},
    RefusalCase{"form_feed", "@0\n\x0c\n", 2, "control character 0x0C"},
    RefusalCase{"lone_cr", "@0\nab\rcd\r\n", 2, "control character 0x0D at byte 2"},
    RefusalCase{"in_the_label", "@0 la\tbel\n", 1, "control character 0x09"},
    RefusalCase{"no_last_line_end", "@0\nab", 2, "the last line has no line end"},
    RefusalCase{"label_upper_case", "@0 Bishop-night\n", 1, "the label 'Bishop-night' makes no name"},
    RefusalCase{"label_digit_first", "@0 1st-pilgrim\n", 1, "makes no name"},
    RefusalCase{"label_double_hyphen", "@0 bishop--night\n", 1, "makes no name"},
    RefusalCase{"label_hyphen_last", "@0 bishop-\n", 1, "makes no name"},
    RefusalCase{"label_two_words", "@0 bishop night\n", 1, "makes no name"},
    RefusalCase{"labels_one_name", "@0 wave-b2\n@1\n@2 wave-b-2\n", 3,
                "the label 'wave-b-2' makes the name kRecordWaveB2, as the label 'wave-b2' of line 1 does"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct AcceptedCase {
  const char* name;
  std::string line;
};
void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.name; }

class Accepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(Accepted, KeepsTheLineAtItsLimit) {
  std::string file;
  EXPECT_TRUE(scenario::BuildScenarioFile("@0\n" + GetParam().line + "\n", file, 0).empty());
  EXPECT_EQ(file.size(), static_cast<size_t>(kScenarioRecordBytes));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Writer, Accepted, ::testing::Values(
    AcceptedCase{"24_wide", Repeat("あ", 24)},
    AcceptedCase{"48_narrow", Repeat("a", 48)},
    AcceptedCase{"wide_ends_at_48", Repeat("ab", 23) + "あ"},
    AcceptedCase{"odd_length", "abc"},
    AcceptedCase{"half_width_kana", "ｱｲｳ"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Writer, ReportsEveryRefusalOfTheSource) {
  std::string file;
  auto refusals = scenario::BuildScenarioFile("@0\n" + Repeat("a", 50) + "\n@0\n@1\naあ\n", file, 3);
  ASSERT_EQ(refusals.size(), 4u);
  EXPECT_EQ(refusals[0].sourceLine, 2);
  EXPECT_EQ(refusals[1].sourceLine, 3);
  EXPECT_EQ(refusals[2].sourceLine, 5);
  EXPECT_EQ(refusals[3].sourceLine, 5);
  EXPECT_NE(refusals[3].reason.find("records 2 to 3 are missing at the end"), std::string::npos)
      << refusals[3].reason;
}

// The game's own source cut short anywhere is refused: a cut inside a line
// leaves it without its line end, a cut at a line end leaves records missing
// (all but a cut among the last record's own lines, which reads as a shorter
// message).
TEST_F(Writer, RefusesTheGamesSourceCutShort) {
  const std::string source = ReadWholeFile(SCENARIO_SOURCE);
  std::string file;
  ASSERT_TRUE(scenario::BuildScenarioFile(source, file).empty());
  const size_t lastRecordAt = source.find("\n@" + std::to_string(scenario::kLastScenarioRecord) + " ");
  ASSERT_NE(lastRecordAt, std::string::npos);
  std::vector<size_t> cuts = {945};
  for (int k = 1; k < 100; ++k) cuts.push_back(source.size() * k / 100);
  for (size_t cut : cuts) {
    const bool atLineEnd = source[cut - 1] == '\n';
    if (atLineEnd && cut > lastRecordAt + 1) continue;
    EXPECT_FALSE(scenario::BuildScenarioFile(source.substr(0, cut), file).empty()) << "cut at byte " << cut;
    EXPECT_TRUE(file.empty());
  }
}

// A folder as the source is named as such and nothing is written.
TEST_F(Writer, RefusesAFolderAsItsSource) {
  std::filesystem::create_directory("source");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(scenario::WriteScenarioFile("source", "SCENARIO.111"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "source: is a folder, not a file\n");
  EXPECT_FALSE(std::filesystem::exists("SCENARIO.111"));
}

TEST_F(Writer, RefusedSourceLeavesTheOldFileAsItWas) {
  std::ofstream("good.txt") << "@0\nold\n";
  std::ofstream("bad.txt") << "@0\nnew\n@2\n";
  ASSERT_TRUE(scenario::WriteScenarioFile("good.txt", "SCENARIO.111", 0));
  const std::string before = ReadWholeFile("SCENARIO.111");
  const std::set<std::string> entries = Entries();

  EXPECT_FALSE(scenario::WriteScenarioFile("bad.txt", "SCENARIO.111", 0));
  EXPECT_EQ(ReadWholeFile("SCENARIO.111"), before);
  EXPECT_EQ(Entries(), entries);
  EXPECT_FALSE(scenario::WriteScenarioFile("missing.txt", "SCENARIO.111", 0));
  EXPECT_EQ(ReadWholeFile("SCENARIO.111"), before);
}

// The labels name their records for the game's code; a record without a label
// has no name.
TEST_F(Writer, NamesEveryLabelledRecordByItsNumber) {
  const std::string source = "@0 header\n@1\nno label\n@2 yes-no-question\n@3 bishop-2nd-visit\n";
  std::string header;
  ASSERT_TRUE(scenario::BuildRecordNames(source, header, 3).empty());
  EXPECT_NE(header.find("enum ScenarioRecord : int {\n"
                        "  kRecordHeader = 0,\n"
                        "  kRecordYesNoQuestion = 2,\n"
                        "  kRecordBishop2ndVisit = 3,\n"
                        "};\n"),
            std::string::npos)
      << header;
  EXPECT_NE(header.find("constexpr int kScenarioRecordCount = 4;"), std::string::npos) << header;

  std::ofstream("source.txt", std::ios::binary) << source;
  ASSERT_TRUE(scenario::WriteScenarioFile("source.txt", "SCENARIO.111", 3, "names.h"));
  EXPECT_EQ(ReadWholeFile("names.h"), header);
}

// An output that is there and is not a regular file is refused and left as it
// was: the writer must not turn a FIFO or a device node into a file.
TEST_F(Writer, RefusesAnOutputThatIsNotARegularFile) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* said;
  };
  const Case cases[] = {
      {"fifo", [] { ASSERT_EQ(mkfifo("fifo", 0600), 0); }, "is not a regular file, left as it is"},
      {"folder", [] { std::filesystem::create_directory("folder"); }, "is a folder, not a file"},
      {"socket", [] { BindSocket("socket"); }, "is not a regular file, left as it is"},
      {"full", [] { std::filesystem::create_symlink("/dev/full", "full"); }, "is not a regular file, left as it is"},
      {"dangling", [] { std::filesystem::create_symlink("nowhere", "dangling"); }, "is a link to nothing, left as it is"},
  };
  std::ofstream("source.txt") << "@0\ntext\n";
  for (const Case& c : cases) {
    c.make();
    const std::string kind = KindOf(c.name);
    const std::set<std::string> entries = Entries();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scenario::WriteScenarioFile("source.txt", c.name, 0)) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.name) + ": " + c.said + "\n");
    EXPECT_EQ(KindOf(c.name), kind) << c.name;
    EXPECT_EQ(Entries(), entries) << c.name << ": something was left beside it";
  }
  EXPECT_EQ(std::filesystem::read_symlink("full"), "/dev/full");
}

// A link to a file is written through: the file it names gets the new bytes
// (readable as a file made by the user would be), the link stays.
TEST_F(Writer, WritesThroughALinkToAFile) {
  std::filesystem::create_directory("data");
  std::ofstream("data/SCENARIO.111") << "old";
  std::filesystem::create_symlink("data/SCENARIO.111", "SCENARIO.111");
  std::ofstream("source.txt") << "@0\ntext\n";
  const std::set<std::string> entries = Entries("data");

  // A mask that leaves more than mkstemp's 0600, so the mode shows it was set.
  const mode_t mask = umask(022);
  const bool written = scenario::WriteScenarioFile("source.txt", "SCENARIO.111", 0);
  umask(mask);
  ASSERT_TRUE(written);
  EXPECT_TRUE(std::filesystem::is_symlink("SCENARIO.111"));
  EXPECT_EQ(ReadWholeFile("data/SCENARIO.111").size(), size_t(kScenarioRecordBytes));
  EXPECT_EQ(Entries("data"), entries);
  struct stat mode;
  ASSERT_EQ(stat("data/SCENARIO.111", &mode), 0);
  EXPECT_EQ(mode.st_mode & 0777, 0644u);
}

// A write that fails (here a file size limit, as a full disk would) leaves the
// old file whole and no temporary beside it: the writer is not killed by the
// limit half way.
TEST_F(Writer, FailedWriteLeavesTheOldFileAsItWas) {
  std::ofstream("old.txt") << "@0\nold\n";
  ASSERT_TRUE(scenario::WriteScenarioFile("old.txt", "SCENARIO.111", 0));
  const std::string before = ReadWholeFile("SCENARIO.111");
  const std::set<std::string> entries = Entries();

  testsupport::ChildStart start;
  start.arguments = {SCENARIO_SOURCE, "SCENARIO.111"};
  start.sizeLimit = 100;
  testsupport::Child writer(SCENARIO_WRITER_PROGRAM, start);
  EXPECT_EQ(writer.WaitForEnd(), "exit 1");
  EXPECT_EQ(writer.Said(), "SCENARIO.111: cannot be written (File too large)\n");
  EXPECT_EQ(ReadWholeFile("SCENARIO.111"), before);
  EXPECT_EQ(Entries(), entries);
}

// An empty path names no file: it is named as such and nothing is written.
TEST_F(Writer, RefusesAnEmptyPath) {
  struct Case {
    std::vector<std::string> arguments;
    const char* said;
  };
  const Case cases[] = {
      {{"", "SCENARIO.111"}, "scenario_writer: the source path is empty\n"},
      {{SCENARIO_SOURCE, ""}, "scenario_writer: the output path is empty\n"},
      {{SCENARIO_SOURCE, "SCENARIO.111", ""}, "scenario_writer: the names path is empty\n"},
  };
  const std::set<std::string> entries = Entries();
  for (const Case& c : cases) {
    testsupport::ChildStart start;
    start.arguments = c.arguments;
    testsupport::Child writer(SCENARIO_WRITER_PROGRAM, start);
    EXPECT_EQ(writer.WaitForEnd(), "exit 1") << c.said;
    EXPECT_EQ(writer.Said(), c.said);
    EXPECT_EQ(Entries(), entries) << c.said;
  }
}

// A names output that is refused leaves the scenario file as it was too: both
// are checked before either is replaced.
TEST_F(Writer, ARefusedNamesOutputLeavesTheScenarioFileAsItWas) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* said;
  };
  const Case cases[] = {
      {"fifo", [] { ASSERT_EQ(mkfifo("fifo", 0600), 0); }, "fifo: is not a regular file, left as it is"},
      {"folder", [] { std::filesystem::create_directory("folder"); }, "folder: is a folder, not a file"},
      {"full", [] { std::filesystem::create_symlink("/dev/full", "full"); }, "full: is not a regular file, left as it is"},
      {"missing/names.h", [] {}, "missing/names.h: cannot be written (No such file or directory)"},
  };
  std::ofstream("old.txt") << "@0\nold\n";
  std::ofstream("new.txt") << "@0 new\nnew\n";
  ASSERT_TRUE(scenario::WriteScenarioFile("old.txt", "SCENARIO.111", 0, "names.h"));
  const std::string scenarioBefore = ReadWholeFile("SCENARIO.111");
  for (const Case& c : cases) {
    c.make();
    const std::set<std::string> entries = Entries();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scenario::WriteScenarioFile("new.txt", "SCENARIO.111", 0, c.name)) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.said) + "\n");
    EXPECT_EQ(ReadWholeFile("SCENARIO.111"), scenarioBefore) << c.name;
    EXPECT_EQ(Entries(), entries) << c.name << ": something was left beside it";
  }
}

// What the writer writes, the game's reader reads back as the source said.
TEST_F(Writer, RoundTripThroughTheGamesReader) {
  const std::vector<std::vector<std::string>> records = {
      {"見出し"},
      {"王都の騎士オーワン", "odd", "", "末尾の空白　 "},
      {Repeat("あ", 24), Repeat("z", 48), "ｶﾅと漢字", "①～Ⅹ"},
      {},
  };
  std::string source = "# a note\r\n";
  for (size_t n = 0; n < records.size(); ++n) {
    source += "@";
    source += std::to_string(n) + (n == 1 ? " intro" : "") + "\r\n";
    for (const std::string& line : records[n]) source += line + "\r\n";
    source += "\r\n";
  }
  std::ofstream("source.txt", std::ios::binary) << source;
  ASSERT_TRUE(scenario::WriteScenarioFile("source.txt", "SCENARIO.111", int(records.size()) - 1));

  const std::string file = ReadWholeFile("SCENARIO.111");
  ASSERT_EQ(file.size(), records.size() * kScenarioRecordBytes);
  for (size_t at = kScenarioTextBytes; at < file.size(); at += kScenarioLineBytes) {
    EXPECT_EQ(file.substr(at, 2), "\r\n") << "line end at byte " << at;
  }
  // The first line carries the number and the label, shifted like the text.
  std::string label;
  for (int b = 0; b < 7; ++b) {
    label.push_back(static_cast<char>(file[kScenarioRecordBytes + b] - kScenarioByteShift));
  }
  EXPECT_EQ(label, "1 intro");

  for (size_t n = 0; n < records.size(); ++n) {
    LoadScenarioRecord(static_cast<int>(n));
    for (int l = 0; l < kMessageLineCount; ++l) {
      std::string expected =
          l < static_cast<int>(records[n].size()) ? fixture::Cp932(records[n][l]) : "";
      expected.resize(kMessageLineBytes, '\0');
      std::string read(reinterpret_cast<const char*>(messageLines[l]), kMessageLineBytes);
      EXPECT_EQ(read, expected) << "record " << n << " line " << l;
    }
  }
}

}  // namespace
