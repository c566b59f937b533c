#include "game/screen/status_window.h"

// Placeholder until the status window is built.
void ShowStatus() {}
void AddItem(int) {}
void RemoveItem(int) {}
