// The fixture of the room tests: a started kit with solid-colour sheets, so
// that a pixel tells which tile, door or picture was drawn where.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/game_test.h"

namespace roomtest {

// Colour indices of the fixture's sheets (Colour below), one per picture.
constexpr int kDayRoomColours = 0;     // room tile code c by day: colour c
constexpr int kNightRoomColours = 30;  // by night: 30 + c
constexpr int kDayDoorColours = 60;    // door picture p by day: 60 + p
constexpr int kNightDoorColours = 70;
constexpr int kItemColours = 80;       // item picture p: 80 + p
constexpr int kPeopleColours = 100;    // person picture p: 100 + p
constexpr int kHeroColours = 110;      // hero picture p: 110 + p
constexpr int kColourCount = 128;

// A distinct opaque colour per index 0-127, never the colour key.
gametest::Rgb Colour(int index);

class RoomTest : public gametest::GameTest {
 protected:
  void SetUp() override;

  // The fixture colour shown at (x, y) on the back buffer (or the shown
  // one), -1 for none.
  static int ColourAt(int x, int y, bool front = false);
  static void ClearBlocked();
};

}  // namespace roomtest
