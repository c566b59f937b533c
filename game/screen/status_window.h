// The status window in the left panel, and the inventory.
#pragma once

// Item codes of the inventory slots.
constexpr int kItemNone = 0;
constexpr int kItemLetter = 1;
constexpr int kItemBadge = 2;
constexpr int kItemHammer = 3;

void ShowStatus();              // draws the status window on both buffers
void AddItem(int itemCode);     // into the first empty slot, then ShowStatus
void RemoveItem(int itemCode);  // empties every slot holding it, then ShowStatus
