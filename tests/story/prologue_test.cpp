// The new game from the title with the real game data: the scripted walk
// through the church to the bishop, the prologue's records and the start of
// chapter 1; then, from there, defeat by the bishop's question.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/room_handlers.h"
#include "kit/script/script_device.h"
#include "replay/run_game.h"
#include "tests/support/game_test.h"

namespace {

constexpr int kRecordCount = 51;
constexpr uint16_t kWhite = 0xFFFF;

using Lines = std::array<std::array<signed char, kMessageLineBytes>, kMessageLineCount>;

Lines CurrentLines() {
  Lines lines;
  for (int l = 0; l < kMessageLineCount; ++l) std::memcpy(lines[l].data(), messageLines[l], kMessageLineBytes);
  return lines;
}

// What the kit was shown in one present.
struct Shown {
  int frame;
  int walkActive, walkIndex;
  RoomHandler room;
  int x, y;
  int record;       // the record whose text is up, -1 none new
  int stage, chapter;
  EventTable table;
  bool moneyShown;  // the status window's health and money lines are drawn
};

bool StatusCountersShown() {
  for (int y = 32; y < 64; ++y) {
    for (int x = 32; x < 128; ++x) {
      if (script::PixelAt(true, x, y) == kWhite) return true;
    }
  }
  return false;
}

class NewGameFromTheTitle : public gametest::GameTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path game = VARNHOLT_GAME_DIR;
    fs::remove(fs::path("varnholt"));
    fs::create_directory_symlink(game / "varnholt", "varnholt");
    fs::create_symlink(game / "SCENARIO.111", "SCENARIO.111");
    // Every record's text, to tell which one is up.
    for (int n = 0; n < kRecordCount; ++n) {
      LoadScenarioRecord(n);
      recordLines.push_back(CurrentLines());
    }
    std::memset(messageLines, 0, sizeof messageLines);
    // Return every 400 ms: the title, the intro and every message.
    const uint32_t start = script::NowMs();
    for (uint32_t t = start + 400; t < start + kRunMs; t += 400) {
      script::PressAtMs(t, kKeyReturn);
      script::ReleaseAtMs(t + 200, kKeyReturn);
    }
    script::SetTimeLimitMs(start + kRunMs);
    script::OnPresent([this](int frame) { Note(frame); });
  }

  void TearDown() override { EndKit(); }  // a run cut off by the time limit leaves the kit open

  void Note(int frame) {
    Shown s{frame, roomWalkActive, roomWalkIndex, currentRoom, heroX, heroY, -1,
            storyVars[kStoryStage], storyVars[kStoryChapter], eventTable, StatusCountersShown()};
    const Lines lines = CurrentLines();
    if (lines != lastLines) {
      lastLines = lines;
      auto at = std::find(recordLines.begin(), recordLines.end(), lines);
      if (at != recordLines.end()) s.record = static_cast<int>(at - recordLines.begin());
    }
    shown.push_back(s);
    if (onShown) onShown(shown.back());
  }

  // The first present after `from` that satisfies `test`; shown.end() if none.
  template <typename Test>
  std::vector<Shown>::const_iterator Find(std::vector<Shown>::const_iterator from, Test test) const {
    return std::find_if(from, shown.cend(), test);
  }
  std::vector<int> RecordsFrom(std::vector<Shown>::const_iterator from) const {
    std::vector<int> records;
    for (auto s = from; s != shown.cend(); ++s) {
      if (s->record >= 0) records.push_back(s->record);
    }
    return records;
  }

  static constexpr uint32_t kRunMs = 60000;
  std::vector<Lines> recordLines;
  Lines lastLines{};
  std::vector<Shown> shown;
  std::function<void(const Shown&)> onShown;
};

