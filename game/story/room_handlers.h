// Every room handler of every building, grouped by building. The event
// tables put them into roomGrid; each is a plain RoomHandler.
#pragma once

#include "game/state.h"

// ---- Church: entrance, nave, and the bishop's room -------------------------
void ChurchEntranceRoom();
void ChurchNaveRoom();
void BishopRoomPrologue();
void BishopRoomPrologueEnd();
void BishopRoomWaiting();
void BishopRoomChapter1End();
void BishopRoomChapter2Start();
void BishopRoomChapter2End();
void BishopRoomChapter3End();
void BishopRoomEnding();
void BishopRoomNight();

// ---- Inn ---------------------------------------------------------------------
void InnEntranceRoom();
void InnRoomDay();
void InnRoomNight();
void InnRoomRested();

// ---- Ring hall and the glittering spot ---------------------------------------
void RingHallRoom();
void RingHallFirstVisit();
void RingHallHammerRoom();
void RingHallEmptyRoom();
void GlitterRoom();

// ---- Errand houses of chapter 1 (event codes 6, 7, 8) -------------------------
void ErrandHouseFirst();
void ErrandHouseSecond();
void ErrandHouseDone();
void ErrandHouse7();
void ErrandHouse7Done();
void ErrandHouse8();
void ErrandHouse8Done();

// ---- Badge houses (event codes 10-16) and the marked house (17) --------------
// One instance per house; the template argument is the house's event code.
constexpr int kFirstBadgeHouse = 10;
constexpr int kLastBadgeHouse = 16;
template <int kHouse> void BadgeHouseEntrance();
template <int kHouse> void BadgeHouseRoom();
template <int kHouse> void BadgeHouseDone();
extern template void BadgeHouseEntrance<10>();
extern template void BadgeHouseEntrance<11>();
extern template void BadgeHouseEntrance<12>();
extern template void BadgeHouseEntrance<13>();
extern template void BadgeHouseEntrance<14>();
extern template void BadgeHouseEntrance<15>();
extern template void BadgeHouseEntrance<16>();
extern template void BadgeHouseRoom<10>();
extern template void BadgeHouseRoom<11>();
extern template void BadgeHouseRoom<12>();
extern template void BadgeHouseRoom<13>();
extern template void BadgeHouseRoom<14>();
extern template void BadgeHouseRoom<15>();
extern template void BadgeHouseRoom<16>();
extern template void BadgeHouseDone<10>();
extern template void BadgeHouseDone<11>();
extern template void BadgeHouseDone<12>();
extern template void BadgeHouseDone<13>();
extern template void BadgeHouseDone<14>();
extern template void BadgeHouseDone<15>();
extern template void BadgeHouseDone<16>();
void House17Room();
void House17Done();

// ---- Houses of chapter 3 (event codes 23, 24, 25) -----------------------------
// One instance per house; house 25 is a single room and has no entrance.
template <int kHouse> void ChapterThreeEntrance();
template <int kHouse> void ChapterThreeRoom();
template <int kHouse> void ChapterThreeDone();
extern template void ChapterThreeEntrance<23>();
extern template void ChapterThreeEntrance<24>();
extern template void ChapterThreeRoom<23>();
extern template void ChapterThreeRoom<24>();
extern template void ChapterThreeRoom<25>();
extern template void ChapterThreeDone<23>();
extern template void ChapterThreeDone<24>();
extern template void ChapterThreeDone<25>();
