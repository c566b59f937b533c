// story_planner GOLDEN OUT.keys [--state-prefix PREFIX] [--trace FILE]
// story_planner --replay SCRIPT TRACE
//
// Plays the whole game under the script device by a plan of visits (walk to a
// building, push a door, a person or an item, leave by the best edge) and
// writes the key script that replays the same run: direction keys by frame,
// message keys by virtual time, state dumps at the plan's checkpoints. Run it
// in the game's folder (build/game). Town routes are shortest paths that keep
// off the other buildings' cells and off dead ends, where an encounter comes
// one frame in two; rooms are walked by the game's own room table (story_rooms.h):
// their wall rules, people, items, doors and passages.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_loop.h"
#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/state.h"
#include "game/story/people.h"
#include "game/story/room_handlers.h"
#include "game/story/story_rooms.h"
#include "game/town/town_draw.h"
#include "game/town/town_layers.h"
#include "game/town_loop.h"
#include "kit/kit.h"
#include "kit/script/script_device.h"
#include "replay/run_game.h"

namespace {

// The town cell of a building's doorstep.
std::array<int, 2> EventCell(int code) {
  for (int r = 0; r < kTownSize; ++r)
    for (int c = 0; c < kTownSize; ++c)
      if (townEvents[r][c] == code) return {r, c};
  return {-1, -1};
}

// ---- Names for the failures ----------------------------------------------------------

std::string CellText(int row, int col) { return "(" + std::to_string(row) + "," + std::to_string(col) + ")"; }

std::string BuildingText(int code) {
  const char* name = BuildingName(code);
  return name ? name : "building code " + std::to_string(code);
}

// A building by its code and the town cell of its doorstep.
std::string BuildingAtText(int code) {
  const std::array<int, 2> cell = EventCell(code);
  if (cell[0] < 0) return BuildingText(code) + " (on no town cell)";
  return BuildingText(code) + " at town " + CellText(cell[0], cell[1]);
}

const char* SideText(int side) {
  switch (side) {
    case kDirUp: return "top";
    case kDirDown: return "bottom";
    case kDirRight: return "right";
    case kDirLeft: return "left";
    default: return "no";
  }
}

// ---- The plan -------------------------------------------------------------------

enum class StepKind {
  Town,        // walk to the cell of building `code` and enter
  TownAtCount, // the same, stepping onto the cell in the frame whose count is `count`
  Push,        // push `person`, or with kNobody the room's first person or else its item, from any side
  Door,        // through the door of the room shown (nothing when it has none)
  Passage,     // through the open edge of the room shown that leads on (the church)
  Exit,        // leave the building towards the next Town step
  Checkpoint,  // a state dump now, named `name`
  LoseKeyboard, // end the run: the town loop stops
  Stand,       // walk to the town cell (row, col) and stay on it, entering nothing
  WaitNight,   // stand still in the town until night falls
  Answer       // from now on answer the yes/no question with the key `name`
};

struct Step {
  explicit Step(StepKind kind) : kind(kind) {}
  StepKind kind;
  int person = kNobody;  // Push
  int code = 0, count = 0;
  int row = -1, col = -1;  // Stand
  std::string name;
};

using Plan = std::vector<Step>;

Step Town(int code) {
  Step s(StepKind::Town);
  s.code = code;
  return s;
}
// Waits next to the cell and steps onto it in the town frame whose count
// (before this frame's step) is `count`.
Step TownAtCount(int code, int count) {
  Step s(StepKind::TownAtCount);
  s.code = code;
  s.count = count;
  return s;
}
Step Push(int person = kNobody) {
  Step s(StepKind::Push);
  s.person = person;
  return s;
}
Step Stand(int row, int col) {
  Step s(StepKind::Stand);
  s.row = row;
  s.col = col;
  return s;
}
Step Answer(const std::string& key) {
  Step s(StepKind::Answer);
  s.name = key;
  return s;
}
Step Checkpoint(const std::string& name) {
  Step s(StepKind::Checkpoint);
  s.name = name;
  return s;
}

// In the bishop's room: down the passage, through the nave's door, out.
void LeaveChurch(Plan& plan) {
  plan.push_back(Step(StepKind::Passage));
  plan.push_back(Step(StepKind::Door));
  plan.push_back(Step(StepKind::Exit));
}
// Up to the bishop and `pushes` pushes on him.
void VisitBishop(Plan& plan, int pushes) {
  plan.push_back(Town(kBuildingChurch));
  plan.push_back(Step(StepKind::Door));
  plan.push_back(Step(StepKind::Passage));
  for (int k = 0; k < pushes; ++k) plan.push_back(Push(kPersonBishop));
}

// A house of one resident: through the entrance's door, if it has one, to the
// resident, back through the door and out. The inn is visited the same way.
void VisitResident(Plan& plan, int house) {
  plan.push_back(Town(house));
  plan.push_back(Step(StepKind::Door));
  plan.push_back(Push());
  plan.push_back(Step(StepKind::Door));
  plan.push_back(Step(StepKind::Exit));
}

void Chapter1(Plan& plan) {
  plan.push_back(Checkpoint("prologue-end"));  // under the bishop, chapter 1 begun
  LeaveChurch(plan);
  plan.push_back(Town(kBuildingFirstPilgrimHouse));
  plan.push_back(Push(kPersonHouseholder));  // the householder first
  plan.push_back(Push(kPersonFirstPilgrim));
  plan.push_back(Step(StepKind::Exit));
  plan.push_back(Town(kBuildingSecondPilgrimHouse));
  plan.push_back(Push());
  plan.push_back(Step(StepKind::Exit));
  plan.push_back(Town(kBuildingThirdPilgrimHouse));
  plan.push_back(Push());
  plan.push_back(Checkpoint("chapter1-end"));
  plan.push_back(Step(StepKind::Exit));
  VisitBishop(plan, 2);  // the end of chapter 1, then the start of chapter 2
  LeaveChurch(plan);
}

void Chapter2(Plan& plan, const std::vector<int>& badgeOrder) {
  for (int house : badgeOrder) VisitResident(plan, house);
  plan.push_back(Town(kBuildingMarkedHouse));
  plan.push_back(Push());
  plan.push_back(Checkpoint("chapter2-end"));
  plan.push_back(Step(StepKind::Exit));
  VisitBishop(plan, 1);
  LeaveChurch(plan);
}

void Chapter3(Plan& plan, const std::vector<int>& houseOrder) {
  plan.push_back(Town(kBuildingRingHall));
  plan.push_back(Push());  // the hammer
  plan.push_back(Step(StepKind::Exit));
  for (size_t k = 0; k < houseOrder.size(); ++k) {
    VisitResident(plan, houseOrder[k]);
    if (k == 1) plan.push_back(Checkpoint("two-houses"));  // the stage waits for the third
  }
  plan.push_back(Checkpoint("chapter3-end"));
  VisitBishop(plan, 1);  // the end of chapter 3, then the ending
}

// The shortest tour of the badge houses from the church, and of the houses of
// chapter 3 from the ring hall; other-orders takes others.
const std::vector<int> kShortestBadgeOrder = {kBuildingBadgeHouse4, kBuildingBadgeHouse7, kBuildingBadgeHouse3,
                                              kBuildingBadgeHouse2, kBuildingBadgeHouse1, kBuildingBadgeHouse5,
                                              kBuildingBadgeHouse6};
const std::vector<int> kShortestChapter3Order = {kBuildingLockedHouse, kBuildingWitnessHouse, kBuildingSmithy};

// Into the inn, the innkeeper's question, and out again; the checkpoint, if
// any, is taken back in the entrance, once the rest is over.
void VisitInn(Plan& plan, const std::string& checkpoint = "") {
  VisitResident(plan, kBuildingInn);
  if (!checkpoint.empty()) plan.insert(plan.end() - 1, Checkpoint(checkpoint));
}

// Night falls in town; the bishop at night and a closed house; a rest by day,
// the money spent down by day, the night rest for the last of it, and a rest
// that the money no longer buys.
void NightAndInn(Plan& plan) {
  constexpr int kOpenSquareRow = 31, kOpenSquareCol = 25;  // no blocked side: the lowest odds
  // From the start money, after the first rest, down to the night's price.
  const int restsDownToNightPrice = (storyVars[kStoryMoney] - kInnDayPrice - kInnNightPrice) / kInnDayPrice;
  LeaveChurch(plan);
  plan.push_back(Answer("0"));
  VisitInn(plan, "day-rest");
  for (int rest = 0; rest < restsDownToNightPrice; ++rest) VisitInn(plan);
  plan.push_back(Stand(kOpenSquareRow, kOpenSquareCol));
  plan.push_back(Step(StepKind::WaitNight));
  plan.push_back(Checkpoint("night-falls"));
  VisitBishop(plan, 1);  // the bishop at night
  plan.push_back(Checkpoint("bishop-at-night"));
  LeaveChurch(plan);
  const std::array<int, 2> closedHouse = EventCell(kBuildingSecondPilgrimHouse);
  plan.push_back(Stand(closedHouse[0], closedHouse[1]));
  plan.push_back(Checkpoint("closed-house"));
  VisitInn(plan, "night-rest");
  VisitInn(plan, "too-little-money");
  plan.push_back(Step(StepKind::LoseKeyboard));
}

std::optional<Plan> PlanFor(const std::string& golden) {
  Plan plan;
  if (golden == "whole-story") {
    Chapter1(plan);
    Chapter2(plan, kShortestBadgeOrder);
    Chapter3(plan, kShortestChapter3Order);
    return plan;
  }
  if (golden == "other-orders") {
    Chapter1(plan);
    Chapter2(plan, {kBuildingBadgeHouse7, kBuildingBadgeHouse3, kBuildingBadgeHouse4, kBuildingBadgeHouse6,
                    kBuildingBadgeHouse5, kBuildingBadgeHouse1, kBuildingBadgeHouse2});
    Chapter3(plan, {kBuildingSmithy, kBuildingWitnessHouse, kBuildingLockedHouse});
    return plan;
  }
  if (golden == "freeze-edge") {
    // The ring hall's first visit of chapter 3 freezes time in the frame in
    // which night would fall; the day holds until the hammer is taken.
    Chapter1(plan);
    Chapter2(plan, kShortestBadgeOrder);
    plan.push_back(TownAtCount(kBuildingRingHall, kNightFallsAfter));
    plan.push_back(Step(StepKind::Exit));  // the first visit's record shown, the hammer left
    plan.push_back(Stand(33, 22));          // a walk across the square: the day holds
    plan.push_back(Checkpoint("frozen"));
    plan.push_back(Town(kBuildingRingHall));
    plan.push_back(Push());  // the hammer
    plan.push_back(Step(StepKind::Exit));
    plan.push_back(Step(StepKind::LoseKeyboard));
    return plan;
  }
  if (golden == "night-and-inn") {
    NightAndInn(plan);
    return plan;
  }
  return std::nullopt;
}

// ---- Rooms: the game's own room plans -----------------------------------------------

// The plan of the room a handler draws; nullptr for a handler the table lacks.
const RoomPlan* RoomOfHandler(RoomHandler handler) {
  const HandlerRoom* row = FindHandlerRoom(handler);
  return row ? &storyRooms[row->room] : nullptr;
}

// The touch test of the game (TouchSide) for the hero at (x, y) and a thing at
// (thingX, thingY), leaving the hero and his flags as they were.
int TouchSideAt(int x, int y, int thingX, int thingY) {
  const int savedX = heroX, savedY = heroY;
  int saved[4];
  std::memcpy(saved, heroBlocked, sizeof saved);
  heroX = x;
  heroY = y;
  const int side = TouchSide(thingX, thingY);
  std::memcpy(heroBlocked, saved, sizeof saved);
  heroX = savedX;
  heroY = savedY;
  return side;
}

// ---- Town routes ---------------------------------------------------------------------

bool Passable(int row, int col) {
  return row >= 0 && row < kTownSize && col >= 0 && col < kTownSize && IsPassableGround(townGround[row][col]);
}
int BlockedSides(int row, int col) {
  return !Passable(row - 1, col) + !Passable(row + 1, col) + !Passable(row, col + 1) + !Passable(row, col - 1);
}
struct CellStep {
  int dr, dc, dir;
};
constexpr CellStep kCellSteps[4] = {{-1, 0, kDirUp}, {1, 0, kDirDown}, {0, 1, kDirRight}, {0, -1, kDirLeft}};


// A cell the routes may cross: no other building and no dead end.
bool Crossable(int row, int col, std::array<int, 2> target) {
  if (!Passable(row, col)) return false;
  if (row == target[0] && col == target[1]) return true;
  return townEvents[row][col] == 0 && BlockedSides(row, col) < 3;
}

// Distances to the target over crossable cells, and from the cell `from`
// whatever it is (a closed house the hero stands on); -1 unreachable.
std::vector<int> TownDistances(std::array<int, 2> target, std::array<int, 2> from = {-1, -1}) {
  std::vector<int> dist(kTownSize * kTownSize, -1);
  std::deque<std::array<int, 2>> queue{target};
  dist[target[0] * kTownSize + target[1]] = 0;
  while (!queue.empty()) {
    auto [r, c] = queue.front();
    queue.pop_front();
    for (const CellStep& s : kCellSteps) {
      int nr = r + s.dr, nc = c + s.dc;
      const bool start = nr == from[0] && nc == from[1] && Passable(nr, nc);
      if ((!start && !Crossable(nr, nc, target)) || dist[nr * kTownSize + nc] >= 0) continue;
      dist[nr * kTownSize + nc] = dist[r * kTownSize + c] + 1;
      queue.push_back({nr, nc});
    }
  }
  return dist;
}

// ---- Room routes ---------------------------------------------------------------------

constexpr int kRoomColumns = (kRoomRight - kRoomLeft) / kRoomStep + 1;  // 33
constexpr int kRoomRows = (kRoomBottom - kRoomTop) / kRoomStep + 1;     // 33

int RoomIndex(int x, int y) { return ((y - kRoomTop) / kRoomStep) * kRoomColumns + (x - kRoomLeft) / kRoomStep; }

// The blocked sides at (x, y) as the game's own rules set them.
std::array<int, 4> BlockedInRoom(const RoomPlan& room, int x, int y) {
  const int savedX = heroX, savedY = heroY;
  int saved[4];
  std::memcpy(saved, heroBlocked, sizeof saved);
  heroX = x;
  heroY = y;
  for (int& b : heroBlocked) b = 0;
  BlockEdgesOntoBlockedTown();
  ApplyWallRule(room.wallRule);
  for (int person : room.people)
    if (person != kNobody) TouchSide(people[person].x, people[person].y);
  if (room.item != nullptr) TouchSide(room.item->x, room.item->y);
  std::array<int, 4> blocked{heroBlocked[0], heroBlocked[1], heroBlocked[2], heroBlocked[3]};
  std::memcpy(heroBlocked, saved, sizeof saved);
  heroX = savedX;
  heroY = savedY;
  return blocked;
}

int StepX(int dir) { return dir == kDirRight ? kRoomStep : dir == kDirLeft ? -kRoomStep : 0; }
int StepY(int dir) { return dir == kDirDown ? kRoomStep : dir == kDirUp ? -kRoomStep : 0; }
bool InRoom(int x, int y) { return x >= kRoomLeft && x <= kRoomRight && y >= kRoomTop && y <= kRoomBottom; }

// The first direction of a shortest walk from the hero to a position where
// `goal(x, y)` answers a direction to press (a push, or a step off the room);
// 0 when the hero already stands at such a position (then `*press` is set), -1
// when none can be reached.
template <typename Goal>
int RoomRoute(const RoomPlan& room, Goal goal, int* press) {
  std::vector<int> firstDir(kRoomColumns * kRoomRows, -1);
  std::deque<std::array<int, 2>> queue{{heroX, heroY}};
  firstDir[RoomIndex(heroX, heroY)] = 0;
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop_front();
    const int at = firstDir[RoomIndex(x, y)];
    const int wanted = goal(x, y);
    if (wanted != 0) {
      if (at == 0) *press = wanted;
      return at;
    }
    const std::array<int, 4> blocked = BlockedInRoom(room, x, y);
    for (int dir = kDirUp; dir <= kDirLeft; ++dir) {
      if (blocked[dir - 1]) continue;
      int nx = x + StepX(dir), ny = y + StepY(dir);
      if (!InRoom(nx, ny) || firstDir[RoomIndex(nx, ny)] >= 0) continue;
      firstDir[RoomIndex(nx, ny)] = at == 0 ? dir : at;
      queue.push_back({nx, ny});
    }
  }
  return -1;
}

