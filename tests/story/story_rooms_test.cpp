// The room plans against the handlers that draw them: what the story planner
// walks by (the wall rule, the people and the item that block, the door and
// the passage that lead on) is what each handler's own frame does, every
// event shows its first message over its room as it stands, and the event
// tables install no handler without its room.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/rooms/contacts.h"
#include "game/rooms/room_draw.h"
#include "game/rooms/room_loop.h"
#include "game/screen/message_window.h"
#include "game/state.h"
#include "game/story/event_tables.h"
#include "game/story/people.h"
#include "game/story/story_rooms.h"
#include "game/town/town_layers.h"
#include "kit/script/script_device.h"
#include "tests/story/building_test.h"
#include "tests/story/table_rows.h"
#include "tests/support/game_test.h"

namespace {

using Flags = std::array<int, 4>;  // up, down, right, left
Flags Blocked() { return {heroBlocked[0], heroBlocked[1], heroBlocked[2], heroBlocked[3]}; }

// A roomEventState no handler starts an event on: past every contact state.
constexpr int kNoHandlerAnswers = std::max({kRoomEventNone, kRoomEventFirst, kRoomEventSecond}) + 1;

class StoryRooms : public BuildingTest {
 protected:
  // One frame of the handler with the hero at (x, y) pushing `push` (0 for
  // none), every cell of the building holding a room; false when the frame
  // waited for a key (an event ran).
  static bool RunFrame(RoomHandler handler, int x, int y, int push, int state = kNoHandlerAnswers) {
    for (auto& row : roomGrid) std::fill(std::begin(row), std::end(row), handler);
    storyVars[kStoryRoomRow] = storyVars[kStoryRoomCol] = kRoomEntrance;
    currentRoom = handler;
    heroX = x;
    heroY = y;
    heroBumpDir = heroMoveDir = push;
    for (int& blocked : heroBlocked) blocked = 0;
    roomChange = {kRoomChangeNone, 0, 0, 0};
    roomEventState = state;
    presentHook = PresentFrame;
    return script::RunUntilExit([handler] { handler(); }) == script::kNoExit;
  }

  // The flags the plan sets at (x, y): its wall rule and a touch of each person and item.
  static Flags PlanBlocks(const RoomPlan& room, int x, int y) {
    heroX = x;
    heroY = y;
    for (int& blocked : heroBlocked) blocked = 0;
    ApplyWallRule(room.wallRule);
    for (int person : room.people) {
      if (person != kNobody) TouchSide(people[person].x, people[person].y);
    }
    if (room.item != nullptr) TouchSide(room.item->x, room.item->y);
    return Blocked();
  }

  // True when a push of `side` from (x, y) meets a person or the item of the room.
  static bool Touches(const RoomPlan& room, int x, int y, int side) {
    heroX = x;
    heroY = y;
    for (int person : room.people) {
      if (person != kNobody && TouchSide(people[person].x, people[person].y) == side) return true;
    }
    return room.item != nullptr && TouchSide(room.item->x, room.item->y) == side;
  }

  // Where to try the plan: the wall lines and the edges, and all round each
  // person and item, next to it and a step further.
  static std::vector<std::array<int, 2>> Probes(const RoomPlan& room) {
    std::vector<std::array<int, 2>> probes;
    for (int x : {kRoomLeft, kWallLineLeft, kWallLineLeft + kRoomStep, 304, kWallLineRight - kRoomStep,
                  kWallLineRight, kRoomRight}) {
      for (int y : {kRoomTop, kWallLineTop, kWallLineTop + kRoomStep, 128, kWallLineBottom - kRoomStep,
                    kWallLineBottom, kRoomBottom}) {
        probes.push_back({x, y});
      }
    }
    std::vector<std::array<int, 2>> things;
    for (int person : room.people) {
      if (person != kNobody) things.push_back({people[person].x, people[person].y});
    }
    if (room.item != nullptr) things.push_back({room.item->x, room.item->y});
    for (const auto& [x, y] : things) {
      for (int reach : {kCellSize, kCellSize + kRoomStep}) {
        probes.push_back({x, y - reach});
        probes.push_back({x, y + reach});
        probes.push_back({x - reach, y});
        probes.push_back({x + reach, y});
        probes.push_back({x + kRoomStep, y + reach});
      }
    }
    return probes;
  }

