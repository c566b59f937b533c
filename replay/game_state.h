// The game's state as `replay --state`, the key script's `frame N state FILE`
// and tests read it. Above both the game and the kit: it reads the game's
// globals and what the script device saw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace replay {

struct GameState {
  std::optional<int> exit;  // the game's exit status; none while it runs or when the script ran dry
  int frames = 0;
  uint32_t clockMs = 0;
  int townCol = 0, townRow = 0;  // heroTownCol, heroTownRow
  int roomX = 0, roomY = 0;      // heroX, heroY
  int facing = 0;
  int health = 0;
  int night = 0;
  int dayCount = 0;              // dayNightCounter
  std::string table;             // the active event table's function name, or "none"
  std::vector<int> story;        // storyVars, all of them
  std::vector<int> records;      // RecordsRead()
  bool operator==(const GameState&) const = default;
};

GameState ReadGameState(std::optional<int> exit = std::nullopt);
// One line each: exit, frames, clock, town, room, facing, health, night,
// daycount, table, story, records (see README).
std::string StateText(const GameState& state);
bool WriteGameState(const std::string& path, std::optional<int> exit = std::nullopt);
// Lets the key script's `frame N state FILE` write through WriteGameState.
// RunGame does it; a test that runs game code another way may call it.
void UseGameStateWriter();

}  // namespace replay