// ---- The run ---------------------------------------------------------------------------

const char* KeyName(int dir) {
  switch (dir) {
    case kDirUp: return "UP";
    case kDirDown: return "DOWN";
    case kDirRight: return "RIGHT";
    default: return "LEFT";
  }
}

struct Planner {
  Plan plan;
  size_t stepIndex = 0;
  std::vector<std::string> lines;  // the key script
  std::string statePrefix;
  int heldDir = 0;
  bool inRoom = false;
  std::array<int, 2> building{};
  std::array<int, 2> stepCell{-1, -1};  // the room cell a door step began in
  uint64_t lastTapRelease = 0;
  int readsOnStep = 0;
  int lastReadFrame = -1;
  std::string failure;
  // What the run saw, for the report.
  std::vector<int> records;
  std::map<std::string, std::vector<int>> recordByText;
  int townFrames = 0;
  int nightsSeen = 0;
  int lastNight = 0;
  // The yes/no question: its text, the key that answers it, and whether a
  // record was read since the last present.
  std::string questionText;
  std::string questionKey = "1";
  bool recordRead = false;

  const Step* Current() const { return stepIndex < plan.size() ? &plan[stepIndex] : nullptr; }

  // "why: step N, what it is after; where the hero is; frame F".
  void Fail(const std::string& why) {
    if (!failure.empty()) return;
    const Step* step = Current();
    failure = why + ": step " + std::to_string(stepIndex) + ", " + (step ? StepTarget(*step) : "after the last") +
              "; " + WhereText() + "; frame " + std::to_string(script::FramesPresented());
  }

