// The fixture of the building suites (the kit started as the game starts it,
// a fresh game, the numbered scenario, the keys the visits press), and visits
// to the buildings under the script device: a player who answers every
// message at once, and the records shown, in order.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/game_test.h"

class BuildingTest : public gametest::GameTest {
 protected:
  void SetUp() override;

  static int LeftKey();
  static int ZeroKey();
  static int OneKey();
};

namespace roomvisit {

// Writes SCENARIO.111 into the working folder: record n reads "R<n>".
void WriteNumberedScenario();

// The key the player taps when a record is shown; it may also schedule more.
using Answer = std::function<int(int record)>;
// RETURN for every record, `questionKey` for the yes/no question.
Answer AnswerQuestionWith(int questionKey);

struct Seen {
  std::vector<int> records;  // records shown, in order
  std::vector<int> heroXAt;  // heroX when each was shown
  std::vector<int> heroYAt;
  std::vector<int> framesAt;  // the present that showed it
};

// Fills roomGrid from the current table at the town cell, as entering does,
// without the dissolve or the loop; the current room is the entrance. The
// table's answer.
int OpenBuildingAt(int row, int col);

// Puts the hero at (x, y) in the room at (row, col) of roomGrid and draws it
// once, as a room change does, so the next frame's poll sees its contacts.
void StandInRoom(int row, int col, int x, int y);

// Runs the room loop until `frames` more frames have been presented, with
// `directionKey` (0 for none) held in the first of them, every message
// answered by `answer`.
Seen RunRoomFrames(int directionKey, int frames, const Answer& answer);

// Enters the building under the hero from the town (EnterEventIfAny) and
// runs it until `frames` more frames have been presented, messages answered
// by `answer`.
Seen EnterAndRun(int frames, const Answer& answer);

}  // namespace roomvisit
