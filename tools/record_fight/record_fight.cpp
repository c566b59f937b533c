// record_fight PREFIX OUT
// Plays the game (in the current folder, as replay does) under the key script
// PREFIX, and from the first battle on plays a hero who pushes towards the
// assassin touching him and, once all three are dead, walks out by the left;
// the run ends 20 frames after he is back in the town. Writes PREFIX followed
// by every key change the hero made, as `frame` lines, to OUT: a key script
// that replays the same fight. Its first line names PREFIX's file, which is
// how the goldens' rewrite finds the fought battle's golden and its source:
//   cd build/game
//   ../bin/record_fight ../../tests/goldens/battle_stand_still.keys ../../tests/goldens/battle_fight_walk_out.keys
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/battle/assassins.h"
#include "game/state.h"
#include "kit/script/script_device.h"
#include "replay/run_game.h"
#include "tools/record_fight/fight_policy.h"

namespace {

const char* const keyNames[] = {"", "UP", "DOWN", "RIGHT", "LEFT"};

using fightpolicy::TouchingAssassin;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: record_fight PREFIX OUT\n");
    return 2;
  }
  std::string error;
  if (!script::LoadScriptFile(argv[1], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::ostringstream changes;
  int held = 0;           // the direction held, 0 none
  int phase = 0;          // 0 before the battle, 1 fighting, 2 walking out, 3 out
  int outAt = 0;
  script::OnPresent([&](int frame) {
    const int living = (assassinHealth[0] > 0) + (assassinHealth[1] > 0) + (assassinHealth[2] > 0);
    int want = held;
    if (phase == 0 && living == 3) phase = 1;
    if (phase == 1) want = living == 0 ? kDirLeft : TouchingAssassin();
    if (phase == 1 && living == 0) phase = 2;
    if (phase == 2 && heroX == kHeroTownX && heroY == kHeroTownY && lastDir != kDirNone) {
      phase = 3;  // back in the town: stop, and end the run a little later
      want = 0;
      outAt = frame;
    }
    if (want != held) {
      if (held != 0) {
        changes << "frame " << frame << " release " << keyNames[held] << "\n";
        script::Release(fightpolicy::kDirectionKeys[held]);
      }
      if (want != 0) {
        changes << "frame " << frame << " press " << keyNames[want] << "\n";
        script::Press(fightpolicy::kDirectionKeys[want]);
      }
      held = want;
    }
    if (phase == 3 && frame == outAt + 20) {
      // Ends the run here, with the town on the screen; the later limit line wins.
      changes << "limit " << script::NowMs() << "\n";
      script::SetTimeLimitMs(script::NowMs());
    }
  });
  const int status = replay::RunGame();
  EndKit();

  std::ifstream prefix(argv[1]);
  std::ofstream out(argv[2]);
  out << "# Written by record_fight (tools/record_fight/record_fight.cpp) from "
      << std::filesystem::path(argv[1]).filename().string() << ", below; then the hero\n"
      << "# fights the three, pushing towards the one touching him, and walks out by the left.\n"
      << prefix.rdbuf() << "# The fight, as record_fight played it.\n"
      << changes.str();
  std::printf("exit status %d after %d frames\n", status, script::FramesPresented());
  out.close();
  // The goldens' rewrite trusts this status.
  if (!prefix) std::fprintf(stderr, "cannot read %s\n", argv[1]);
  if (!out) std::fprintf(stderr, "cannot write %s\n", argv[2]);
  return prefix && out ? 0 : 1;
}
