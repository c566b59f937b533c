// The two ways the game ends from inside a scene. Neither returns.
#pragma once

[[noreturn]] void GameOver();  // defeat: dissolve, shut the kit down, exit 1
[[noreturn]] void EndGame();   // after the ending scene: shut the kit down, exit 1
