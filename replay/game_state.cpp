#include "replay/game_state.h"

#include "game/screen/scenario_format.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "kit/core/output_file.h"
#include "kit/script/script_device.h"

namespace replay {

static_assert(script::kScenarioRecordSize == kScenarioRecordBytes);

struct NamedTable {
  EventTable table;
  const char* name;
};
static const NamedTable kTables[] = {
    {PrologueTable, "PrologueTable"}, {Chapter1Table, "Chapter1Table"},
    {Chapter2Table, "Chapter2Table"}, {Chapter3Table, "Chapter3Table"},
    {EndingTable, "EndingTable"},     {NightTable, "NightTable"},
};

static std::string TableName(EventTable table) {
  for (const NamedTable& named : kTables)
    if (named.table == table) return named.name;
  return table ? "unknown" : "none";
}

GameState ReadGameState(std::optional<int> exit) {
  GameState state;
  state.exit = exit;
  state.frames = script::FramesPresented();
  state.clockMs = script::NowMs();
  state.townCol = heroTownCol;
  state.townRow = heroTownRow;
  state.roomX = heroX;
  state.roomY = heroY;
  state.facing = heroFacing;
  state.health = heroHealth;
  state.night = isNight;
  state.dayCount = dayNightCounter;
  state.table = TableName(eventTable);
  state.story.assign(storyVars, storyVars + kStoryVarCount);
  state.records = script::RecordsRead();
  return state;
}

static std::string Joined(const char* key, const std::vector<int>& values) {
  std::string line = key;
  for (int value : values) line += " " + std::to_string(value);
  return line + "\n";
}

std::string StateText(const GameState& s) {
  std::string text = "exit " + (s.exit ? std::to_string(*s.exit) : std::string("none")) + "\n";
  text += "frames " + std::to_string(s.frames) + "\n";
  text += "clock " + std::to_string(s.clockMs) + "\n";
  text += Joined("town", {s.townCol, s.townRow});
  text += Joined("room", {s.roomX, s.roomY});
  text += Joined("facing", {s.facing});
  text += Joined("health", {s.health});
  text += Joined("night", {s.night});
  text += Joined("daycount", {s.dayCount});
  text += "table " + s.table + "\n";
  text += Joined("story", s.story);
  text += Joined("records", s.records);
  return text;
}

bool WriteGameState(const std::string& path, std::optional<int> exit) {
  return kitfile::WriteOutput(path, StateText(ReadGameState(exit)));
}

static bool WriteRunningState(const std::string& path) { return WriteGameState(path); }

void UseGameStateWriter() { script::SetStateWriter(WriteRunningState); }

}  // namespace replay
