/*
 * Copies the game's globals and the script device's counters into a GameState, then turns it into
 * keyed text lines for a file. WriteGameState chains these steps. A finished run calls it
 * directly; a running one reaches it through the writer that SetUpGameState registers.
 */
#include "replay/game_state.h"

#include "game/battle/battle_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/scenario_format.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/people.h"
#include "game/story/story_rooms.h"
#include "kit/core/output_file.h"
#include "kit/script/script_device.h"

namespace replay {

struct NamedTable {
  EventTable table;
  const char* name;
};
// The # operator spells out the identifier, so a printed name follows the list entry it comes
// from.
#define NAMED_TABLE(table) {table, #table},
static const NamedTable kTables[] = {FOR_EACH_EVENT_TABLE(NAMED_TABLE)};
#undef NAMED_TABLE

// Null gives "none"; a non-null table absent from the list gives "unknown".
static std::string TableName(EventTable table) {
  for (const NamedTable& named : kTables)
    if (named.table == table) return named.name;
  return table ? "unknown" : "none";
}

// The loop now running: a battle, a room by its handler, or the town.
static std::string ShownName() {
  // Tested first, so a battle is reported even if currentRoom is set too.
  if (battleLayout != nullptr) return "battle";
  if (currentRoom == nullptr) return "town";
  const HandlerRoom* row = FindHandlerRoom(currentRoom);
  return row ? row->name : "unknown";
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
  state.shown = ShownName();
  state.people.assign(personFacing, personFacing + kPersonCount);
  state.story.assign(storyVars, storyVars + kStoryVarCount);
  state.records = script::RecordsRead();
  return state;
}

// Key town with values 3 and 5 gives "town 3 5"; an empty vector leaves the key alone on its line.
static std::string Joined(const char* key, const std::vector<int>& values) {
  std::string line = key;
  for (int value : values) line += " " + std::to_string(value);
  return line + "\n";
}

std::string StateText(const GameState& s) {
  // Tests presence, not value: status 0 prints "exit 0", a missing status "exit none".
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
  text += "shown " + s.shown + "\n";
  text += Joined("people", s.people);
  text += Joined("story", s.story);
  text += Joined("records", s.records);
  return text;
}

bool WriteGameState(const std::string& path, std::optional<int> exit) {
  return kitfile::WriteOutput(path, StateText(ReadGameState(exit)));
}

// Default arguments are not part of a function's type, so this wrapper supplies a one-parameter
// form; its states say "exit none".
static bool WriteRunningState(const std::string& path) { return WriteGameState(path); }

void SetUpGameState() {
  script::SetStateWriter(WriteRunningState);
  script::CountRecordReads(scenarioFileName, kScenarioRecordBytes);
}

}  // namespace replay
