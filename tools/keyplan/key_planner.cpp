#include "tools/keyplan/key_planner.h"

#include <array>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/screen/message_window.h"
#include "game/screen/scenario_format.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/town/town_draw.h"
#include "game/town/town_layers.h"
#include "kit/script/script_device.h"

namespace keyplan {

static Step Make(StepKind kind, int a = 0, int b = 0, bool yFirst = false, std::string text = "") {
  return {kind, a, b, yFirst, std::move(text)};
}

Step TownTo(int row, int col) { return Make(StepKind::kTownTo, row, col); }
Step RoomTo(int x, int y, bool yFirst) { return Make(StepKind::kRoomTo, x, y, yFirst); }
Step Push(int dir) { return Make(StepKind::kPush, dir); }
Step Leave(int dir) { return Make(StepKind::kLeave, dir); }
Step WaitFrames(int count) { return Make(StepKind::kWaitFrames, count); }
Step WaitNight() { return Make(StepKind::kWaitNight); }
Step Answer(const std::string& key) { return Make(StepKind::kAnswer, 0, 0, false, key); }
Step State(const std::string& file) { return Make(StepKind::kState, 0, 0, false, file); }

namespace {

constexpr uint32_t kTimeLimitMs = 4u * 60u * 60u * 1000u;  // hours of play at most
constexpr uint32_t kAnswerAfterMs = 5;
constexpr uint32_t kAnswerHeldMs = 20;
constexpr uint32_t kSecondKeyAfterMs = 200;  // for a wait for any key that shows no record
constexpr int kQuestionRecord = 7;
constexpr int kQuietPresents = 6;  // presents without a record: the event is over
constexpr int kEndAfterPresents = 3;
constexpr uint32_t kOpeningTapEveryMs = 1000;
constexpr uint32_t kOpeningTapsUntilMs = 20000;

const char* const kDirectionKeys[5] = {"", "UP", "DOWN", "RIGHT", "LEFT"};

struct Cell {
  int row, col;
};
constexpr std::array<Cell, 4> kSteps = {{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}};  // by direction - 1

bool Passable(int row, int col) {
  if (row < 0 || row >= kTownSize || col < 0 || col >= kTownSize) return false;
  return IsPassableGround(townGround[row][col]);
}

int BlockedSides(int row, int col) {
  int blocked = 0;
  for (Cell step : kSteps) blocked += Passable(row + step.row, col + step.col) ? 0 : 1;
  return blocked;
}

// The first direction of a shortest way from the hero's cell to the target
// that passes no other building and no dead end (where the encounter odds
// are 1 in 2); failing that, any shortest way. 0 when there is none.
int TownDirection(int row, int col, int targetRow, int targetCol) {
  for (int careful = 1; careful >= 0; --careful) {
    std::vector<int> distance(kTownSize * kTownSize, -1);
    std::deque<Cell> queue = {{targetRow, targetCol}};
    distance[targetRow * kTownSize + targetCol] = 0;
    while (!queue.empty()) {
      const Cell cell = queue.front();
      queue.pop_front();
      for (Cell step : kSteps) {
        const int r = cell.row + step.row, c = cell.col + step.col;
        if (!Passable(r, c) || distance[r * kTownSize + c] >= 0) continue;
        const bool start = r == row && c == col;
        if (careful == 1 && !start && (townEvents[r][c] != 0 || BlockedSides(r, c) >= 3)) continue;
        distance[r * kTownSize + c] = distance[cell.row * kTownSize + cell.col] + 1;
        queue.push_back({r, c});
      }
    }
    if (distance[row * kTownSize + col] < 0) continue;
    for (int dir = kDirUp; dir <= kDirLeft; ++dir) {
      const int r = row + kSteps[dir - 1].row, c = col + kSteps[dir - 1].col;
      if (Passable(r, c) && distance[r * kTownSize + c] >= 0 &&
          distance[r * kTownSize + c] == distance[row * kTownSize + col] - 1) {
        return dir;
      }
    }
  }
  return 0;
}

int RoomDirection(int x, int y, bool yFirst) {
  const int dx = x > heroX ? kDirRight : (x < heroX ? kDirLeft : 0);
  const int dy = y > heroY ? kDirDown : (y < heroY ? kDirUp : 0);
  if (yFirst) return dy != 0 ? dy : dx;
  return dx != 0 ? dx : dy;
}

// The text of the yes/no question as the reader leaves it in messageLines.
std::array<std::array<signed char, kScenarioTextBytes>, kMessageLineCount> ReadQuestion() {
  std::array<std::array<signed char, kScenarioTextBytes>, kMessageLineCount> text{};
  std::ifstream file(scenarioFileName, std::ios::binary);
  for (int l = 0; l < kMessageLineCount; ++l) {
    file.seekg(kQuestionRecord * kScenarioRecordBytes + (l + 1) * kScenarioLineBytes);
    char bytes[kScenarioTextBytes] = {};
    file.read(bytes, kScenarioTextBytes);
    for (int b = 0; b < kScenarioTextBytes; ++b) {
      text[l][b] = static_cast<signed char>(static_cast<unsigned char>(bytes[b]) - kScenarioByteShift);
    }
  }
  return text;
}

class Player {
 public:
  explicit Player(const std::vector<Step>& plan) : plan_(plan) {}

