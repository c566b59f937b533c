/*
 * Checks the town's layers as plain data, with nothing drawn and no loop running. PassableCode
 * sorts ground codes into open and blocking, Passable applies that to a cell, and the tests of
 * reachability, dead ends and events all build on it. The first test ties this rule to the text
 * grid, so a fault in the code list shows there before it confuses the others. The tests only read
 * the layers and share no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/town/town_layers.h"

namespace {

// Where the hero may walk: '.' a passable cell, '#' a blocking one.
// clang-format off
const char* const kPassability[kTownSize] = {
    //          1111111111222222222233333333334444444444
    //01234567890123456789012345678901234567890123456789
    "##################################################",  // 00
    "##################################################",  // 01
    "##################################################",  // 02
    "##################################################",  // 03
    "#####...#...##.........#.##########........#######",  // 04
    "#####.#.#.#..#.####.####.##.......#.#.####.#..####",  // 05
    "#####.#.#.##.#.#....#.......###.###.#....#.##.####",  // 06
    "#####.###..#.#.#.####.####.##.#.#.####.#.#..#.####",  // 07
    "####......##.#.#.#....#..#.#..#.#....#.####.#.####",  // 08
    "####.#.##.#..#.....##.##.#.#.##.####......#.#.####",  // 09
    "####.#..#.#.##.######....#.#.#.....######.#...####",  // 10
    "####.##.#.#.#..#....#.##.#.#...###......#.########",  // 11
    "####..#.#.#.#.##.####..#.....###...####.......####",  // 12
    "####.##.#.....#.....##.#######...#....#.##########",  // 13
    "######..#####.#.###..#......#..######.#.#.#.#.####",  // 14
    "#####..##...#.#...##.#.####.#.##.#..#.#.#.#...####",  // 15
    "#####.##..#.....#..#......#...#..##...#...##.#####",  // 16
    "#####.#..####.#.##.######.#####.##..#####..#.#####",  // 17
    "#####.#.##..#.###.......#.....#.#..##...##.#.#####",  // 18
    "#####.#.#..##.#...#####.#.#.###.##..#.#..#...#####",  // 19
    "####....#.##..#.#.....#.#.#.#.#..##...#.##.#######",  // 20
    "####.####....##.#####.#...#.#.##..#####.#..#######",  // 21
    "####.#..####.#..#.....#####...#..##.....#.########",  // 22
    "####.#.##....#.##.#####...#####.##..###.#..#######",  // 23
    "####.#.#..####.#......#.......#.#..##...##..######",  // 24
    "####.#.#.##......#.#.##.......#.#.##..#..#.#######",  // 25
    "####...#.#..######.#.#........#...#..##.##.#######",  // 26
    "########.#.##....#.#.#..#####.########..#..#######",  // 27
    "####.....#.#..####.###..#####..........###.#######",  // 28
    "####.#####.#.##..#............####.#####.#.#######",  // 29
    "####.#...#.#.#..######........#..#.#...#.#.#######",  // 30
    "####.#.#.#.#...##....#........#.##.###.#.#..######",  // 31
    "####.#.#.#.###....##.#........#........#.##.######",  // 32
    "####...#.......##..#.#........#.######....#.######",  // 33
    "#########.####..##.#.####.#.###.#.#.#..##.#.######",  // 34
    "#####...#.#....##..#.#....#.....#.#...##..#.######",  // 35
    "#####.#.#.#.##....##.#.#####.####.#####..##.######",  // 36
    "#####.#.#.#.#..####..#.....#.#.......#..##..######",  // 37
    "####..#...#.####..##.#####.#.#.###.#.#.##..#######",  // 38
    "####.######....##..#.#.....#.#.#.#.###.#..########",  // 39
    "####.#......##..##.#.#.#####.#.#.#..#..####.######",  // 40
    "####.#.####..##..#.#.#.#...###.#.##...##....######",  // 41
    "####.#.#..##..##.#.#.#.#.#.#...#..###.#..#.#######",  // 42
    "####.####..##..#...#...#.###.####.....#.##.#######",  // 43
    "####....##....##########........#########..#######",  // 44
    "###############################...........########",  // 45
    "##################################################",  // 46
    "##################################################",  // 47
    "##################################################",  // 48
    "##################################################",  // 49
};
// clang-format on

bool PassableCode(int code) {
  // Lists the open codes and lets the rest block, so a new walkable picture counts as wall until
  // it is added here. Code 0, the border, blocks; -1, ground with no picture, is open.
  switch (code) {
    case -1: case 1: case 2: case 3: case 4: case 5: case 6: case 24:
    case 33: case 35: case 36: case 47: case 48: case 49:
      return true;
    default:
      return false;
  }
}

// Does no bounds check: callers must keep row and col within 0 to kTownSize - 1, also when they
// ask about a neighbour.
bool Passable(int row, int col) { return PassableCode(townGround[row][col]); }

std::string Cell(int row, int col) { return "(" + std::to_string(row) + "," + std::to_string(col) + ")"; }

// Up, down, right, left: the order of the hero's blocked sides.
constexpr int kStepRow[4] = {-1, 1, 0, 0};
// Read together with kStepRow under one index: side 2 gives row step 0 and column step 1, the cell
// to the right.
constexpr int kStepCol[4] = {0, 0, 1, -1};

// Counts the blocking neighbours, 0 to 4, by adding each true comparison as 1. For the start cell
// (4,24), the cells above, right and left are wall and the one below is open, so it gives 3. The
// cell must not lie on the grid's outer edge, since all four neighbours are read.
int BlockedSides(int row, int col) {
  int blocked = 0;
  for (int side = 0; side < 4; ++side) blocked += !Passable(row + kStepRow[side], col + kStepCol[side]);
  return blocked;
}

// Compares in both directions: an open cell drawn as '#' fails just like a wall drawn as '.'. The
// cast to int makes the message show the code as a number instead of a character.
TEST(TownGround, EveryCellIsOfTheClassTheGridGivesIt) {
  for (int row = 0; row < kTownSize; ++row)
    for (int col = 0; col < kTownSize; ++col)
      EXPECT_EQ(Passable(row, col), kPassability[row][col] == '.')
          << Cell(row, col) << " holds code " << int(townGround[row][col]);
}

TEST(TownGround, SpecialCellsHoldTheirCodes) {
  struct Special {
    int row, col, code;
  };
  // clang-format off
  const Special kSpecial[] = {
      {4, 24, 36},                                                            // the start
      {27, 24, 37}, {27, 25, 38}, {27, 26, 39}, {27, 27, 40}, {27, 28, 41},   // church, top
      {28, 24, 42}, {28, 25, 43}, {28, 26, 44}, {28, 27, 45}, {28, 28, 46},   // church, middle
      {29, 25, 47}, {29, 26, 48}, {29, 27, 49},                               // church, bottom; door
      {30, 26, 33}, {31, 26, 35},                                             // below the door
      {11, 26, -1}, {15, 10, -1}, {15, 13, -1}, {16, 23, -1},                 // under objects
  };
  // clang-format on
  for (const Special& s : kSpecial) EXPECT_EQ(townGround[s.row][s.col], s.code) << Cell(s.row, s.col);

  // The one-off pictures stand nowhere else, and the fountain's second
  // picture never stands in the layer at all.
  std::array<int, 51> count{};
  for (const auto& row : townGround)
    for (const signed char code : row) {
      // These must be assertions, which end the test: a code outside -1 to 49 would index past the
      // 51 counters below.
      ASSERT_GE(code, -1);
      ASSERT_LE(code, 49);
      // Shifted by one so that code -1 lands in slot 0 and code 49 in slot 50.
      ++count[code + 1];
    }
  EXPECT_EQ(count[0], 4) << "cells of code -1";
  EXPECT_EQ(count[34 + 1], 0) << "cells of code 34";
  for (const int code : {33, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49})
    EXPECT_EQ(count[code + 1], 1) << "cells of code " << code;
}

TEST(TownGround, BeyondTheTownIsWall) {
  for (int row = 0; row < kTownSize; ++row)
    for (int col = 0; col < kTownSize; ++col) {
      // Wider than the walkable area tested below: row 46 and columns 3 and 46 may hold wall
      // pictures other than 0, though nobody can stand there.
      const bool inside = row >= 4 && row <= 46 && col >= 3 && col <= 46;
      if (!inside) {
        EXPECT_EQ(townGround[row][col], 0) << Cell(row, col);
      }
      // The 9x9 view and the neighbour reads never leave the grids.
      if (Passable(row, col)) {
        // The view reaches four cells each way, so from row 4 it starts at row 0 and from row 45
        // it ends at row 49, the last one. A walkable cell one row further out would push it off
        // the grid.
        EXPECT_TRUE(row >= 4 && row <= 45 && col >= 4 && col <= 45) << Cell(row, col);
      }
    }
}

// Flood fill from the start cell with a stack of cells still to visit. It has no bounds check of
// its own and relies on the blocking border to stop it before the grid's edge.
TEST(TownGround, AllPassableCellsAreOneRegionReachableFromTheStart) {
  std::vector<std::array<bool, kTownSize>> seen(kTownSize);
  std::vector<std::pair<int, int>> todo{{4, 24}};
  // Marked before the loop; otherwise the start would be pushed again from (5,24) and counted
  // twice.
  seen[4][24] = true;
  int reached = 0;
  while (!todo.empty()) {
    const auto [row, col] = todo.back();
    todo.pop_back();
    ++reached;
    for (int side = 0; side < 4; ++side) {
      const int r = row + kStepRow[side], c = col + kStepCol[side];
      if (Passable(r, c) && !seen[r][c]) {
        // Marking on push, not on pop, keeps a cell with several open neighbours from entering the
        // stack more than once, so reached counts cells and not visits.
        seen[r][c] = true;
        todo.emplace_back(r, c);
      }
    }
  }
  int passable = 0;
  for (int row = 0; row < kTownSize; ++row)
    for (int col = 0; col < kTownSize; ++col) passable += Passable(row, col);
  // Opening or closing a cell changes this total, the text grid and the tally by blocked sides in
  // the next test, which adds up to the same 892.
  EXPECT_EQ(passable, 892);
  EXPECT_EQ(reached, passable);
}

TEST(TownGround, NoPassableCellIsShutInOnFourSides) {
  std::array<int, 5> cells{};
  for (int row = 4; row <= 45; ++row)
    for (int col = 4; col <= 45; ++col)
      if (Passable(row, col)) ++cells[BlockedSides(row, col)];
  // Slot n holds the number of open cells with n blocked sides: 31 lie fully open, 56 are dead
  // ends such as the start, and none is sealed. Changing one cell also shifts its neighbours'
  // slots.
  EXPECT_EQ(cells, (std::array<int, 5>{31, 112, 693, 56, 0}));
}

TEST(TownLayers, EventsMarkerAndObjectsSitWhereTheHeroCanStand) {
  for (int row = 0; row < kTownSize; ++row)
    for (int col = 0; col < kTownSize; ++col) {
      if (townEvents[row][col] != 0) {
        EXPECT_TRUE(Passable(row, col)) << "event at " << Cell(row, col);
      }
      if (townMarkers[row][col] != 0) {
        EXPECT_TRUE(Passable(row, col)) << "marker at " << Cell(row, col);
      }
      // Code -1 leaves the cell without a ground picture, so an object has to cover it.
      if (townGround[row][col] == -1) {
        EXPECT_NE(townObjects[row][col], 0) << "bare undrawn ground at " << Cell(row, col);
      }
    }
}

// Ground pictures of house doors and the side they open to.
constexpr int kDoorFacingDown = 19;   // a house front, above its doorstep
constexpr int kDoorFacingWest = 20;   // a side door, east of its doorstep
constexpr int kDoorFacingEast = 21;   // a side door, west of its doorstep

TEST(TownGround, EveryHouseDoorOpensOntoItsDoorstep) {
  struct Door {
    int code, rowStep, colStep;  // where the door stands from its doorstep
  };
  // Each code is tied to one direction. A doorstep at (10,10) needs code 19 at (9,10), code 20 at
  // (10,11) or code 21 at (10,9); the right code on the wrong side does not count.
  const Door kDoors[] = {{kDoorFacingDown, -1, 0}, {kDoorFacingWest, 0, 1}, {kDoorFacingEast, 0, -1}};
  int houses = 0;
  for (int row = 0; row < kTownSize; ++row)
    for (int col = 0; col < kTownSize; ++col) {
      const int event = townEvents[row][col];
      // The church's door, the fountain and the glittering spot are no houses.
      if (event == 0 || event == -1 || event == 2 || event == 4) continue;
      ++houses;
      int doors = 0;
      // Reads neighbours unchecked, which holds as long as events stand on walkable cells, well
      // inside the border.
      for (const Door& door : kDoors) doors += townGround[row + door.rowStep][col + door.colStep] == door.code;
      EXPECT_EQ(doors, 1) << "doorstep " << Cell(row, col) << " of building " << event;
    }
  EXPECT_EQ(houses, 15);
  // And no door leads nowhere.
  for (int row = 1; row < kTownSize - 1; ++row)
    for (int col = 1; col < kTownSize - 1; ++col)
      for (const Door& door : kDoors)
        if (townGround[row][col] == door.code) {
          // Goes the other way, subtracting the step to get from door to doorstep: code 20 at
          // (r,c) leads to (r,c-1). The loops leave out the outermost rows and columns so that
          // this step stays on the grid.
          EXPECT_NE(townEvents[row - door.rowStep][col - door.colStep], 0) << "door at " << Cell(row, col);
        }
}

}  // namespace
