// The church: entrance, nave and the bishop's room, where every chapter
// begins and ends.
#include "game/screen/pacing.h"
#include "game/state.h"
#include "game/story/room_handlers.h"
#include "game/town/hero_sprite.h"

namespace {

// Placeholder until the room drawing and contacts are built.
void ChurchPlaceholderFrame() {
  BeginDraw();
  DrawHero();
  presentHook();
}

}  // namespace

// Placeholder until the room drawing and contacts are built.
void ChurchEntranceRoom() { ChurchPlaceholderFrame(); }
void ChurchNaveRoom() { ChurchPlaceholderFrame(); }
void BishopRoomPrologue() { ChurchPlaceholderFrame(); }
void BishopRoomPrologueEnd() { ChurchPlaceholderFrame(); }
void BishopRoomWaiting() { ChurchPlaceholderFrame(); }
void BishopRoomChapter1End() { ChurchPlaceholderFrame(); }
void BishopRoomChapter2Start() { ChurchPlaceholderFrame(); }
void BishopRoomChapter2End() { ChurchPlaceholderFrame(); }
void BishopRoomChapter3End() { ChurchPlaceholderFrame(); }
void BishopRoomEnding() { ChurchPlaceholderFrame(); }
void BishopRoomNight() { ChurchPlaceholderFrame(); }