  // What a step is after, for a failure.
  std::string StepTarget(const Step& step) const {
    switch (step.kind) {
      case StepKind::Town: return "walk to " + BuildingAtText(step.code);
      case StepKind::TownAtCount:
        return "walk to " + BuildingAtText(step.code) + ", onto it at day count " + std::to_string(step.count);
      case StepKind::Stand: return "stand on town " + CellText(step.row, step.col);
      case StepKind::WaitNight: return "wait for night";
      case StepKind::Push:
        if (step.person != kNobody) return std::string("push ") + personNames[step.person];
        return "push the room's first person, or else its item";
      case StepKind::Door:
      case StepKind::Passage: {
        const std::string way = step.kind == StepKind::Door ? "door" : "passage";
        const RoomPlan* room = RoomShown();
        const int side = !room ? 0 : step.kind == StepKind::Door ? room->doorSide : room->passageSide;
        if (side < kDirUp || side > kDirLeft) return "through the room's " + way + ", which it has not";
        const DoorPlace& place = doorPlaces[side - 1];
        return "through the " + std::string(SideText(side)) + " " + way + " to room cell " +
               CellText(storyVars[kStoryRoomRow] + place.rowStep, storyVars[kStoryRoomCol] + place.columnStep);
      }
      case StepKind::Exit: {
        const std::array<int, 2> target = NextTarget();
        if (target[0] < 0) return "leave the building";
        const int code = townEvents[target[0]][target[1]];
        return "leave the building towards " +
               (code != kBuildingNone ? BuildingAtText(code) : "town " + CellText(target[0], target[1]));
      }
      default: return "a step taken at once";
    }
  }

