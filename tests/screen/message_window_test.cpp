// Reading scenario records, drawing them, and the two ways of waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/screen/message_window.h"
#include "game/state.h"
#include "kit/script/script_device.h"
#include "tests/scenario/scenario_fixture.h"
#include "tests/screen/screen_fixture.h"

namespace {

using fixture::RawRecord;

std::string Line(int l) {
  return std::string(reinterpret_cast<const char*>(messageLines[l]), kMessageLineBytes);
}

// A line of messageLines as the reader should leave it: the text, then 0s.
std::string Padded(std::string text) {
  text.resize(kMessageLineBytes, '\0');
  return text;
}

// Fills messageLines with a pattern that no record of these tests holds.
void FillWithOldText() {
  for (int l = 0; l < kMessageLineCount; ++l) {
    for (int b = 0; b < kScenarioTextBytes; ++b) {
      messageLines[l][b] = static_cast<signed char>('a' + l);
    }
  }
}

// ---- The reader -------------------------------------------------------------

TEST_F(SceneTest, ReaderTakesTheShiftOffEveryByteOfTheRecord) {
  // Bytes around the shift wrap modulo 256 both ways.
  const RawRecord wanted = {fixture::Cp932("司教「よく来た。」"), std::string("\xA3\xFF\x01\x5D", 4),
                            "", std::string(48, '\x7f')};
  fixture::WriteRawScenario({{"zero"}, {"one", "x"}, wanted, {"three"}});
  MarkCalls();
  LoadScenarioRecord(2);
  for (int l = 0; l < kMessageLineCount; ++l) EXPECT_EQ(Line(l), Padded(wanted[l])) << "line " << l;
  std::vector<std::string> calls = CallsSinceMark();
  EXPECT_EQ(CountOf(calls, "FileOpenRead"), 1);
  EXPECT_EQ(CountOf(calls, "FileClose"), 1) << "the file is not left open";
}

struct ShortFileCase {
  const char* name;
  bool fileThere;
  long cut;    // bytes of the file kept; -1 all of it
  int record;
  int linesRead;      // whole lines read from the file
  int partialBytes;   // bytes of the next line read
};
void PrintTo(const ShortFileCase& c, std::ostream* out) { *out << c.name; }

class ReaderFailure : public SceneTest, public ::testing::WithParamInterface<ShortFileCase> {};

TEST_P(ReaderFailure, LeavesWhatItCouldNotReadAsItWas) {
  const ShortFileCase& c = GetParam();
  const RawRecord one = {"first line", "second line of record one", "third", "fourth"};
  if (c.fileThere) fixture::WriteRawScenario({{"zero"}, one}, c.cut);
  FillWithOldText();
  LoadScenarioRecord(c.record);
  for (int l = 0; l < kMessageLineCount; ++l) {
    std::string old(kScenarioTextBytes, static_cast<char>('a' + l));
    std::string expected = old;
    if (l < c.linesRead) expected = Padded(one[l]).substr(0, kScenarioTextBytes);
    if (l == c.linesRead) {
      expected.replace(0, c.partialBytes, Padded(one[l]).substr(0, c.partialBytes));
    }
    EXPECT_EQ(Line(l), Padded(expected)) << "line " << l;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reader, ReaderFailure, ::testing::Values(
    ShortFileCase{"missing_file", false, -1, 1, 0, 0},
    ShortFileCase{"record_past_the_end", true, -1, 5, 0, 0},
    ShortFileCase{"file_ends_inside_line_1", true, 250 + 100 + 20, 1, 1, 20},
    ShortFileCase{"file_ends_inside_line_end", true, 250 + 99, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Drawing the message ------------------------------------------------------

struct DrawCase {
  const char* name;
  RawRecord record;
  std::vector<std::vector<std::pair<int, int>>> cells;  // per line: x, width of each glyph
};
void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }

class MessageDrawing : public SceneTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(MessageDrawing, DrawsCellByCellUntilACellStartsWith0) {
  const DrawCase& c = GetParam();
  fixture::WriteRawScenario({{}, c.record});
  LoadScenarioRecord(1);
  MarkCalls();
  const uint32_t startMs = script::NowMs();
  ShowMessage();
  std::vector<std::string> calls = CallsSinceMark();
  EXPECT_GE(script::NowMs() - startMs, 48u);
  EXPECT_EQ(CountOf(calls, "PresentFrame"), 1);
  int cells = 0;  // one draw per two-byte cell, at x 128 + 16 k
  for (const auto& line : c.cells) {
    for (auto [x, width] : line) cells += (x - 128) % 16 == 0 ? 1 : 0;
  }
  EXPECT_EQ(CountOf(calls, "DrawTextFormatted"), cells);

  // On the screen now: each expected glyph lit, nothing else in its line.
  for (int l = 0; l < kMessageLineCount; ++l) {
    const int y = 304 + 16 * l;
    std::vector<bool> expectedLit(kScreenWidth, false);
    for (auto [x, width] : c.cells[l]) {
      EXPECT_TRUE(AnyLit(true, {x, y, width, 16})) << "line " << l << " x " << x;
      for (int i = x; i < x + width; ++i) expectedLit[i] = true;
    }
    for (int x = 80; x < 560; ++x) {
      if (!expectedLit[x]) {
        EXPECT_FALSE(AnyLit(true, {x, y, 1, 16})) << "line " << l << " x " << x;
      }
    }
  }
}

std::vector<std::pair<int, int>> WideCells(int count) {
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < count; ++i) cells.emplace_back(128 + 16 * i, 16);
  return cells;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Message, MessageDrawing, ::testing::Values(
    // 48 bytes with no 0 among them: 24 cells, the last at x 496.
    DrawCase{"full_line", {fixture::Cp932("あいうえおかきくけこさしすせそたちつてとなにぬね")},
             {WideCells(24), {}, {}, {}}},
    // Five bytes: the last one is drawn with the 0 after it, and the line ends at byte 6.
    DrawCase{"odd_length", {"ABCDE", "", fixture::Cp932("いう")},
             {{{128, 16}, {144, 16}, {160, 8}}, {}, WideCells(2), {}}},
    // The 0 after an odd-length text hides in a cell; what follows is drawn too.
    DrawCase{"bytes_after_a_hidden_0", {std::string("ABC\0DE", 6)},
             {{{128, 16}, {144, 8}, {160, 16}}, {}, {}, {}}},
    DrawCase{"line_starting_with_0", {std::string("\0AB", 3), fixture::Cp932("いう"), "", "Z"},
             {{}, WideCells(2), {}, {{128, 8}}}},
    // A cell is text, never a format: "%%" stays two signs.
    DrawCase{"percent_signs_are_text", {"%%%%"}, {{{128, 8}, {136, 8}, {144, 8}, {152, 8}}, {}, {}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Waiting --------------------------------------------------------------------

constexpr int kSpace = kKeySpace;

struct AnswerCase {
  const char* name;
  std::vector<int> held;
  int answer;
};
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class AnswerKeys : public SceneTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerKeys, AnswerAfterTheQuestionIsShownAndEraseIt) {
  fixture::WriteRawScenario({{}, {}, {}, {}, {}, {}, {}, {fixture::Cp932("はい・いいえ")}});
  for (int key : GetParam().held) script::Press(key);
  MarkCalls();
  EXPECT_EQ(AskYesNo(7), GetParam().answer);
  std::vector<std::string> calls = CallsSinceMark();
  auto shown = std::find(calls.begin(), calls.end(), "PresentFrame");
  auto firstRead = std::find(calls.begin(), calls.end(), "ReadAllKeys");
  EXPECT_LT(shown, firstRead) << "the question is on the screen before any key is read";
  EXPECT_EQ(CountOf(calls, "PresentFrame"), 2) << "shown, then erased";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(AskYesNo, AnswerKeys, ::testing::Values(
    AnswerCase{"zero", {kKey0}, 0},
    AnswerCase{"pad_zero", {kKeyPad0}, 0},
    AnswerCase{"one", {kKey1}, 1},
    AnswerCase{"pad_one", {kKeyPad1}, 1},
    AnswerCase{"zero_wins_over_pad_one", {kKey0, kKeyPad1}, 0},
    AnswerCase{"pad_zero_wins_over_one", {kKey1, kKeyPad0}, 0},
    AnswerCase{"other_keys_do_not_answer", {kSpace, kKey2, kKey9, kKeyPad2, kKey1}, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(SceneTest, AskYesNoPassesOnAFailedKeyReadAndLeavesTheQuestionUp) {
  fixture::WriteRawScenario({{}, {}, {}, {}, {}, {}, {}, {fixture::Cp932("はい・いいえ")}});
  script::Press(kKey0);  // "0" is held, but the keyboard is gone
  script::LoseKeyboardAtFrame(script::FramesPresented() + 1);
  MarkCalls();
  EXPECT_EQ(AskYesNo(7), 1);
  EXPECT_EQ(CountOf(CallsSinceMark(), "PresentFrame"), 1) << "no erase";
  EXPECT_TRUE(AnyLit(true, {128, 304, 96, 16}));
}

TEST_F(SceneTest, ShowScenarioWaitsForTheHeldKeyToBeReleasedFirst) {
  fixture::WriteRawScenario({{}, {fixture::Cp932("話")}});
  script::Press(kSpace);  // the key that closed the message before
  script::ReleaseAtMs(3000, kSpace);
  script::PressAtMs(4000, 2);
  MarkCalls();
  ShowScenario(1);
  EXPECT_GE(script::NowMs(), 4000u);
  EXPECT_EQ(CountOf(CallsSinceMark(), "PresentFrame"), 2) << "shown, then erased";

  // Held and never released: the message never closes.
  script::Press(kSpace);
  EXPECT_EQ(script::RunUntilExit([] { ShowScenario(1); }), script::kScriptEnded);
}

}  // namespace
