// Start-up's loading, and the two ways the game ends from inside a scene.
#pragma once

// Every picture sheet and sound after the screen frame (the benchmarks load
// them the same way).
void LoadGameSheetsAndSounds();

// Neither returns.
[[noreturn]] void GameOver();  // defeat: dissolve, shut the kit down, exit 1
[[noreturn]] void EndGame();   // after the ending scene: shut the kit down, exit 1