  // Where the hero is, for a failure: the town cell, or the building, the room
  // and its cell, and his place in it.
  std::string WhereText() const {
    if (!inRoom) return "in the town at " + CellText(heroTownRow, heroTownCol);
    const RoomPlan* room = RoomShown();
    const std::string roomText =
        room ? std::string("room ") + storyRoomNames[room - storyRooms] : "a room of no row of handlerRooms";
    return "in " + BuildingText(townEvents[building[0]][building[1]]) + " at town " +
           CellText(building[0], building[1]) + ", " + roomText + " at room cell " +
           CellText(storyVars[kStoryRoomRow], storyVars[kStoryRoomCol]) + ", hero at (" + std::to_string(heroX) +
           "," + std::to_string(heroY) + ")";
  }

  void Hold(int dir) {
    if (dir == heldDir) return;
    const int frame = script::FramesPresented();
    if (heldDir != 0) {
      script::Release(script::InputCode(KeyName(heldDir)));
      lines.push_back("frame " + std::to_string(frame) + " release " + KeyName(heldDir));
    }
    if (dir != 0) {
      script::Press(script::InputCode(KeyName(dir)));
      lines.push_back("frame " + std::to_string(frame) + " press " + KeyName(dir));
    }
    heldDir = dir;
  }

  void Advance() {
    ++stepIndex;
    readsOnStep = 0;
    stepCell = {-1, -1};
  }

