#include "tests/story/building_test.h"

#include <cstdlib>
#include <string>

#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/screen/pacing.h"
#include "game/state.h"
#include "game/town_loop.h"
#include "game/town/town_draw.h"
#include "kit/script/script_device.h"
#include "tests/scenario/scenario_fixture.h"

// The game's globals and the device are fresh (GameTest); the kit starts as
// the game starts it.
void BuildingTest::SetUp() {
  gametest::StartKit();
  textColour = PackColor(255, 255, 255);
  roomvisit::WriteNumberedScenario();
  SelectTileSets();
}

int BuildingTest::LeftKey() { return script::InputCode("LEFT"); }
int BuildingTest::ZeroKey() { return script::InputCode("0"); }
int BuildingTest::OneKey() { return script::InputCode("1"); }

namespace roomvisit {

namespace {

constexpr uint32_t kAnswerAfterMs = 5;
constexpr uint32_t kAnswerHeldMs = 20;

// The record that the last ShowMessage drew, or -1; wipes it so that the
// next present (the erase, a room frame) is not taken for another record.
int TakeShownRecord() {
  if (messageLines[0][0] != 'R') return -1;
  const int record = std::atoi(reinterpret_cast<const char*>(&messageLines[0][1]));
  messageLines[0][0] = 0;
  return record;
}

// Thrown from the present hook to end a run after its frames, with the game's
// state as that frame left it.
struct StopRun {};

Seen RunWatched(int frames, const Answer& answer, const std::function<void()>& body) {
  Seen seen;
  const int lastFrame = script::FramesPresented() + frames;
  script::OnPresent([&seen, &answer, lastFrame](int frame) {
    if (frame >= lastFrame) throw StopRun{};
    const int record = TakeShownRecord();
    if (record < 0) return;
    seen.framesAt.push_back(frame);
    seen.records.push_back(record);
    seen.heroXAt.push_back(heroX);
    seen.heroYAt.push_back(heroY);
    const int key = answer(record);
    script::PressAtMs(script::NowMs() + kAnswerAfterMs, key);
    script::ReleaseAtMs(script::NowMs() + kAnswerAfterMs + kAnswerHeldMs, key);
  });
  try {
    script::RunUntilExit(body);
  } catch (const StopRun&) {
  }
  script::OnPresent(nullptr);
  script::ReleaseAll();
  return seen;
}

}  // namespace

void WriteNumberedScenario() {
  std::vector<fixture::RawRecord> records(kScenarioRecordCount);
  for (int n = 0; n < kScenarioRecordCount; ++n) records[n][0] = std::string(1, 'R').append(std::to_string(n));
  fixture::WriteRawScenario(records);
}

Answer AnswerQuestionWith(int questionKey) {
  const int returnKey = script::InputCode("RETURN");
  return [questionKey, returnKey](int record) {
    return record == kRecordYesNoQuestion ? questionKey : returnKey;
  };
}

int OpenBuildingAt(int row, int col) {
  ClearRoomGrid();
  heroTownRow = row;
  heroTownCol = col;
  const int answer = eventTable();
  storyVars[kStoryRoomCol] = kRoomEntrance;
  storyVars[kStoryRoomRow] = kRoomEntrance;
  currentRoom = roomGrid[kRoomEntrance][kRoomEntrance];
  return answer;
}

void StandInRoom(int row, int col, int x, int y) {
  storyVars[kStoryRoomRow] = row;
  storyVars[kStoryRoomCol] = col;
  currentRoom = roomGrid[row][col];
  heroX = x;
  heroY = y;
  for (int& blocked : heroBlocked) blocked = 0;
  heroBumpDir = 0;
  heroMoveDir = 0;
  frameStampMs = GetClockMs(0);
  presentHook = FlipReturnZero;
  currentRoom();
  presentHook = PresentFrame;
}

Seen RunRoomFrames(int directionKey, int frames, const Answer& answer) {
  if (directionKey != 0) {
    script::Press(directionKey);
    script::ReleaseAtMs(script::NowMs() + kAnswerHeldMs, directionKey);
  }
  return RunWatched(frames, answer, [] { RunRoomLoop(); });
}

Seen EnterAndRun(int frames, const Answer& answer) {
  return RunWatched(frames, answer, [] { EnterEventIfAny(); });
}

}  // namespace roomvisit
