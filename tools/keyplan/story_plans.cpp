#include "tools/keyplan/story_plans.h"

#include "game/state.h"

namespace keyplan {

namespace {

using Plan = std::vector<Step>;

void Add(Plan& plan, std::initializer_list<Step> steps) { plan.insert(plan.end(), steps); }

// Town cells.
constexpr int kChurchRow = 29, kChurchCol = 26;
constexpr int kInnRow = 5, kInnCol = 27;
constexpr int kOpenSquareRow = 31, kOpenSquareCol = 25;  // no blocked side: the lowest odds
constexpr int kHouse6Row = 23, kHouse6Col = 4;
constexpr int kHouse7Row = 23, kHouse7Col = 25;
constexpr int kHouse8Row = 22, kHouse8Col = 41;

// From right below the bishop out of the church, by the entrance's left edge.
void LeaveChurch(Plan& plan) {
  Add(plan, {RoomTo(304, kRoomBottom), Push(kDirDown),  // the bishop's room's way down
             RoomTo(304, 216), Push(kDirDown),          // the nave's door
             RoomTo(kRoomLeft, 24), Leave(kDirLeft)});
}

// Into the church and up to the bishop, whose push starts his event.
void VisitBishop(Plan& plan) {
  Add(plan, {TownTo(kChurchRow, kChurchCol),
             RoomTo(304, 24), Push(kDirUp),     // the entrance's door
             RoomTo(304, 0), Push(kDirUp),      // the nave's way up
             RoomTo(304, 128), Push(kDirUp)});  // the bishop
}

// Into the inn, a push on the innkeeper, and out again by the entrance's bottom edge.
void VisitInnkeeper(Plan& plan, const std::string& stateAfterPush = "") {
  Add(plan, {TownTo(kInnRow, kInnCol),
             RoomTo(208, 128), Push(kDirLeft),    // the door to the inn room
             RoomTo(336, 128), Push(kDirLeft)});  // the innkeeper
  if (!stateAfterPush.empty()) plan.push_back(State(stateAfterPush));
  Add(plan, {RoomTo(400, 128), Push(kDirRight), Leave(kDirDown)});
}

// The errands of chapter 1, from right below the bishop to the end of the
// chapter there: house 6 (its second person, then the first), house 7, house 8.
void PlayChapter1(Plan& plan) {
  LeaveChurch(plan);
  Add(plan, {TownTo(kHouse6Row, kHouse6Col),
             RoomTo(400, 176, true), Push(kDirUp),  // the second person: record 50
             RoomTo(368, 80), Push(kDirRight),   // the first: records 16 and 17
             Leave(kDirDown),
             TownTo(kHouse7Row, kHouse7Col),
             RoomTo(288, 72), Push(kDirUp),      // records 19 and 20
             Leave(kDirDown),
             TownTo(kHouse8Row, kHouse8Col),
             RoomTo(240, 160), Push(kDirLeft),   // records 21 and 22, stage 3
             Leave(kDirDown)});
  VisitBishop(plan);                             // records 23 to 25: chapter 2
}

Plan Chapter1() {
  Plan plan;
  PlayChapter1(plan);
  plan.push_back(State("chapter1_end.txt"));
  return plan;
}

// Night falls in town; the bishop at night and a closed house; a rest by day
// for 1, the money spent down by day, the night rest for the last 5, and a
// rest that the money no longer buys.
Plan NightAndInn() {
  Plan plan;
  LeaveChurch(plan);
  plan.push_back(Answer("0"));
  VisitInnkeeper(plan, "day_rest.txt");
  constexpr int kDayRestsToFive = 200 - 5 - 1;
  for (int rest = 0; rest < kDayRestsToFive; ++rest) VisitInnkeeper(plan);
  Add(plan, {TownTo(kOpenSquareRow, kOpenSquareCol), WaitNight(), State("night_falls.txt")});
  VisitBishop(plan);
  plan.push_back(State("bishop_at_night.txt"));
  LeaveChurch(plan);
  Add(plan, {TownTo(kHouse7Row, kHouse7Col), WaitFrames(2), State("closed_house_at_night.txt")});
  VisitInnkeeper(plan, "night_rest.txt");
  VisitInnkeeper(plan, "too_little_money.txt");
  return plan;
}

}  // namespace

const std::vector<NamedPlan>& StoryPlans() {
  static const std::vector<NamedPlan> plans = {
      {"night-and-inn", NightAndInn},
      {"chapter-1", Chapter1},
  };
  return plans;
}

}  // namespace keyplan