  void RunImmediateSteps() {
    while (const Step* step = Current()) {
      if (step->kind == StepKind::Checkpoint) {
        const int frame = script::FramesPresented();
        lines.push_back("frame " + std::to_string(frame + 1) + " state " + statePrefix + step->name + ".state");
        std::printf("checkpoint %-14s frame %6d  chapter %d stage %d  day count %4d  night %d  town frames %d\n",
                    step->name.c_str(), frame, storyVars[kStoryChapter], storyVars[kStoryStage],
                    dayNightCounter, isNight, townFrames);
        ++stepIndex;
        continue;
      }
      if (step->kind == StepKind::Answer) {
        questionKey = step->name;
        ++stepIndex;
        continue;
      }
      if (step->kind == StepKind::LoseKeyboard) {
        const int frame = script::FramesPresented() + 1;
        lines.push_back("frame " + std::to_string(frame) + " lose-keyboard");
        script::LoseKeyboardAtFrame(frame);
        ++stepIndex;
        continue;
      }
      break;
    }
  }

  static const RoomPlan* RoomShown() { return RoomOfHandler(currentRoom); }

  // Where the thing that a Push step pushes stands in the room shown: the
  // step's person, or the room's first person, or its item.
  static std::optional<std::array<int, 2>> PushTarget(const Step& step, const RoomPlan& room) {
    const int person = step.person != kNobody ? step.person : room.people[0];
    if (person != kNobody) {
      if (person < 0 || person >= kPersonCount) return std::nullopt;  // no one of the people
      return std::array<int, 2>{people[person].x, people[person].y};
    }
    if (room.item != nullptr) return std::array<int, 2>{room.item->x, room.item->y};
    return std::nullopt;
  }

