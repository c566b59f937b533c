// Placeholder until the buildings of the story are built: each handler below
// only draws the hero on the black map area and presents; no room, doors,
// people or events yet. Each is deleted from here as its building is written.
#include "game/screen/pacing.h"
#include "game/state.h"
#include "game/story/room_handlers.h"
#include "game/town/hero_sprite.h"

namespace {

// Placeholder until the buildings of the story are built.
void PlaceholderRoomFrame() {
  BeginDraw();
  DrawHero();
  presentHook();
}

}  // namespace

// ---- Badge houses and the marked house: placeholder until they are built -------
template <int kHouse> void BadgeHouseEntrance() { PlaceholderRoomFrame(); }
template <int kHouse> void BadgeHouseRoom() { PlaceholderRoomFrame(); }
template <int kHouse> void BadgeHouseDone() { PlaceholderRoomFrame(); }
template void BadgeHouseEntrance<10>();
template void BadgeHouseEntrance<11>();
template void BadgeHouseEntrance<12>();
template void BadgeHouseEntrance<13>();
template void BadgeHouseEntrance<14>();
template void BadgeHouseEntrance<15>();
template void BadgeHouseEntrance<16>();
template void BadgeHouseRoom<10>();
template void BadgeHouseRoom<11>();
template void BadgeHouseRoom<12>();
template void BadgeHouseRoom<13>();
template void BadgeHouseRoom<14>();
template void BadgeHouseRoom<15>();
template void BadgeHouseRoom<16>();
template void BadgeHouseDone<10>();
template void BadgeHouseDone<11>();
template void BadgeHouseDone<12>();
template void BadgeHouseDone<13>();
template void BadgeHouseDone<14>();
template void BadgeHouseDone<15>();
template void BadgeHouseDone<16>();
void House17Room() { PlaceholderRoomFrame(); }
void House17Done() { PlaceholderRoomFrame(); }

// ---- Houses of chapter 3: placeholder until they are built ---------------------
template <int kHouse> void ChapterThreeEntrance() { PlaceholderRoomFrame(); }
template <int kHouse> void ChapterThreeRoom() { PlaceholderRoomFrame(); }
template <int kHouse> void ChapterThreeDone() { PlaceholderRoomFrame(); }
template void ChapterThreeEntrance<23>();
template void ChapterThreeEntrance<24>();
template void ChapterThreeRoom<23>();
template void ChapterThreeRoom<24>();
template void ChapterThreeRoom<25>();
template void ChapterThreeDone<23>();
template void ChapterThreeDone<24>();
template void ChapterThreeDone<25>();
