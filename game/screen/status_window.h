// The status window in the left panel, and the inventory.
#pragma once

void ShowStatus();              // draws the status window on both buffers
void AddItem(int itemCode);     // into the first empty slot, then ShowStatus
void RemoveItem(int itemCode);  // empties every slot holding it, then ShowStatus
