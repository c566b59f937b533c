// Start-up's loading.
#pragma once

// Every picture sheet and sound after the screen frame (the benchmarks load
// them the same way).
void LoadGameSheetsAndSounds();
