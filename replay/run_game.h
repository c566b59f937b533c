// The whole game under the script device, for replay, the tools that write
// key scripts, and tests.
#pragma once

namespace replay {

// GameMain(...) to its exit status: the game's own, script::kScriptEnded when
// the script ran dry. The key script's `frame N state FILE` writes the state.
int RunGame();

}  // namespace replay
