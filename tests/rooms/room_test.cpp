/*
 * Fills the game's picture sheets with solid colours at fixed index ranges, then turns a drawn
 * pixel back into its index, so a test can tell which picture landed there.
 */
#include "tests/rooms/room_test.h"

#include "game/rooms/contacts.h"
#include "game/rooms/room_loop.h"
#include "game/state.h"
#include "game/town/town_draw.h"
#include "kit/script/script_device.h"

namespace roomtest {

gametest::Rgb Colour(int index) {
  // Index 75 gives red 112 (75 % 8 = 3), green 48 (9 % 8 = 1) and blue 96 (75 / 64 = 1).
  return gametest::Rgb{static_cast<uint8_t>(16 + 32 * (index % 8)), static_cast<uint8_t>(16 + 32 * (index / 8 % 8)),
                       static_cast<uint8_t>(32 + 64 * (index / 64))};
}

static void FillSheet(ImageHandle* sheet, int count, int firstColour) {
  for (int k = 0; k < count; ++k) sheet[k] = gametest::MakeSolidPicture(Colour(firstColour + k));
}

void RoomTest::SetUp() {
  gametest::StartKit();
  FillSheet(roomTilesDay, 30, kDayRoomColours);
  FillSheet(roomTilesNight, 30, kNightRoomColours);
  FillSheet(doorTilesDay, 7, kDayDoorColours);
  FillSheet(doorTilesNight, 7, kNightDoorColours);
  // Items start at 80 and people at 100: more than 20 item pictures would share colours with the
  // people.
  FillSheet(itemPictures, kItemPictureCount, kItemColours);
  FillSheet(bishopPictures, 4, kPeopleColours);
  FillSheet(heroPictures, 8, kHeroColours);
  ClearDrawTarget();
  SelectTileSets();  // the game's globals start as a new game has them; the day sheets
}

int RoomTest::ColourAt(int x, int y, bool front) {
  const uint16_t shown = script::PixelAt(front, x, y);
  // Packs each candidate first, since the pixel read back is a 16-bit value.
  for (int k = 0; k < kColourCount; ++k)
    if (gametest::Packed(Colour(k)) == shown) return k;
  return -1;
}

void RoomTest::ClearBlocked() {
  for (int& blocked : heroBlocked) blocked = 0;
}

}  // namespace roomtest
