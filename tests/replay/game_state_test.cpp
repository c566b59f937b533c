// The game's state as replay --state and the key script's `frame N state`
// write it, and as tests read it.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/battle_loop.h"
#include "game/rooms/room_draw.h"
#include "game/screen/message_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/people.h"
#include "game/story/room_handlers.h"
#include "kit/script/script_device.h"
#include "replay/game_state.h"
#include "tests/support/files.h"
#include "tests/support/game_test.h"

namespace {

// Puts known values into the game's globals and checks what ReadGameState picks up from them and
// how StateText words it. SetUp starts the kit first, as the tests lean on its frames, clock and
// key script. One test pins the whole text, two go through the names given to function pointers,
// and the last lets PresentFrame run a key script that writes the same text to a file.
class GameStateTest : public gametest::GameTest {
 protected:
  void SetUp() override { gametest::StartKit(); }
};

TEST_F(GameStateTest, TextHoldsEveryLineInOrder) {
  // 3250 blanks are enough for both LoadScenarioRecord calls below: of the records, only their
  // numbers reach the text.
  testsupport::WriteWholeFile("SCENARIO.111", std::string(250 * 13, '\x20'));
  heroTownCol = 7;
  heroTownRow = 9;
  heroX = 200;
  heroY = 64;
  heroFacing = kDirLeft;
  heroHealth = 55;
  isNight = 1;
  dayNightCounter = 321;
  eventTable = Chapter2Table;
  currentRoom = ChurchNaveRoom;
  personFacing[kPersonInnkeeper] = kDirDown;
  personFacing[kPersonRecluse] = kDirRight;
  // Entry 7 of the story line, counted from 0, where the 150 stands.
  storyVars[kStoryMoney] = 150;
  LoadScenarioRecord(3);
  LoadScenarioRecord(12);
  PresentFrame();
  // Taken after the present and just before the state is read, so the clock line matches only if
  // time stands still between the two.
  const uint32_t clock = static_cast<uint32_t>(GetClockMs(0));

  EXPECT_EQ(replay::StateText(replay::ReadGameState()),
            "exit none\n"
            "frames 1\n"
            "clock " + std::to_string(clock) + "\n"
            "town 7 9\n"
            "room 200 64\n"
            "facing 4\n"
            "health 55\n"
            "night 1\n"
            "daycount 321\n"
            "table Chapter2Table\n"
            "shown ChurchNaveRoom\n"
            "people 1 2 3 2 1 4 1 3 2 4 3 1 1 2 3 4 3\n"
            "story 1 0 0 0 0 0 0 150 0 0 0 0 0 0 0 0 0 0 2 2 2 2 2 2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 1 2 2\n"
            "records 3 12\n");
  // The argument fills the exit line; without one, as above, the text says "exit none".
  EXPECT_EQ(replay::ReadGameState(1).exit, 1);
}

TEST_F(GameStateTest, TableIsNamedAsTheGameNamesItsFunction) {
  const struct {
    EventTable table;
    const char* name;
  } cases[] = {
      {nullptr, "none"},           {PrologueTable, "PrologueTable"}, {Chapter1Table, "Chapter1Table"},
      {Chapter2Table, "Chapter2Table"}, {Chapter3Table, "Chapter3Table"}, {EndingTable, "EndingTable"},
      {NightTable, "NightTable"},
  };
  for (const auto& c : cases) {
    eventTable = c.table;
    EXPECT_EQ(replay::ReadGameState().table, c.name);
  }
}

// Not null, yet a handler the state has no name for: it must read as "unknown", not as "town".
void SomeOtherRoom() {}

// The room loop leaves no current room and the battle loop no battle room
// behind them, so what is set says which loop runs.
TEST_F(GameStateTest, ShownIsTheRoomHandlerRunningByItsNameTheTownOrABattle) {
  const struct {
    RoomHandler room;
    bool battle;
    const char* name;
  } cases[] = {
      {nullptr, false, "town"},
      {BishopRoomWaiting, false, "BishopRoomWaiting"},
      {BadgeHouseRoom<kBuildingBadgeHouse3>, false, "BadgeHouseRoom<kBuildingBadgeHouse3>"},
      {ChapterThreeDone<kBuildingLockedHouse>, false, "ChapterThreeDone<kBuildingLockedHouse>"},
      {SomeOtherRoom, false, "unknown"},
      {nullptr, true, "battle"},
  };
  for (const auto& c : cases) {
    currentRoom = c.room;
    // Both pointers are set on every pass, so the room or battle of the row before cannot show
    // through.
    battleLayout = c.battle ? &roomLayouts[kLayoutStoneRoom] : nullptr;
    EXPECT_EQ(replay::ReadGameState().shown, c.name);
  }
}

TEST_F(GameStateTest, KeyScriptWritesTheStateAtItsFrame) {
  testsupport::WriteWholeFile("keys.txt", "frame 2 state out/at2.txt\n");
  std::string error;
  ASSERT_TRUE(script::LoadScriptFile("keys.txt", error)) << error;
  PresentFrame();
  EXPECT_FALSE(std::filesystem::exists("out/at2.txt"));
  // Changed between the two presents, so a 42 in the file proves the state was taken during the
  // second one, not when the script was loaded.
  heroHealth = 42;
  PresentFrame();
  const std::string text = testsupport::ReadWholeFile("out/at2.txt");
  EXPECT_EQ(text, replay::StateText(replay::ReadGameState()));
  EXPECT_NE(text.find("frames 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("health 42\n"), std::string::npos) << text;
}

}  // namespace