  void OnPresent(int frame) {
    frame_ = frame;
    if (finished_) return;
    if (townWalkActive != 0) newGameSeen_ = true;
    if (newGameSeen_ && TakeShownMessage()) {
      AnswerRecord();
      ++messagesShown_;
      messagesSeen_ = true;
      quiet_ = 0;
      Hold(0);
      return;
    }
    ++quiet_;
    if (messagesSeen_ && quiet_ < kQuietPresents) {
      Hold(0);  // an event may still be under way: a held key would hold up its next message
      return;
    }
    if (!started_) {
      // The plan starts in the bishop's room once the prologue is over.
      if (storyVars[kStoryStage] == 0 || roomWalkActive != 0 || townWalkActive != 0) return;
      started_ = true;
    }
    while (step_ < plan_.size() && Act(plan_[step_])) {
      ++step_;
      phase_ = 0;
      count_ = 0;
    }
    if (step_ == plan_.size()) {
      Hold(0);
      finished_ = true;
      Line("frame " + std::to_string(frame + kEndAfterPresents) + " lose-keyboard");
      script::LoseKeyboardAtFrame(frame + kEndAfterPresents);
    }
  }

  void Begin() { TapThroughTheOpening(); }
  bool Finished() const { return finished_; }
  size_t StepReached() const { return step_; }
  std::string Script() const {
    std::string text = "limit " + std::to_string(kTimeLimitMs) + "\n";
    for (const std::string& line : lines_) text += line + "\n";
    return text;
  }

 private:
  void Line(const std::string& line) { lines_.push_back(line); }

  void TapAt(uint32_t atMs, const std::string& key) {
    const int code = script::InputCode(key);
    script::PressAtMs(atMs, code);
    script::ReleaseAtMs(atMs + kAnswerHeldMs, code);
    Line("at " + std::to_string(atMs) + " press " + key);
    Line("at " + std::to_string(atMs + kAnswerHeldMs) + " release " + key);
  }

  // True when this present showed a scenario record: the reader filled
  // messageLines, which nothing reads after the message is drawn, so it is
  // wiped here to tell the next record from this one.
  bool TakeShownMessage() {
    bool shown = false;
    bool question = true;
    for (int l = 0; l < kMessageLineCount; ++l) {
      for (int b = 0; b < kScenarioTextBytes; ++b) {
        question = question && messageLines[l][b] == questionText_[l][b];
      }
    }
    for (auto& line : messageLines) {
      for (signed char& byte : line) {
        shown = shown || byte != 0;
        byte = 0;
      }
    }
    isQuestion_ = shown && question;
    return shown;
  }

  void AnswerRecord() {
    const uint32_t now = script::NowMs();
    if (!isQuestion_) {
      TapAt(now + kAnswerAfterMs, "RETURN");
      return;
    }
    TapAt(now + kAnswerAfterMs, questionKey_);
    // A rest bought at the inn waits for a key on a black map area.
    if (questionKey_ == "0") TapAt(now + kSecondKeyAfterMs, "RETURN");
  }

  // The title and the intro wait for keys between their own frames, and
  // their messages are not told apart: a tap every second until the prologue
  // has surely begun.
  void TapThroughTheOpening() {
    for (uint32_t at = kOpeningTapEveryMs; at <= kOpeningTapsUntilMs; at += kOpeningTapEveryMs) {
      TapAt(at, "RETURN");
    }
  }