  // The next Town step's target, for the choice of the way out.
  std::array<int, 2> NextTarget() const {
    for (size_t k = stepIndex; k < plan.size(); ++k)
      if (plan[k].kind == StepKind::Town || plan[k].kind == StepKind::TownAtCount) return EventCell(plan[k].code);
      else if (plan[k].kind == StepKind::Stand) return {plan[k].row, plan[k].col};
    return {-1, -1};
  }

  // At every key reading: which direction to hold for this frame.
  void OnReadKeys() {
    if (!failure.empty()) return;
    // No plan fights: a battle means the route met the encounter roll's 0.
    if (battleLayout != nullptr) return Fail("a battle");
    if (!inRoom && (heroX != kHeroTownX || heroY != kHeroTownY)) {
      inRoom = true;
      building = {heroTownRow, heroTownCol};
    } else if (inRoom && (heroTownRow != building[0] || heroTownCol != building[1])) {
      inRoom = false;
    }
    if (isNight != lastNight) {
      lastNight = isNight;
      if (isNight) ++nightsSeen;
    }
    // A second reading with no present since (the town frame right after a
    // building, which takes no move anyway) cannot be told apart by frame in
    // the script: the keys stay as they are.
    const int frame = script::FramesPresented();
    if (frame == lastReadFrame) return;
    lastReadFrame = frame;
    if (!inRoom && townWalkActive == 0) ++townFrames;
    // The prologue plays itself (its walks and the bishop's first events), and
    // a continuation due in this frame runs without keys.
    if (townWalkActive || roomWalkActive || storyVars[kStoryStage] == 0 || roomEventState == kRoomEventContinue)
      return;
    RunImmediateSteps();
    const Step* step = Current();
    if (!step) {
      Hold(0);
      return;
    }
    if (++readsOnStep > 3000) return Fail("no progress");
    if (inRoom) {
      if (step->kind == StepKind::Town || step->kind == StepKind::TownAtCount) {
        if (building != EventCell(step->code)) return Fail("in a building not planned (a battle?)");
        Advance();
        RunImmediateSteps();
        step = Current();
        if (!step) return;
      }
      RoomStep(*step);
    } else {
      TownStep(*step);
    }
  }

  void TownStep(const Step& step) {
    if (step.kind == StepKind::WaitNight) {
      Hold(0);
      if (isNight == 1) Advance();
      return;
    }
    if (step.kind == StepKind::Stand && heroTownRow == step.row && heroTownCol == step.col) {
      Hold(0);
      Advance();
      RunImmediateSteps();
      return;
    }
    if (step.kind != StepKind::Town && step.kind != StepKind::TownAtCount && step.kind != StepKind::Stand) {
      if (step.kind == StepKind::Exit) {  // left the building: the exit is done
        Advance();
        RunImmediateSteps();
        if (Current()) TownStep(*Current());
        return;
      }
      Hold(0);
      return;
    }
    const std::array<int, 2> target =
        step.kind == StepKind::Stand ? std::array<int, 2>{step.row, step.col} : EventCell(step.code);
    const std::vector<int> dist = TownDistances(target, {heroTownRow, heroTownCol});
    const int here = dist[heroTownRow * kTownSize + heroTownCol];
    if (here < 0) return Fail("no route");
    if (here == 0) return Fail("on the building's doorstep and not inside");
    if (step.kind == StepKind::TownAtCount && here == 1 && dayNightCounter != step.count) {
      Hold(0);
      return;
    }
    for (const CellStep& s : kCellSteps) {
      int nr = heroTownRow + s.dr, nc = heroTownCol + s.dc;
      if (!Passable(nr, nc)) continue;
      int d = dist[nr * kTownSize + nc];
      if (d >= 0 && d == here - 1) {
        Hold(s.dir);
        return;
      }
    }
    Fail("route lost");
  }

