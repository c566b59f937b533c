#include "game/town/hero_sprite.h"

#include "game/state.h"

// The sheets hold the poses down, up, left, right, two steps each; this maps
// a direction code to its pose.
constexpr int kFacingCodes = 5;  // index 0 is no direction
// clang-format off
static const int poseOfFacing[kFacingCodes] = {
    // -, up, down, right, left
       0,  1,    0,     3,    2,
};
// clang-format on
static_assert(sizeof poseOfFacing / sizeof poseOfFacing[0] == kFacingCodes);

int FirstPictureOfFacing(int facing) {
  // Mended: a code outside 1-4 shows the down pair, never a picture beyond the sheet.
  if (facing < 0 || facing >= kFacingCodes) facing = 0;
  return 2 * poseOfFacing[facing];
}

void DrawHero() {
  const int picture = FirstPictureOfFacing(heroFacing) + heroStep;
  if (heroHurtBy[0] + heroHurtBy[1] + heroHurtBy[2] == 0) {
    DrawImage(heroX, heroY, heroPictures[picture], 1);
    return;
  }
  // One picture and one sound however many assassins struck.
  heroHurtBy[0] = heroHurtBy[1] = heroHurtBy[2] = 0;
  PlaySoundClip(hitSound, 1, 1);
  DrawImage(heroX, heroY, heroHurtPictures[picture], 1);
}
