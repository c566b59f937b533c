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
  std::string shown;             // the room handler running by its name, "town" or "battle"
  std::vector<int> people;       // personFacing, by Person
  std::vector<int> story;        // storyVars, all of them
  std::vector<int> records;      // RecordsRead() of the scenario file
  bool operator==(const GameState&) const = default;
};

GameState ReadGameState(std::optional<int> exit = std::nullopt);
// One line each: exit, frames, clock, town, room, facing, health, night,
// daycount, table, shown, people, story, records (see README).
std::string StateText(const GameState& state);
bool WriteGameState(const std::string& path, std::optional<int> exit = std::nullopt);
// Sets the script device up for the state: the key script's `frame N state
// FILE` writes through WriteGameState, and the game's reads of its scenario
// file count as records (the `records` line). RunGame does it, and so does
// every game test fixture after the device's Reset, which ends the counting.
void SetUpGameState();

}  // namespace replay