  void RoomStep(const Step& step) {
    const RoomPlan* room = RoomShown();
    if (!room) return Fail("a room the planner does not know");
    int press = 0;
    int first = -1;
    const std::array<int, 2> cell{storyVars[kStoryRoomRow], storyVars[kStoryRoomCol]};
    switch (step.kind) {
      case StepKind::Push: {
        const std::optional<std::array<int, 2>> target = PushTarget(step, *room);
        if (!target) return Fail("nothing to push in the room");
        const auto [tx, ty] = *target;
        first = RoomRoute(
            *room,
            [tx, ty](int x, int y) {
              const int side = TouchSideAt(x, y, tx, ty);
              return side == kNoTouch ? 0 : side;
            },
            &press);
        break;
      }
      case StepKind::Door:
      case StepKind::Passage: {
        const int side = step.kind == StepKind::Door ? room->doorSide : room->passageSide;
        if (stepCell[0] < 0) {
          stepCell = cell;
        } else if (cell != stepCell) {  // through it
          Advance();
          RunImmediateSteps();
          if (Current()) RoomStep(*Current());
          return;
        }
        if (side == 0) {
          if (step.kind == StepKind::Passage) return Fail("no passage in the room");
          Advance();  // a house of one room: no door to go through
          RunImmediateSteps();
          if (Current()) RoomStep(*Current());
          return;
        }
        if (step.kind == StepKind::Door) {
          const DoorPlace& door = doorPlaces[side - 1];
          const int spotX = door.spotX, spotY = door.spotY;
          first = RoomRoute(
              *room, [spotX, spotY, side](int x, int y) { return x == spotX && y == spotY ? side : 0; }, &press);
        } else {
          // A push off the room's edge anywhere along it.
          first = RoomRoute(
              *room, [side](int x, int y) { return InRoom(x + StepX(side), y + StepY(side)) ? 0 : side; }, &press);
        }
        break;
      }
      case StepKind::Exit: {
        first = ExitRoute(*room, &press);
        break;
      }
      default:
        Hold(0);
        return;
    }
    if (first < 0) return Fail("no way in the room");
    Hold(first == 0 ? press : first);
  }

  // The edge to leave by: the open side whose town neighbour is nearest to the
  // next target, never onto a building's cell or a dead end.
  int ExitRoute(const RoomPlan& room, int* press) {
    const std::array<int, 2> target = NextTarget();
    std::vector<int> dist;
    if (target[0] >= 0) dist = TownDistances(target);
    int bestSide = 0, bestCost = 1 << 30;
    for (const CellStep& s : kCellSteps) {
      int nr = building[0] + s.dr, nc = building[1] + s.dc;
      if (!Passable(nr, nc) || townEvents[nr][nc] != 0 || BlockedSides(nr, nc) >= 3) continue;
      int townCost = dist.empty() ? 0 : dist[nr * kTownSize + nc];
      if (townCost < 0) continue;
      int dummy = 0;
      const int dir = s.dir;
      const bool reachable =
          RoomRoute(room, [dir](int x, int y) { return !InRoom(x + StepX(dir), y + StepY(dir)) ? dir : 0; },
                    &dummy) >= 0;
      if (!reachable) continue;
      if (townCost < bestCost) {
        bestCost = townCost;
        bestSide = dir;
      }
    }
    if (bestSide == 0) return -1;
    // Blocked edges (the guard onto blocking ground) are part of the room's
    // rules, so a reachable edge position can be walked off.
    const int side = bestSide;
    return RoomRoute(
        room,
        [side, &room](int x, int y) {
          if (InRoom(x + StepX(side), y + StepY(side))) return 0;
          return BlockedInRoom(room, x, y)[side - 1] ? 0 : side;
        },
        press);
  }

  // At every present: a push that this frame made completes its step, and the
  // key goes up before the event's messages wait for a key.
  void OnPresent() {
    if (recordRead) {
      recordRead = false;
      if (MessageText() == questionText) AnswerQuestion();
    }
    if (!failure.empty() || !inRoom) return;
    const Step* step = Current();
    if (!step || heroBumpDir == 0) return;
    const RoomPlan* room = RoomShown();
    if (step->kind != StepKind::Push || !room) return;
    const std::optional<std::array<int, 2>> target = PushTarget(*step, *room);
    if (!target || TouchSideAt(heroX, heroY, (*target)[0], (*target)[1]) != heroBumpDir) return;
    Hold(0);
    Advance();
  }

  // A wait for any key: the direction key goes up, then a short tap of Return.
  void OnWaitAnyKey() {
    const uint64_t now = script::NowMs();
    uint64_t at = std::max<uint64_t>(now + 1, lastTapRelease + 1);
    if (heldDir != 0) {
      script::ReleaseAtMs(static_cast<uint32_t>(at), script::InputCode(KeyName(heldDir)));
      lines.push_back("at " + std::to_string(at) + " release " + KeyName(heldDir));
      heldDir = 0;
      ++at;
    }
    constexpr uint64_t kTapMs = 20;
    const int key = script::InputCode("RETURN");
    script::PressAtMs(static_cast<uint32_t>(at), key);
    script::ReleaseAtMs(static_cast<uint32_t>(at + kTapMs), key);
    lines.push_back("at " + std::to_string(at) + " press RETURN");
    lines.push_back("at " + std::to_string(at + kTapMs) + " release RETURN");
    lastTapRelease = at + kTapMs;
    NoteRecord();
  }