  static std::string Row(int row) {
    return "handlerRooms[" + std::to_string(row) + "] " + handlerRooms[row].name + ", " +
           storyRoomNames[handlerRooms[row].room];
  }
};

TEST_F(StoryRooms, EveryHandlerBlocksWhereItsPlanSays) {
  for (int row = 0; row < kRoomHandlerCount; ++row) {
    SCOPED_TRACE(Row(row));
    const RoomPlan& room = storyRooms[handlerRooms[row].room];
    for (const auto& [x, y] : Probes(room)) {
      const Flags planned = PlanBlocks(room, x, y);
      ASSERT_TRUE(RunFrame(handlerRooms[row].handler, x, y, 0));
      EXPECT_EQ(Blocked(), planned) << "at (" << x << "," << y << ")";
    }
  }
}

TEST_F(StoryRooms, EveryHandlersDoorAndPassageAreTheOnesOfItsPlan) {
  for (int row = 0; row < kRoomHandlerCount; ++row) {
    SCOPED_TRACE(Row(row));
    const RoomPlan& room = storyRooms[handlerRooms[row].room];
    for (int side = kDirUp; side <= kDirLeft; ++side) {
      // A push into the middle of each side, where a door would stand; a
      // closed door, a person or an item there answers with its own event.
      const int x = doorPlaces[side - 1].spotX, y = doorPlaces[side - 1].spotY;
      const auto* closed = std::find(std::begin(room.closedDoorSides), std::end(room.closedDoorSides), side);
      if (closed != std::end(room.closedDoorSides) || Touches(room, x, y, side)) {
        continue;
      }
      ASSERT_TRUE(RunFrame(handlerRooms[row].handler, x, y, side));
      if (side == room.doorSide) {
        EXPECT_EQ(roomChange.roomChangeKind, kRoomChangeDoor) << "the door of side " << side;
        EXPECT_EQ(roomChange.roomEntryTiles, room.doorTiles) << "the door of side " << side;
      } else {
        EXPECT_EQ(roomChange.roomChangeKind, kRoomChangeNone) << "no door on side " << side;
      }
    }
    // A push off the top and the bottom edge.
    for (int side : {kDirUp, kDirDown}) {
      ASSERT_TRUE(RunFrame(handlerRooms[row].handler, 304, side == kDirUp ? kRoomTop : kRoomBottom, side));
      EXPECT_EQ(roomChange.roomChangeKind, side == room.passageSide ? kRoomChangeQuiet : kRoomChangeNone)
          << "the edge of side " << side;
    }
  }
}

// A push on each person and on the item from each side, and a continuation
// (the state an event leaves for the next frame): when it starts an event, the
// first message stands over the room as it is now, the person pushed already
// turned to the hero and the item pushed showing it. An event that does not
// first stand its scene again (BeginRoomEvent) shows the frame before.
TEST_F(StoryRooms, EveryEventShowsItsFirstMessageOverItsRoomAsItStandsNow) {
  for (ImageHandle* sheet : {bishopPictures, citizen1Pictures, citizen2Pictures, pilPictures}) {
    gametest::MakeIndexedSheet(sheet, kWalkDirections);
  }
  gametest::MakeIndexedSheet(itemPictures, kItemPictureCount);
  // Where the hero stands to push up, down, right and left.
  const int beside[][2] = {{0, kCellSize}, {0, -kCellSize}, {-kCellSize, 0}, {kCellSize, 0}};
  int eventsSeen = 0;
  for (int row = 0; row < kRoomHandlerCount; ++row) {
    const RoomPlan& room = storyRooms[handlerRooms[row].room];
    struct Probe {
      std::string what;
      int x, y, push, state;
    };
    std::vector<Probe> probes = {{"a continuation", 304, 128, 0, kRoomEventContinue}};
    std::vector<std::pair<std::string, std::array<int, 2>>> things;
    for (int person : room.people) {
      if (person != kNobody) things.push_back({personNames[person], {people[person].x, people[person].y}});
    }
    if (room.item != nullptr) things.push_back({"the item", {room.item->x, room.item->y}});
    for (const auto& [name, place] : things) {
      for (int side = kDirUp; side <= kDirLeft; ++side) {
        const int x = place[0] + beside[side - 1][0], y = place[1] + beside[side - 1][1];
        if (x < kRoomLeft || x > kRoomRight || y < kRoomTop || y > kRoomBottom) continue;
        probes.push_back({"a push on " + name + " from side " + std::to_string(side), x, y, side, kRoomEventNone});
      }
    }
    for (const Probe& probe : probes) {
      for (int person : room.people) {
        if (person != kNobody) personFacing[person] = probe.push == kDirDown ? kDirUp : kDirDown;  // away from the push
      }
      // Both buffers black, so a message over anything but the scene drawn anew shows.
      for (int target : {kFrontBuffer, kBackBuffer}) {
        SelectDrawTarget(target);
        ClearDrawTarget();
      }
      messageLines[0][0] = 0;
      std::vector<std::string> wrong;
      bool messageShown = false;
      script::OnPresent([&](int) {
        if (messageShown || messageLines[0][0] != 'R') return;
        messageShown = true;
        for (int person : room.people) {
          if (person == kNobody) continue;
          const NpcRecord& npc = people[person];
          const int shown = gametest::IndexShownAt(npc.x + kCellSize / 2, npc.y + kCellSize / 2, kWalkDirections, true);
          if (shown != *npc.facing - 1) {
            wrong.push_back(std::string(personNames[person]) + " shows picture " + std::to_string(shown) +
                            ", not that of its facing " + std::to_string(*npc.facing));
          }
        }
        if (room.item != nullptr) {
          const int shown = gametest::IndexShownAt(room.item->x + kCellSize / 2, room.item->y + kCellSize / 2,
                                                   kItemPictureCount, true);
          if (shown != glitterPicture) {
            wrong.push_back("the item shows picture " + std::to_string(shown) + ", not " +
                            std::to_string(glitterPicture));
          }
        }
      });
      RunFrame(handlerRooms[row].handler, probe.x, probe.y, probe.push, probe.state);
      script::OnPresent(nullptr);
      eventsSeen += messageShown;
      for (const std::string& fault : wrong) {
        ADD_FAILURE() << Row(row) << ", " << probe.what << ": under the first message " << fault;
      }
    }
  }
  EXPECT_GT(eventsSeen, 0) << "no probe started an event: the messages are not seen";
}

// A person no room holds, or a room no handler draws, is never seen.
TEST_F(StoryRooms, EveryPersonStandsInARoomThatAHandlerDraws) {
  for (int person = 0; person < kPersonCount; ++person) {
    const bool placed = std::any_of(std::begin(storyRooms), std::end(storyRooms), [person](const RoomPlan& room) {
      return std::find(std::begin(room.people), std::end(room.people), person) != std::end(room.people);
    });
    EXPECT_TRUE(placed) << personNames[person] << " stands in no room of storyRooms";
  }
  for (int room = 0; room < kStoryRoomCount; ++room) {
    const bool drawn = std::any_of(std::begin(handlerRooms), std::end(handlerRooms),
                                   [room](const HandlerRoom& row) { return row.room == room; });
    EXPECT_TRUE(drawn) << storyRoomNames[room] << " is drawn by no handler of handlerRooms";
  }
}

// Each badge resident first faces the way the hero walks in from the door:
// up from a bottom door, left from a right door.
TEST_F(StoryRooms, EachBadgeResidentFirstFacesTheHeroComingInByTheDoor) {
  for (int house = kRoomBadgeResident1; house <= kRoomBadgeResident7; ++house) {
    const RoomPlan& room = storyRooms[house];
    const int walkingIn = room.doorSide == kDirUp     ? kDirDown
                          : room.doorSide == kDirDown ? kDirUp
                          : room.doorSide == kDirLeft ? kDirRight
                                                      : kDirLeft;
    const int resident = room.people[0];
    if (resident < 0 || resident >= kPersonCount) {
      ADD_FAILURE() << "room " << house << " has no resident (person " << resident << ")";
      continue;
    }
    EXPECT_EQ(personFacing[resident], walkingIn) << "room " << house;
  }
}

// The tables under every condition they can meet, at every building's
// doorstep: each handler they install has its row, and each row's handler is
// one they install.
TEST_F(StoryRooms, TheEventTablesInstallEveryHandlerOfTheTableAndNoOther) {
  std::set<RoomHandler> installed;
  for (const tablerows::TableRow& row : tablerows::EveryTableRow()) {
    for (const auto& cells : row.cells) {
      for (RoomHandler handler : cells) {
        if (handler != nullptr) installed.insert(handler);
      }
    }
  }
  std::set<RoomHandler> listed;
  for (const HandlerRoom& row : handlerRooms) listed.insert(row.handler);
  EXPECT_EQ(listed.size(), static_cast<size_t>(kRoomHandlerCount)) << "a handler listed twice, or a row left empty";
  for (RoomHandler handler : installed) EXPECT_TRUE(listed.count(handler)) << "a handler without its room";
  for (int row = 0; row < kRoomHandlerCount; ++row) {
    EXPECT_TRUE(installed.count(handlerRooms[row].handler)) << Row(row) << ": a row no table installs";
  }
}

}  // namespace
