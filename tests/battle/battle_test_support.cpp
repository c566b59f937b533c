/*
 * Prepares a battle whose pictures can be told apart by index, so a test can ask which one was
 * drawn at a pixel. SetUp hands parts of one indexed sheet to the game's global picture tables,
 * and the other helpers write or read the same global battle state. Random answers, drawn ranges
 * and sounds go through the script device.
 */
#include "battle_test_support.h"

#include "game/battle/assassins.h"
#include "game/battle/encounter.h"
#include "game/state.h"
#include "game/town/town_draw.h"
#include "kit/script/script_device.h"

namespace battletest {

// Static because the tile set still refers to these handles after SetUp has returned and its local
// sheet is gone.
static ImageHandle roomTiles[kIndexCount - kRoomTileBase];

void BattleTest::SetUp() {
  gametest::StartKit();
  // The sound file has to exist before LoadSoundClip is asked for it.
  gametest::WriteWav(folder.DataFile("hit.wav"));
  hitSound = LoadSoundClip("varnholt\\hit.wav", 3, -1);
  ImageHandle sheet[kIndexCount];
  gametest::MakeIndexedSheet(sheet, kIndexCount);
  for (int i = 0; i < 8; ++i) {
    assassinPictures[i] = sheet[i];
    assassinHurtPictures[i] = sheet[kAssassinHurtBase + i];
    heroPictures[i] = sheet[kHeroBase + i];
    heroHurtPictures[i] = sheet[kHeroHurtBase + i];
  }
  for (int i = 0; i < kIndexCount - kRoomTileBase; ++i) roomTiles[i] = sheet[kRoomTileBase + i];
  SelectTileSets();
  // Set after SelectTileSets, so that call can't replace the test's room tiles.
  tileSet[kTileSetRoom] = roomTiles;
  for (int& facing : assassinFacing) facing = kDirDown;
  lastDir = kDirNone;
}

void BattleTest::PlaceAssassin(int k, int x, int y, int health) {
  assassinX[k] = x;
  assassinY[k] = y;
  assassinHealth[k] = health;
}

void BattleTest::KillAll() {
  for (int& health : assassinHealth) health = 0;
}

// The dead are listed too, so index k is the same assassin here as in the game's arrays.
std::vector<Place> BattleTest::AssassinPlaces() {
  std::vector<Place> places;
  for (int k = 0; k < kAssassinCount; ++k) places.push_back({assassinX[k], assassinY[k]});
  return places;
}

std::array<int, 4> BattleTest::Blocked(int k) {
  return {assassinBlocked[k][0], assassinBlocked[k][1], assassinBlocked[k][2], assassinBlocked[k][3]};
}

std::array<int, 4> BattleTest::HeroBlocked() {
  return {heroBlocked[0], heroBlocked[1], heroBlocked[2], heroBlocked[3]};
}

int BattleTest::HitSounds() {
  int count = 0;
  for (const script::SoundPlay& play : script::SoundsPlayed()) count += play.file == "varnholt\\hit.wav";
  return count;
}

}  // namespace battletest

namespace battletest {

void BattleTest::AnswerInTurn(std::vector<int> answers, int otherwise) {
  // The function keeps its own copy of the answers and its place in them, and ignores the range
  // asked for. Answers must therefore be listed in the order of the draws; once they run out, each
  // draw gets `otherwise`.
  script::ChooseRandom([answers, otherwise, next = size_t{0}](int) mutable {
    return next < answers.size() ? answers[next++] : otherwise;
  });
}

std::vector<int> BattleTest::DrawnRanges() {
  std::vector<int> ranges;
  for (const script::RandomDraw& draw : script::RandomDraws()) ranges.push_back(draw.n);
  return ranges;
}

}  // namespace battletest
