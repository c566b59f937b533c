// Whole runs of GameMain under the script device: the order of start-up, its
// failure exits, the prologue's walk and the ways a run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/game_end.h"
#include "game/screen/pacing.h"
#include "game/state.h"
#include "replay/run_game.h"
#include "tests/support/game_test.h"
#include "kit/script/script_device.h"

namespace {

using Log = std::vector<std::string>;

constexpr int kReturnKey = kKeyReturn, kLeftKey = kKeyLeft, kUpKey = kKeyUp;

long IndexOf(const Log& log, const Log& block, long from = 0) {
  auto at = std::search(log.begin() + from, log.end(), block.begin(), block.end());
  return at == log.end() ? -1 : at - log.begin();
}

Log Repeated(const std::string& name, int times) { return Log(static_cast<size_t>(times), name); }

Log Joined(std::initializer_list<Log> parts) {
  Log all;
  for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct FailureCase {
  std::string name;
  bool failWindowMode, failInit;
  Log calls;  // the whole call log of the run
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
class StartUpFailure : public gametest::GameTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartUpFailure, EndsWithMinusOneBeforeDrawingAnything) {
  script::FailWindowMode(GetParam().failWindowMode);
  script::FailInit(GetParam().failInit);
  EXPECT_EQ(replay::RunGame(), -1);
  EXPECT_EQ(script::CallLog(true), GetParam().calls);
  EXPECT_EQ(script::FramesPresented(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(StartUp, StartUpFailure, ::testing::Values(
    FailureCase{"WindowModeRefused", true, false, {"ChangeWindowMode"}},
    FailureCase{"KitCannotStart", false, true, {"ChangeWindowMode", "InitKit"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });
// clang-format on

// The hero's town state as one present showed it.
struct Shown {
  int walkActive, walkIndex, row, col;
};

// Runs a new game in an empty folder (every picture and sound missing),
// pressing a key now and then for the scenes that wait for one, and holding
// two walking keys all through the scripted walk, which must not heed them.
// The keys are lost in the frame after the walk, which ends the town loop.
class NewGameRun : public gametest::GameTest {
 protected:
  void SetUp() override {
    gametest::TapKeyRepeatedly(kReturnKey, 500, 60000);
    script::OnPresent([this](int frame) {
      shown_.push_back({townWalkActive, townWalkIndex, heroTownRow, heroTownCol});
      if (townWalkActive == 1 && townWalkIndex == 1) {
        script::Press(kLeftKey);
        script::Press(kUpKey);
      }
      if (townWalkActive == 0 && townWalkIndex == 0 && heroTownRow == 29 && !lost_) {
        script::ReleaseAll();
        script::LoseKeyboardAtFrame(frame + 1);
        lost_ = true;
      }
    });
    status_ = replay::RunGame();
    script::OnPresent(nullptr);
  }
  std::vector<Shown> shown_;
  bool lost_ = false;
  int status_ = 0;
};

TEST_F(NewGameRun, ReachesTheTownLoopWithEveryPictureMissing) {
  EXPECT_TRUE(lost_) << "the walk never ended";
  EXPECT_EQ(status_, 0);  // only the town loop's return answers 0
}

TEST_F(NewGameRun, StartsUpInOrder) {
  const Log log = script::CallLog();
  const Log opening = {"ChangeWindowMode", "InitKit", "SetTransparentColor", "SelectDrawTarget",
                       "PackColor",        "ProcessMessage", "ClearDrawTarget", "ReadAllKeys"};
  ASSERT_GE(log.size(), opening.size());
  EXPECT_EQ(Log(log.begin(), log.begin() + 8), opening);

  // The frame on both buffers, the counter patches, then every sheet and the two sounds.
  const Log loading = Joined({Repeated("LoadImageTiles", 3),
                              {"ClearDrawTarget", "PresentFrame", "ClearDrawTarget"},
                              Repeated("CreateBlankImage", 4), Repeated("CopyTargetToImage", 4),
                              Repeated("LoadImageTiles", 18), Repeated("LoadSoundClip", 2)});
  const long loaded = IndexOf(log, loading);
  ASSERT_GE(loaded, 8) << "frame, patches and sheets not loaded in one block";

  const long music = IndexOf(log, {"StartMusic"}, loaded);
  ASSERT_GT(music, loaded);
  // The title waits for its key before the frame is built; the intro loads
  // its picture and waits after the sounds; the status window, which pumps
  // the messages, comes after the intro and before the music.
  const long titleWait = IndexOf(log, {"WaitAnyKey"}, 8);
  EXPECT_GT(titleWait, 8);
  EXPECT_LT(titleWait, loaded);
  const long intro = IndexOf(log, {"LoadImageTiles"}, loaded + static_cast<long>(loading.size()));
  const long introWait = IndexOf(log, {"WaitAnyKey"}, intro);
  EXPECT_GT(intro, loaded);
  EXPECT_GT(introWait, intro);
  EXPECT_LT(introWait, music);
  const long status = IndexOf(log, {"ProcessMessage"}, introWait);
  EXPECT_GT(status, introWait);
  EXPECT_LT(status, music);
  EXPECT_EQ(script::MusicStarted().find("timidi95.mp3") != std::string::npos, true);
  // Then the first town frame and the town loop's first key reading.
  EXPECT_EQ(IndexOf(log, {"PresentFrame", "ReadAllKeys"}, music), music + 1);
  // No draw from random31 before the town loop's closing dissolve.
  const long firstRandom = IndexOf(log, {"random31"});
  EXPECT_GT(firstRandom, music);
  // The close: the town loop's dissolve, then the kit's shut-down.
  auto lastRead = std::find(log.rbegin(), log.rend(), "ReadAllKeys");
  EXPECT_EQ(std::count(log.rbegin(), lastRead, "random31"), kDissolveCellCount);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"ClearDrawTarget", "EndKit"}));
}

TEST_F(NewGameRun, WalkEndsOnTheChurchDoorInFrame116) {
  // The first town frame carries out walk entry 0, leaving the index at 1.
  auto first = std::find_if(shown_.begin(), shown_.end(), [](const Shown& s) { return s.walkIndex == 1; });
  ASSERT_NE(first, shown_.end());
  const size_t frame1 = static_cast<size_t>(first - shown_.begin());
  ASSERT_GT(shown_.size(), frame1 + 115);
  const Shown& frame115 = shown_[frame1 + 114];
  const Shown& frame116 = shown_[frame1 + 115];
  EXPECT_EQ(frame115.walkActive, 1);
  EXPECT_EQ(frame115.row * 100 + frame115.col, 2925);  // one cell short
  EXPECT_EQ(frame116.walkActive, 0);
  EXPECT_EQ(frame116.walkIndex, 0);
  EXPECT_EQ(frame116.row * 100 + frame116.col, 2926);  // the church door
  EXPECT_EQ(shown_[frame1 - 1].row * 100 + shown_[frame1 - 1].col, 424);  // start-up's frame
}

// ---- Every sheet and sound present -------------------------------------------

// A sheet as the game's data folder holds it, and the array that must receive
// its tiles.
struct SheetFile {
  const char* name;
  int across, down, width, height;
  ImageHandle* handles;
};
constexpr int kSheetFiles = 21;
// clang-format off
const SheetFile sheetFiles[kSheetFiles] = {
    // file             across down  w    h    handles
    {"frame.bmp",          2,   1,  32,  32, frameTiles},
    {"window1e.bmp",       2,   1, 144, 288, sidePanels},
    {"window2c.bmp",       1,   2, 240, 112, messagePanels},
    {"oowan.bmp",          8,   1,  32,  32, heroPictures},
    {"oowan_.bmp",         8,   1,  32,  32, heroHurtPictures},
    {"town's.bmp",        10,   5,  32,  32, townTilesDay},
    {"town's_.bmp",        6,   1,  32,  32, objectTilesDay},
    {"events.bmp",        10,   3,  32,  32, roomTilesDay},
    {"events_.bmp",        7,   1,  32,  32, doorTilesDay},
    {"town's_n.bmp",      10,   5,  32,  32, townTilesNight},
    {"town's_n_.bmp",      6,   1,  32,  32, objectTilesNight},
    {"events_n.bmp",      10,   3,  32,  32, roomTilesNight},
    {"events_n_.bmp",      7,   1,  32,  32, doorTilesNight},
    {"enemy.bmp",          8,   1,  32,  32, assassinPictures},
    {"enemy_.bmp",         8,   1,  32,  32, assassinHurtPictures},
    {"bishop.bmp",         4,   1,  32,  32, bishopPictures},
    {"citizen1.bmp",       4,   1,  32,  32, citizen1Pictures},
    {"citizen2.bmp",       4,   1,  32,  32, citizen2Pictures},
    {"pil.bmp",            4,   1,  32,  32, pilPictures},
    {"items.bmp",         14,   1,  32,  32, itemPictures},
    {"happen.bmp",         2,   1,  32,  32, markerPictures},
};
// clang-format on

// Tile k of sheet s, counted row by row from the top left, is one colour of its own.
gametest::Rgb TileColour(int sheet, int tile) {
  return {static_cast<uint8_t>(8 * sheet), static_cast<uint8_t>(4 * tile), 100};
}

using AllDataPresent = gametest::GameTest;

TEST_F(AllDataPresent, EveryTileAndSoundLandsInItsOwnHandle) {
  for (int s = 0; s < kSheetFiles; ++s) {
    const SheetFile& sheet = sheetFiles[s];
    gametest::WriteBmp(folder.DataFile(sheet.name), sheet.across * sheet.width, sheet.down * sheet.height,
                       [&](int x, int y) {
                         return TileColour(s, y / sheet.height * sheet.across + x / sheet.width);
                       });
  }
  gametest::WriteWav(folder.DataFile("Door03Close@11.wav"));
  gametest::WriteWav(folder.DataFile("bin091223223946001.mp3"));
  gametest::TapKeyRepeatedly(kReturnKey, 500, 60000);

  // Looked at in the first town frame, while the kit still holds every picture.
  std::vector<std::string> wrong;
  std::vector<std::string> played;
  bool looked = false;
  script::OnPresent([&](int frame) {
    if (looked || script::MusicStarted().empty()) return;
    looked = true;
    for (int s = 0; s < kSheetFiles; ++s) {
      const SheetFile& sheet = sheetFiles[s];
      for (int k = 0; k < sheet.across * sheet.down; ++k) {
        DrawImage(0, 0, sheet.handles[k], 0);
        if (script::PixelAt(false, sheet.width - 1, sheet.height - 1) != gametest::Packed(TileColour(s, k)))
          wrong.push_back(std::string(sheet.name) + " tile " + std::to_string(k));
      }
    }
    PlaySoundClip(doorSound, 1, 1);
    PlaySoundClip(hitSound, 1, 1);
    for (const script::SoundPlay& play : script::SoundsPlayed()) played.push_back(play.file);
    script::LoseKeyboardAtFrame(frame + 1);
  });
  EXPECT_EQ(replay::RunGame(), 0);
  script::OnPresent(nullptr);
  ASSERT_TRUE(looked);
  EXPECT_EQ(wrong, std::vector<std::string>{});
  EXPECT_EQ(played, (std::vector<std::string>{"varnholt\\Door03Close@11.wav",
                                               "varnholt\\bin091223223946001.mp3"}));
}

// ---- The ends from inside a scene ----------------------------------------------

struct EndCase {
  std::string name;
  void (*end)();
  bool dissolves;
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
class GameEnd : public gametest::GameTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameEnd, ShutsTheKitDownAndExitsWithOne) {
  const int status = script::RunUntilExit([] {
    gametest::StartKit();
    GetParam().end();
  });
  EXPECT_EQ(status, 1);
  const Log log = script::CallLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"EndKit", "ExitProgram"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "random31"), GetParam().dissolves ? kDissolveCellCount : 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(StartUp, GameEnd, ::testing::Values(
    EndCase{"Defeat", GameOver, true},
    EndCase{"Ending", EndGame, false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });
// clang-format on

}  // namespace