  // The yes/no question waits for its key without a wait for any key.
  void AnswerQuestion() {
    const uint64_t at = std::max<uint64_t>(script::NowMs() + 1, lastTapRelease + 1);
    constexpr uint64_t kTapMs = 20;
    const int key = script::InputCode(questionKey);
    script::PressAtMs(static_cast<uint32_t>(at), key);
    script::ReleaseAtMs(static_cast<uint32_t>(at + kTapMs), key);
    lines.push_back("at " + std::to_string(at) + " press " + questionKey);
    lines.push_back("at " + std::to_string(at + kTapMs) + " release " + questionKey);
    lastTapRelease = at + kTapMs;
    NoteRecord();
  }

  void NoteRecord() {
    auto it = recordByText.find(MessageText());
    records.push_back(it == recordByText.end() ? -1 : it->second.front());
  }

  static std::string MessageText() {
    return std::string(reinterpret_cast<const char*>(messageLines), sizeof messageLines);
  }

  void LearnRecords() {
    signed char saved[sizeof messageLines];
    std::memcpy(saved, messageLines, sizeof saved);
    for (int record = 0; record < kScenarioRecordCount; ++record) {
      LoadScenarioRecord(record);
      recordByText[MessageText()].push_back(record);
      if (record == kRecordYesNoQuestion) questionText = MessageText();
    }
    std::memcpy(messageLines, saved, sizeof saved);
  }
};

Planner* planner = nullptr;

void Observe(KitCall call) {
  if (!planner) return;
  if (call == KitCall::ReadAllKeys) planner->OnReadKeys();
  if (call == KitCall::WaitAnyKey) planner->OnWaitAnyKey();
  if (call == KitCall::FileOpenRead) planner->recordRead = true;
}

}  // namespace

static std::FILE* traceFile = nullptr;

// Where each present left the hero, to compare a replay of the written script
// with the run that wrote it.
static void TracePresent(int frame) {
  if (traceFile)
    std::fprintf(traceFile, "%d %d %d %d %d %u\n", frame, heroTownRow, heroTownCol, heroX, heroY, script::NowMs());
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: story_planner GOLDEN OUT.keys [--state-prefix PREFIX] [--trace FILE]\n"
                         "       story_planner --replay SCRIPT TRACE\n"
                         "goldens: whole-story, other-orders, freeze-edge, night-and-inn\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--replay") == 0) {  // story_planner --replay SCRIPT TRACE
    if (argc < 4) return 2;
    std::string error;
    if (!script::LoadScriptFile(argv[2], error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    traceFile = std::fopen(argv[3], "w");
    script::OnPresent(TracePresent);
    const int status = replay::RunGame();
    std::printf("replay: status %d after %d frames\n", status, script::FramesPresented());
    return 0;
  }
  const std::string golden = argv[1];
  const std::string outPath = argv[2];
  std::optional<Plan> plan = PlanFor(golden);
  if (!plan) {
    std::fprintf(stderr, "unknown golden %s\n", golden.c_str());
    return 2;
  }
  Planner run;
  run.plan = *plan;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--state-prefix") == 0) run.statePrefix = argv[i + 1];
    if (std::strcmp(argv[i], "--trace") == 0) traceFile = std::fopen(argv[i + 1], "w");
  }
  run.LearnRecords();
  planner = &run;
  script::OnKitCall(Observe);
  script::OnPresent([](int frame) {
    planner->OnPresent();
    TracePresent(frame);
  });
  const int status = replay::RunGame();
  EndKit();
  planner = nullptr;

  std::printf("%s: exit status %d after %d frames, %u ms; %d town frames, %d nights\n", golden.c_str(), status,
              script::FramesPresented(), script::NowMs(), run.townFrames, run.nightsSeen);
  std::printf("records:");
  for (int r : run.records) std::printf(" %d", r);
  std::printf("\n");
  if (!run.failure.empty()) {
    std::fprintf(stderr, "plan failed: %s\n", run.failure.c_str());
    return 1;
  }
  std::ofstream out(outPath);
  // The command as run in build/game on the goldens folder, wherever this run
  // wrote the script, so that writing it again changes nothing.
  std::string command = "../bin/story_planner " + golden + " ../../tests/goldens/" +
                        std::filesystem::path(outPath).filename().string();
  if (!run.statePrefix.empty()) command += " --state-prefix " + run.statePrefix;
  out << "# " << golden << ": written by story_planner; to make it again, in build/game:\n"
      << "#   " << command << "\n";
  for (const std::string& line : run.lines) out << line << "\n";
  out.close();
  if (!out) {  // the goldens' rewrite trusts this status
    std::fprintf(stderr, "cannot write %s\n", outPath.c_str());
    return 1;
  }
  return status == 1 || status == 0 ? 0 : 1;
}
