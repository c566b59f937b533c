#include "game/rooms/contacts.h"

#include <iterator>

#include "game/rooms/room_draw.h"
#include "game/state.h"

int glitterPicture = 0;

RoomChangeRequest roomChange = {kRoomChangeNone, 0, 0, kEntryTilesDay};

constexpr int kTouchReach = kCellSize - 1;  // pictures share a column or row within 31 px

int TouchSide(int x, int y) {
  const bool sharesColumns = heroX >= x - kTouchReach && heroX <= x + kTouchReach;
  const bool sharesRows = heroY >= y - kTouchReach && heroY <= y + kTouchReach;
  int side = kNoTouch;
  if (sharesColumns && heroY == y + kCellSize) {
    side = kDirUp;  // the hero is below it
  } else if (sharesColumns && heroY == y - kCellSize) {
    side = kDirDown;
  } else if (sharesRows && heroX == x - kCellSize) {
    side = kDirRight;  // the hero is left of it
  } else if (sharesRows && heroX == x + kCellSize) {
    side = kDirLeft;
  }
  if (side != kNoTouch) heroBlocked[side - 1] = 1;
  return side;
}

int DrawNpcRecord(const NpcRecord& npc) { return DrawNpc(npc.x, npc.y, npc.pictures, npc.facing); }

int DrawNpc(int x, int y, ImageHandle* pictures, int* facing) {
  const int shown = *facing;
  int answer = 0;
  if (TouchSide(x, y) == heroBumpDir) {
    *facing = heroBumpDir;
    answer = 1;
  }
  // The facing read before the push: a person turns from its next draw on.
  DrawImage(x, y, pictures[shown - 1], 1);
  return answer;
}

int DrawGlitterItem(const SpotRecord* spot) {
  if (TouchSide(spot->x, spot->y) == heroBumpDir) {
    glitterPicture = kPushedItemPicture;
    DrawImage(spot->x, spot->y, itemPictures[kPushedItemPicture], 1);
    return 1;
  }
  if (sceneRedraw == 0) glitterPicture = random31() % kItemPictureCount;
  DrawImage(spot->x, spot->y, itemPictures[glitterPicture], 1);
  return 0;
}

// A door's spot is on the wall line of its side; the hero comes into the next
// room on the spot of its door back, the opposite side's.
// clang-format off
const DoorPlace doorPlaces[] = {
    // picture, x,   y,   spotX,          spotY,           rowStep, columnStep, entryX,         entryY
    {0,         304, 0,   304,            kWallLineTop,    -1,      0,          304,            kWallLineBottom},  // 1 top
    {3,         304, 224, 304,            kWallLineBottom, 1,       0,          304,            kWallLineTop},     // 2 bottom
    {1,         432, 128, kWallLineRight, 128,             0,       1,          kWallLineLeft,  128},              // 3 right
    {2,         176, 128, kWallLineLeft,  128,             0,       -1,         kWallLineRight, 128},              // 4 left
};
// clang-format on
static_assert(std::size(doorPlaces) == kWalkDirections, "a side without its door, or a door of no side");

// The door of side 1-4; nullptr for any other side.
static const DoorPlace* DoorOfSide(int side) {
  if (side < kDirUp || side > kDirLeft) return nullptr;
  return &doorPlaces[side - 1];
}

// Draws the door; true when the hero pushed into it in this frame.
static bool DrawAndTestPush(const DoorPlace& door, int side) {
  DrawImage(door.x, door.y, tileSet[kTileSetDoors][door.picture], 1);
  return heroX == door.spotX && heroY == door.spotY && heroBumpDir == side;
}

RoomHandler RoomInCell(int row, int column) {
  if (row < 0 || row >= kRoomGridSize || column < 0 || column >= kRoomGridSize) return nullptr;
  return roomGrid[row][column];
}

int RequestRoomChange(int rowStep, int columnStep, int entryX, int entryY, int kind, int tiles) {
  // Mended: a push into a cell where the building has no room is refused;
  // it used to call an empty handler.
  const int row = storyVars[kStoryRoomRow] + rowStep;
  const int column = storyVars[kStoryRoomCol] + columnStep;
  const RoomHandler next = RoomInCell(row, column);
  if (next == nullptr) return 0;
  storyVars[kStoryRoomRow] = row;
  storyVars[kStoryRoomCol] = column;
  currentRoom = next;
  roomChange = {kind, entryX, entryY, tiles};
  return 1;
}

int DrawDoor(int side, int tiles) {
  const DoorPlace* door = DoorOfSide(side);
  if (door == nullptr || !DrawAndTestPush(*door, side)) return 0;
  const int filed = RequestRoomChange(door->rowStep, door->columnStep, door->entryX, door->entryY,
                                      kRoomChangeDoor, tiles);
  return filed == 1 ? side : 0;
}

int DrawClosedDoor(int side) {
  const DoorPlace* door = DoorOfSide(side);
  return door != nullptr && DrawAndTestPush(*door, side) ? 1 : 0;
}