  void Hold(int dir) {
    if (dir == held_) return;
    if (held_ != 0) {
      script::Release(script::InputCode(kDirectionKeys[held_]));
      Line("frame " + std::to_string(frame_) + " release " + kDirectionKeys[held_]);
    }
    if (dir != 0) {
      script::Press(script::InputCode(kDirectionKeys[dir]));
      Line("frame " + std::to_string(frame_) + " press " + kDirectionKeys[dir]);
    }
    held_ = dir;
  }

  // Carries the step on by one present; true when it is done.
  bool Act(const Step& step) {
    switch (step.kind) {
      case StepKind::kTownTo: {
        if (heroTownRow == step.a && heroTownCol == step.b && heroX == kHeroTownX &&
            heroY == kHeroTownY) {
          Hold(0);
          return true;
        }
        // In a battle the room opens on the sides the town cell opens on:
        // the same direction leads out of it onto the next cell.
        Hold(TownDirection(heroTownRow, heroTownCol, step.a, step.b));
        return false;
      }
      case StepKind::kRoomTo:
        if (heroX == step.a && heroY == step.b) {
          Hold(0);
          return true;
        }
        Hold(RoomDirection(step.a, step.b, step.yFirst));
        return false;
      case StepKind::kPush:
        if (phase_ == 0) {
          Hold(step.a);
          phase_ = 1;
          quiet_ = 0;
          return false;
        }
        Hold(0);
        return quiet_ >= kQuietPresents;
      case StepKind::kLeave:
        if (phase_ == 0) {
          fromRow_ = heroTownRow;
          fromCol_ = heroTownCol;
          phase_ = 1;
        }
        if (heroTownRow != fromRow_ || heroTownCol != fromCol_) {
          Hold(0);
          return true;
        }
        Hold(step.a);
        return false;
      case StepKind::kWaitFrames:
        Hold(0);
        return ++count_ > step.a;
      case StepKind::kWaitNight:
        Hold(0);
        return isNight == 1;
      case StepKind::kAnswer:
        questionKey_ = step.text;
        return true;
      case StepKind::kState:
        Line("frame " + std::to_string(frame_) + " state " + step.text);
        Report(step.text);
        return true;
    }
    return true;
  }

  // What the run looks like where the key script writes a state, for the
  // person who writes the plan.
  void Report(const std::string& name) const {
    const char* table = eventTable == Chapter1Table   ? "Chapter1Table"
                        : eventTable == Chapter2Table ? "Chapter2Table"
                        : eventTable == Chapter3Table ? "Chapter3Table"
                        : eventTable == NightTable    ? "NightTable"
                                                      : "another table";
    std::fprintf(stderr,
                 "%s: frame %d, town (%d,%d), room (%d,%d), money %d, health %d, night %d, count %d, %s, "
                 "messages %d\n",
                 name.c_str(), frame_, heroTownRow, heroTownCol, heroX, heroY, storyVars[kStoryMoney],
                 heroHealth, isNight, dayNightCounter, table, messagesShown_);
  }

  const std::vector<Step>& plan_;
  std::vector<std::string> lines_;
  size_t step_ = 0;
  std::array<std::array<signed char, kScenarioTextBytes>, kMessageLineCount> questionText_ = ReadQuestion();
  bool isQuestion_ = false;
  bool newGameSeen_ = false;
  bool messagesSeen_ = false;
  int messagesShown_ = 0;
  int frame_ = 0;
  int held_ = 0;
  int quiet_ = 0;
  int phase_ = 0;
  int count_ = 0;
  int fromRow_ = 0, fromCol_ = 0;
  bool started_ = false;
  bool finished_ = false;
  std::string questionKey_ = "1";
};

}  // namespace

std::string PlanKeyScript(const std::vector<Step>& plan, std::string* error) {
  script::SetTimeLimitMs(kTimeLimitMs);
  Player player(plan);
  player.Begin();
  script::OnPresent([&player](int frame) { player.OnPresent(frame); });
  const int status = script::RunGame();
  script::OnPresent(nullptr);
  if (!player.Finished()) {
    *error = "the plan stopped at step " + std::to_string(player.StepReached()) + " of " +
             std::to_string(plan.size()) + " (game status " + std::to_string(status) + ", frame " +
             std::to_string(script::FramesPresented()) + ", " + std::to_string(script::NowMs()) + " ms)";
    script::SavePng("keyplan-stopped.png", true);
    std::ofstream("keyplan-stopped.txt") << player.Script();
    return "";
  }
  return player.Script();
}

}  // namespace keyplan
