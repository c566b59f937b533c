// What the house suites know of a house, and the push that visits its resident.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/rooms/contacts.h"
#include "game/state.h"
#include "game/story/people.h"
#include "kit/script/script_device.h"
#include "tests/story/building_test.h"

namespace housevisit {

using Records = std::vector<int>;
constexpr int kVisitFrames = 30;

struct HouseCase {
  int house;
  int row, col;           // town cell
  int roomRow, roomCol;   // the resident's cell of roomGrid
  RoomHandler room, done; // the resident's room before and after the visit
  int resident;           // Person
  Records records;        // the visit's records
};

// The row of building code `house` in a suite's table; a code the table
// lacks fails the test by that code.
template <size_t kCount>
const HouseCase& HouseIn(const HouseCase (&houses)[kCount], int house) {
  for (const HouseCase& h : houses) {
    if (h.house == house) return h;
  }
  throw std::out_of_range("no row for building code " + std::to_string(house));
}

// Puts the hero next to the person on the side `key` pushes from and pushes
// once: the records shown.
inline Records PushAgainst(int roomRow, int roomCol, const NpcRecord& npc, const char* key) {
  const std::string name = key;
  const int dx = name == "RIGHT" ? -kCellSize : name == "LEFT" ? kCellSize : 0;
  const int dy = name == "DOWN" ? -kCellSize : name == "UP" ? kCellSize : 0;
  roomvisit::StandInRoom(roomRow, roomCol, npc.x + dx, npc.y + dy);
  return roomvisit::RunRoomFrames(script::InputCode(key), kVisitFrames,
                                  roomvisit::AnswerQuestionWith(script::InputCode("0")))
      .records;
}
inline Records PushResident(const HouseCase& h, const char* key = "UP") {
  return PushAgainst(h.roomRow, h.roomCol, people[h.resident], key);
}

}  // namespace housevisit
