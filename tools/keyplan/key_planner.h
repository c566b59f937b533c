// A player for key scripts: plays the real game under the script device by a
// plan of steps (walk the town to a cell, walk a room to a spot, push, leave,
// wait), answers every message as it comes, and writes down each key it
// pressed as a key-script line. Replaying the script gives the same run.
#pragma once

#include <string>
#include <vector>

namespace keyplan {

enum class StepKind {
  kTownTo,      // walk the town to (row, col), around dead ends and other buildings
  kRoomTo,      // walk the room to (x, y): along x first, then y (yFirst: the other way)
  kPush,        // push once in direction `dir`, then wait until the event is over
  kLeave,       // walk `dir` until the hero stands on another town cell
  kWaitFrames,  // stand still for `count` presented frames
  kWaitNight,   // stand still until night falls
  kAnswer,      // from now on answer the yes/no question with key `key`
  kState,       // the key script writes the game's state to `file` here
};

struct Step {
  StepKind kind;
  int a = 0, b = 0;    // row, col or x, y; dir or count in a
  bool yFirst = false;
  std::string text;    // kAnswer: the key's name; kState: the file
};

Step TownTo(int row, int col);
Step RoomTo(int x, int y, bool yFirst = false);
Step Push(int dir);
Step Leave(int dir);
Step WaitFrames(int count);
Step WaitNight();
Step Answer(const std::string& key);
Step State(const std::string& file);

// Plays the game from the title by the plan; returns the key script, or an
// empty string (with the reason in *error) when the plan could not be played.
std::string PlanKeyScript(const std::vector<Step>& plan, std::string* error);

}  // namespace keyplan