TEST_F(NewGameFromTheTitle, PrologueWalksToTheBishopAndStartsChapterOne) {
  // Direction keys pressed during the room walk, to be ignored.
  onShown = [](const Shown& s) {
    if (s.room == ChurchEntranceRoom && s.walkIndex == 5) {
      script::PressAtFrame(s.frame + 1, kKeyLeft);
      script::ReleaseAtFrame(s.frame + 12, kKeyLeft);
      script::PressAtFrame(s.frame + 30, kKeyDown);
      script::ReleaseAtFrame(s.frame + 50, kKeyDown);
      script::PressAtFrame(s.frame + 60, kKeyRight);
      script::ReleaseAtFrame(s.frame + 70, kKeyRight);
    }
  };

  EXPECT_EQ(replay::RunGame(), script::kScriptEnded);  // still in chapter 1 at the time limit

  // The entrance's first picture: the hero in by the left edge, facing right.
  auto entered = Find(shown.cbegin(), [](const Shown& s) { return s.room == ChurchEntranceRoom; });
  auto frame1 = Find(entered, [](const Shown& s) { return s.walkIndex == 1; });
  ASSERT_NE(frame1, shown.cend());
  ASSERT_NE(frame1, shown.cbegin());
  EXPECT_EQ((frame1 - 1)->room, ChurchEntranceRoom);
  EXPECT_EQ((frame1 - 1)->x, 176);
  EXPECT_EQ((frame1 - 1)->y, 128);
  EXPECT_EQ(frame1->x, 184);

  // Where the walk has him at the end of the room frame that took entry n.
  const struct {
    int entry;
    RoomHandler room;
    int x, y;
  } walk[] = {
      {16, ChurchEntranceRoom, 304, 128}, {28, ChurchEntranceRoom, 304, 32},
      {29, ChurchNaveRoom, 304, 216},     {32, ChurchNaveRoom, 304, 216},
      {58, ChurchNaveRoom, 304, 8},       {59, BishopRoomPrologue, 304, 256},
      {74, BishopRoomPrologue, 304, 136}, {77, BishopRoomPrologue, 304, 136},
  };
  for (const auto& w : walk) {
    auto at = std::find_if(shown.crbegin(), shown.crend(), [&](const Shown& s) { return s.walkIndex == w.entry; });
    ASSERT_NE(at, shown.crend()) << "entry " << w.entry;
    EXPECT_EQ(at->room, w.room) << "entry " << w.entry;
    EXPECT_EQ(at->x, w.x) << "entry " << w.entry;
    EXPECT_EQ(at->y, w.y) << "entry " << w.entry;
  }
  // The door opens in room frame 29 (the nave is first drawn in it), the top
  // passage in frame 59, each on the frame's own step.
  auto nave = Find(entered, [](const Shown& s) { return s.room == ChurchNaveRoom; });
  ASSERT_NE(nave, shown.cend());
  EXPECT_EQ(nave->walkIndex, 29);
  EXPECT_EQ(nave->y, 24);  // pushed from the door's spot
  auto bishopsRoom = Find(entered, [](const Shown& s) { return s.room == BishopRoomPrologue; });
  ASSERT_NE(bishopsRoom, shown.cend());
  EXPECT_EQ(bishopsRoom->walkIndex, 59);
  EXPECT_EQ(bishopsRoom->y, 0);  // pushed from the nave's top row

  // One door sound: after frame 30's drawing; none for the passage.
  auto frame30 = Find(entered, [](const Shown& s) { return s.walkIndex == 30; });
  ASSERT_NE(frame30, shown.cend());
  const std::vector<script::SoundPlay> sounds = script::SoundsPlayed();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].file, "varnholt\\Door03Close@11.wav");
  EXPECT_EQ(sounds[0].frame, frame30->frame);

  // Frame 78, the walk's last step, pushes up against the bishop: the walk
  // has ended and the prologue's records follow.
  auto frame78 = Find(bishopsRoom, [](const Shown& s) { return s.walkActive == 0; });
  ASSERT_NE(frame78, shown.cend());
  EXPECT_EQ((frame78 - 1)->walkIndex, 77);
  EXPECT_EQ(frame78->x, 304);
  EXPECT_EQ(frame78->y, 128);
  EXPECT_EQ(RecordsFrom(entered), (std::vector<int>{2, 3, 4, 5, 15}));
  auto record2 = Find(frame78, [](const Shown& s) { return s.record >= 0; });
  ASSERT_NE(record2, shown.cend());
  EXPECT_EQ(record2->record, 2);

  // Health and money appear only after record 15, with chapter 1 at stage 1.
  auto record15 = Find(entered, [](const Shown& s) { return s.record == 15; });
  ASSERT_NE(record15, shown.cend());
  for (auto s = shown.cbegin(); s <= record15; ++s) EXPECT_FALSE(s->moneyShown) << "frame " << s->frame;
  EXPECT_TRUE(shown.back().moneyShown);
  EXPECT_EQ(shown.back().stage, 1);
  EXPECT_EQ(shown.back().chapter, 1);
  EXPECT_EQ(shown.back().table, Chapter1Table);
  EXPECT_EQ(shown.back().room, BishopRoomWaiting);
  EXPECT_EQ(storyVars[kStoryInventory], 0);  // the letter is gone
}

TEST_F(NewGameFromTheTitle, AnsweringZeroToTheBishopLosesTheGame) {
  // After the prologue, push up against the bishop again and answer "0".
  bool pushed = false;
  onShown = [&](const Shown& s) {
    if (!pushed && s.stage == 1 && s.room == BishopRoomWaiting && s.moneyShown) {
      pushed = true;
      script::PressAtFrame(s.frame + 2, kKeyUp);
      script::ReleaseAtFrame(s.frame + 4, kKeyUp);
    }
    if (s.record == 7) {
      script::PressAtMs(script::NowMs() + 50, kKey0);
      script::ReleaseAtMs(script::NowMs() + 150, kKey0);
    }
  };

  EXPECT_EQ(replay::RunGame(), 1);

  auto entered = Find(shown.cbegin(), [](const Shown& s) { return s.room == ChurchEntranceRoom; });
  EXPECT_EQ(RecordsFrom(entered), (std::vector<int>{2, 3, 4, 5, 15, 6, 7}));
  const std::vector<std::string> log = script::CallLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.back(), "ExitProgram");
  EXPECT_EQ(log[log.size() - 2], "EndKit");
}

}  // namespace
