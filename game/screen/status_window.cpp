// The status window in the left panel, and the seven inventory slots.
#include "game/screen/status_window.h"

#include "game/screen/pacing.h"
#include "game/screen/screen_frame.h"
#include "game/state.h"

constexpr int kItemCodeCount = 4;   // 0 none, 1 letter, 2 badge, 3 hammer

// A bullet and the item's name, padded with full-width spaces to seven
// double-byte characters.
// clang-format off
static const char* const slotTexts[kItemCodeCount] = {
    "\x81\x45\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40",  // ・　　　　　　
    "\x81\x45\x8f\x91\x8f\xf3\x81\x40\x81\x40\x81\x40\x81\x40",  // ・書状　　　　
    "\x81\x45\x83\x6f\x83\x62\x83\x57\x81\x40\x81\x40\x81\x40",  // ・バッジ　　　
    "\x81\x45\x82\xa9\x82\xc8\x82\xc3\x82\xbf\x81\x40\x81\x40",  // ・かなづち　　
};
// clang-format on

// One drawing of the window on the back buffer, paced like every pass.
static void DrawStatusPass() {
  BeginDraw();
  DrawLeftPanel();
  // オーワン：♂
  DrawTextFormatted(16, 0, textColour, "\x83\x49\x81\x5b\x83\x8f\x83\x93\x81\x46\x81\x89");
  // The prologue (stage 0) shows neither health nor money.
  if (storyVars[kStoryStage] != 0) {
    DrawTextFormatted(32, 32, textColour, "\x91\xcc\x97\xcd\x81\x46");  // 体力：
    DrawTextFormatted(80, 32, textColour, "%03d", heroHealth);
    DrawTextFormatted(32, 48, textColour, "\x92\xca\x89\xdd\x81\x46");  // 通貨：
    DrawTextFormatted(80, 48, textColour, "%03d", storyVars[kStoryMoney]);
  }
  DrawTextFormatted(16, 80, textColour, "\x8f\x8a\x8e\x9d\x95\x69\x81\x46");  // 所持品：
  for (int slot = 0; slot < kInventorySlots; ++slot) {
    int code = storyVars[kStoryInventory + slot];
    if (code >= 0 && code < kItemCodeCount) {
      DrawTextAt(24, 128 + 16 * slot, slotTexts[code], textColour, 0);
    }
  }
  WaitFrame(8);
  frameStampMs = GetClockMs(0);
}

void ShowStatus() {
  frameStampMs = GetClockMs(0);
  DrawStatusPass();
  PresentFrame();
  ProcessMessage();
  DrawStatusPass();  // the other buffer, shown by the next scene's present
  BeginDraw();
}

void AddItem(int itemCode) {
  for (int slot = 0; slot < kInventorySlots; ++slot) {
    if (storyVars[kStoryInventory + slot] == 0) {
      storyVars[kStoryInventory + slot] = itemCode;
      break;
    }
  }
  // With every slot full the item is lost without a word.
  ShowStatus();
}

void RemoveItem(int itemCode) {
  // The other items keep their slots: the inventory is not packed.
  for (int slot = 0; slot < kInventorySlots; ++slot) {
    if (storyVars[kStoryInventory + slot] == itemCode) storyVars[kStoryInventory + slot] = 0;
  }
  ShowStatus();
}
